#pragma once

#include <cstddef>
#include <vector>

#include "UI/Controls/UIView.h"

// One channel of a sample as a waveform lane. The lane spans the whole
// (zoomed) sample strip but draws only its visible window, always with
// `pointCount` points: from two frames per point on, the min/max envelope of
// each point's frames, filled; below that, an open line through the sample
// interpolated at each point. The whole window is drawn dark grey; the part
// between the start and end markers again in a blue-white-blue gradient.
//
// The sample belongs to the product, which keeps it alive until it hands
// over another one. Lets clicks through.
class SampleWaveform : public UIView
{
public:
    SampleWaveform();
    ~SampleWaveform() override = default;

    // Each stores its value, recomputes the points and marks a repaint.
    void updateSampleBuf(const float* newSamples, size_t length);
    void updateWindow(float newWindowStart, float newWindowEnd);
    void setReverse(bool shouldReverse);
    // Marks a repaint (the points stay as they are).
    void setAmplitudeFactor(float factor);
    void setStart(float newStart);
    void setEnd(float newEnd);
    // Editor tick: repaints when marked.
    void update();
    // The point buffers for the current sample, window and direction.
    void processSampleData();

    void paint(juce::Graphics& g) override;
    void resized() override;

    const float* samples = nullptr; // the product's; not owned
    size_t sampleLength = 0;
    float amplitudeFactor = 1.0f;
    bool reverse = false;
    size_t pointCount = 800;
    std::vector<float> positions; // sample index of each point
    std::vector<float> maxValues; // per-point maxima, or the interpolated values
    std::vector<float> minValues; // per-point minima
    bool isInterpolated = false;  // which form the buffers hold
    float windowStart = 0.0f;     // the visible part of the sample
    float windowEnd = 1.0f;
    float start = 0.0f; // the selected part (between the markers)
    float end = 1.0f;
    juce::Path path;
    bool needsRepaint = false;
    bool pathDirty = true;

private:
    void rebuildPath();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleWaveform)
};
