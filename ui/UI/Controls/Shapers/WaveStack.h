#pragma once

#include <cstddef>

#include <juce_graphics/juce_graphics.h>

// The drawing shared by the wavetable and table waveshaper windows: waves of
// a product's table, either stacked in depth (the first wave at the front,
// at the bottom; the last at the back, at the top) or one wave alone,
// centred.
//
// A table holds `waveCount` waves of `waveSize` samples, wave k's sample i
// at index k x waveSize + i; samples are expected in -1..1.
namespace WaveStack
{
// How the waves are laid out in a window of width x height.
struct Layout
{
    bool stacked = true;            // stack drawing, else one wave alone
    std::size_t displayedWaves = 2; // waves in the stack
    float width = 0.0f;
    float height = 0.0f;
};

// The window point of sample value y at x (0..1 across the width) and depth
// z (0 back, 1 front).
juce::Point<float> toScreen(const Layout& layout, float x, float y, float z);

// A table position fit for drawing: limited to 0..1, NaN as 0.
float drawablePosition(float position);

// Adds the wave at table position p (0..1) as a new sub-path, interpolated
// between its neighbouring waves, at depth 1 - p (0.5 for a one-wave table).
// Samples that are not numbers draw as 0.
void addWave(juce::Path& path, const Layout& layout, const float* data, std::size_t waveCount, std::size_t waveSize,
             float position);

// Adds the stack: `layout.displayedWaves` waves spread evenly over the
// table, from position 0 on.
void addStack(juce::Path& path, const Layout& layout, const float* data, std::size_t waveCount, std::size_t waveSize);
} // namespace WaveStack
