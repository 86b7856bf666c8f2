#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/PresetButtonLookAndFeel.h"

// Base of the preset browser's dialogs: dims the whole browser and draws
// the dialog's box, which the derived dialog sets in its resized().
// Derived dialogs detach buttonLookAndFeel from their children before
// deleting them.
class Dialog : public juce::Component
{
public:
    Dialog() = default;
    ~Dialog() override = default;

    // The whole area in the background at alpha 0.5 (rounded, corner 0.015 x
    // height), then `box` grown by a tenth of its size on every side in blue
    // darkened by 2.
    void paint(juce::Graphics& g) override;

    // Button colours shared by both dialogs.
    static void colourButton(juce::TextButton& button, juce::Colour textColourOn);
    // x, y, width and height truncated to whole pixels.
    static juce::Rectangle<int> truncated(float x, float y, float w, float h);

    PresetButtonLookAndFeel buttonLookAndFeel;
    juce::Rectangle<float> box;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Dialog)
};
