/*
 * Draws each wheel from the slider's value, not the given position: a faint track over the whole
 * area and a darker handle a fifth of the height tall.
 */
#include "LookAndFeel/WheelLookAndFeel.h"

#include "LookAndFeel/Palette.h"

juce::Slider::SliderLayout WheelLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

void WheelLookAndFeel::drawLinearSlider(juce::Graphics& g, int, int, int width, int height, float, float, float,
                                        juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float v = (float)slider.getValue();
    const float w = (float)width;
    const float h = (float)height;
    g.setColour(Zelora::blue.withAlpha(0.2f));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 2.0f);
    g.setColour(Zelora::blue.darker(0.1f));
    // The handle's top sits at 0.8·h·(1−v); for h = 100 and v = 0.5 that is 40.
    g.fillRoundedRectangle(0.0f, 0.8f * h * (1.0f - v), w, 0.2f * h, 2.0f);
}
