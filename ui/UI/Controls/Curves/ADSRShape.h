#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

// The outline of an envelope drawn over the ADSR editor's first four
// sliders: attack and decay take up to a quarter of the width each, the
// sustain plateau always a quarter, the release its share of what is left.
// Clicks pass through it to the sliders below.
class ADSRShape : public juce::Component
{
public:
    ADSRShape();
    ~ADSRShape() override = default;

    // Fills `path` with the closed outline through the five corner points
    // for a W x H area, left to right.
    static void outline(juce::Path& path, float attack, float decay, float sustain, float release, float W, float H);

    void paint(juce::Graphics& g) override;

    // Each a proportion 0..1: the position of its slider along its length.
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;

private:
    // The outline last drawn, rebuilt only when a proportion or the size changed.
    juce::Path path;
    std::array<float, 6> drawn{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ADSRShape)
};
