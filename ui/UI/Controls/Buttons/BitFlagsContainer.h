#pragma once

#include "UI/Controls/Buttons/OnOffContainer.h"

// The toggle of one bit of an integer parameter: on while the bit `mask` is
// set in the parameter's rounded value; a click sets or clears that bit and
// keeps the others. Built by BitFlagsGroupContainer, one per bit.
class BitFlagsContainer : public OnOffContainer
{
public:
    BitFlagsContainer(ZeloraDSP::Parameter* parameter, std::string title, std::vector<std::string> valueNames,
                      int mask);
    // Leaves the tree first: a listener call from another thread must not
    // reach this override while the object is being taken apart.
    ~BitFlagsContainer() override;

    // Listener (any thread): the state of the bit, marked pending.
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    // One undo transaction, then the parameter with the bit flipped.
    void updateState() override;

    int mask;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BitFlagsContainer)
};
