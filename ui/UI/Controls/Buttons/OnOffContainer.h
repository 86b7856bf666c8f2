#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// The toggle of an on/off control. The right button never toggles it: a
// right press belongs to the container, which opens the control editor.
class OnOffToggleButton : public juce::ToggleButton
{
public:
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
};

// One toggle bound to an on/off host parameter (plain values 0 and 1).
//
// Listens to its host parameter: the listener call (any thread) stores the
// state and marks it pending; the editor tick shows it without notification.
// A click opens one undo transaction and writes 1 or 0 according to the
// state the container knows, not to the button's own toggle state.
//
// A section turns it into its state button (a power pictogram, no title)
// with setIsStateButton; setIsRecordButton draws the record pictogram.
class OnOffContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    OnOffContainer(ZeloraDSP::Parameter* parameter, std::string title, std::vector<std::string> valueNames);
    ~OnOffContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;

    // Listener (any thread): stores the state and marks it pending.
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    // The click handler: one undo transaction, then the flipped state.
    virtual void updateState();

    // One text: shown on and off. Two: on, then off. Any other count changes
    // nothing ("ON" and "OFF" stay).
    void setStringValues(std::vector<std::string> values);
    // A box of a third of the width, square, centred below the title.
    void setForceSmall(bool small);
    // The toggle is drawn as the largest centred square.
    void setForceSquare(bool square);
    // A section's state button: no title, the power pictogram.
    void setIsStateButton();
    // The record pictogram; the title stays.
    void setIsRecordButton();

    juce::ToggleButton* button = nullptr; // owned
    ListenerBinding binding;              // the tree and the host parameter
    std::atomic<bool> pendingUpdate{false};
    bool forceSmall = false;
    std::atomic<bool> state{false}; // the last state known to the container
    ButtonLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffContainer)
};
