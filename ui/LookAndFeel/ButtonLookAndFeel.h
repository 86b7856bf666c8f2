#pragma once

#include "LookAndFeel/CommonLookAndFeel.h"

// Draws the parameter buttons of the controls and the page selector:
// pill-shaped push buttons, and toggles that show a text (ON/OFF when the
// button has none), a power symbol (state button), a record symbol, or one
// of 21 pictograms named by the button's text ("sin", "tri", "saw", "isaw",
// "sqr", "rand", "lowpass", "hipass", "bandpass", "notch", "lowshelf",
// "stop", "rampUpAndDown", "rampDown", "rampUp", "serial", "parallel2",
// "parallel4", "forward", "forward/forward", "forward/backward").
//
// The owning control writes the fields directly: mainColor, isGrey (from
// CommonLookAndFeel) and those below. A state or record button sets
// isStateButton / isRecordButton together with drawsIcon and empties both
// texts.
class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel() = default;
    ~ButtonLookAndFeel() override = default;

    juce::String onText = "ON";    // text of a toggle that is on, when the button has none
    juce::String offText = "OFF";  // the same for off
    bool useCustomColours = false; // the four colours below instead of mainColor and black
    juce::Colour textOnColour = juce::Colours::black;
    juce::Colour textOffColour = juce::Colours::black;
    juce::Colour backgroundOnColour = juce::Colours::black;
    juce::Colour backgroundOffColour = juce::Colours::black; // also the base of the off gradient
    bool forceSquare = false;                                // the toggle's box is the largest centred square
    bool isStateButton = false;                              // power symbol (a section's on/off switch)
    bool isRecordButton = false;                             // record symbol
    bool drawsIcon = false;                                  // a symbol or pictogram instead of text
    bool drawsOutline = true;                                // outline the box of an off toggle
    bool usesGradient = false;                               // fill an off toggle's box with a faint gradient
    bool bigText = false;                                    // larger text
    int maxTextCharacterCount = -1; // longer texts are cut to this many characters; <= 0: no limit

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown) override;

    // The pictogram named `name` for a tw x th area at the origin: the lines
    // to stroke and the heads and dots to fill. False for an unknown name.
    static bool buildPictogram(const juce::String& name, float tw, float th, float lineWidth, juce::Path& strokes,
                               juce::Path& fills);
};
