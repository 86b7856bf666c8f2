#pragma once

#include <atomic>
#include <string>

#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Pads/XYMidiView.h"
#include "UI/Controls/XYControlContainer.h"

// The performance pad (X and Y from -1 to 1 in the product, also moved by
// MIDI controllers), optionally with a HOLD toggle bound to a third
// parameter in its bottom-right corner.
//
// With hold on, the thumb stays where it is released; with hold off it
// springs back to the centre on release, and turning hold off centres it.
// The hold listener may run on the audio thread (automation), so it only
// stores the flag and a pending spring-back; the next editor tick centres
// the pad and writes both axes on the message thread. Attaching only reads:
// opening the editor never writes the axes.
class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y, std::string title);
    // A null hold parameter builds the pad without toggle.
    XYMidiContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y, ZeloraDSP::Parameter* hold, std::string title);
    // Leaves the tree first, for all three parameters: a listener call from
    // another thread must not reach this override while the object is being
    // taken apart.
    ~XYMidiContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    // Runs a pending spring-back, then repaints what changed.
    void update() override;
    // Any thread: the hold flag, or the template's location.
    void parameterChanged(const juce::String& id, float value) override;

    OnOffContainer* holdToggle = nullptr; // owned; null without a hold parameter
    // Set when hold turned off; taken by the next tick.
    std::atomic<bool> springBackPending{false};

private:
    ListenerBinding holdBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYMidiContainer)
};
