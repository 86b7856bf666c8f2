#pragma once

#include <vector>

#include <juce_gui_extra/juce_gui_extra.h>

// One grain as the granulizer display keeps it.
struct GranulizerGrain
{
    float distance = 0.0f;      // depth z = distance / 10000 + 0.1
    float size = 0.0f;          // stroke length factor; also sets the envelope's edges
    float horizontal = 0.0f;    // x = 0.1 x horizontal
    int colourIndex = 0;        // into the colour list (0..3)
    float vertical = 0.0f;      // y = 0.2 x (vertical - 0.5) + 0.01
    float thickness = 0.0f;     // stroke width factor
    float progress = 0.0f;      // the grain's life, 0 to 1
    bool reversed = false;      // runs towards the viewer
    float envelopeShape = 0.0f; // steepness of the thickness envelope
    float extra = 0.0f;         // the tenth input value, not drawn
};

// The grains of a granular engine as short strokes flying along the line of
// sight, redrawn 30 times per second from the list last handed in.
class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    GrainsComponent();
    ~GrainsComponent() override = default;

    // Copies `count` grains of ten floats each; null entries are skipped, and
    // a count below 1 or a null array leaves no grains. Shown from the next
    // frame on.
    void setGrains(int count, float** newGrains);
    // Perspective projection of (x, y, z) onto a width x height screen;
    // (-1, -1) for a depth of 0 or a point that is not a number.
    static juce::Point<float> spaceToScreen(float width, float height, const float* point);

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void update() override {}

    std::vector<GranulizerGrain> grains;
    // Red, green, yellow, blue for indexes 0..3; other indexes take the last.
    std::vector<juce::Colour> grainColours;

private:
    juce::Path stroke; // reused for every grain

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GrainsComponent)
};
