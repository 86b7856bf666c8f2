#pragma once

#include "UI/Controls/Buttons/OnOffGroupContainerBase.h"

// One toggle per bit of an integer parameter (bits = log2(maximum + 1), so a
// 0..15 parameter has four), named by the value names in bit order; a bit
// without a name shows no text. setUseSelectAllButton adds "ALL", which sets
// every bit, or clears them all when all are set.
class BitFlagsGroupContainer : public OnOffGroupContainerBase, public SimpleButtonContainerDelegate
{
public:
    BitFlagsGroupContainer(ZeloraDSP::Parameter* parameter, std::string title, std::vector<std::string> valueNames);
    ~BitFlagsGroupContainer() override = default;

    // The toggles, then the host parameter for "ALL".
    void attach(juce::AudioProcessorValueTreeState& tree) override;

    // Adds the "ALL" push button (once).
    void setUseSelectAllButton();

    // "ALL": the end of the parameter's range, or 0 when it holds that end
    // already. Joins the undo transaction that is open.
    void onButtonClicked(UIContainer* sender) override;

    juce::RangedAudioParameter* hostParameter = nullptr; // the tree's; not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BitFlagsGroupContainer)
};
