#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plain rounded look of the header's preset and update buttons and of
// the buttons in overlays and dialogs. Colours come from the button's own
// text-button colour ids: buttonColourId (face), buttonOnColourId (face
// while down / on), textColourOnId (outline of push buttons), textColourOffId
// (outline of toggles; transparentBlack for none).
//
// Push-button text is the framework's: textColourOffId (textColourOnId when
// toggled), half alpha when disabled, in getTextButtonFont, fitted, centred.
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetButtonLookAndFeel() = default;
    ~PresetButtonLookAndFeel() override = default;

    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    juce::Font getLabelFont(juce::Label& label) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown) override;
};
