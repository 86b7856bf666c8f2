#pragma once

#include "LookAndFeel/PresetButtonLookAndFeel.h"

// The header's product name button: "ZELORA Arpeggiator" in white with the
// version ("v1.3.0") under it in Zelora::blue, over the preset look's face.
class AppNameButtonLookAndFeel : public PresetButtonLookAndFeel
{
public:
    AppNameButtonLookAndFeel() = default;
    ~AppNameButtonLookAndFeel() override = default;

    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;
};
