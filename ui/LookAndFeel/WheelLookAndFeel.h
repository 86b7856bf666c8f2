#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the pitch and modulation wheels beside the on-screen keyboard: a
// faint track over the whole area and a handle a fifth of the height tall,
// at the bottom for 0 and at the top for 1. The slider's range is 0..1.
class WheelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    WheelLookAndFeel() = default;
    ~WheelLookAndFeel() override = default;

    juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};
