#pragma once

#include <cstddef>
#include <vector>

#include "UI/Controls/UIView.h"

// What a product's sampler reports for drawing: where its voices read, and
// where its grains play. Both are copied by value.
namespace Sampler
{
struct ReadPosition
{
    float position = 0.0f; // fraction of the sample
    float alpha = 0.0f;    // opacity of the drawn line, 0 to 1
};
} // namespace Sampler

namespace GranularSampler
{
struct GrainPosition
{
    int channel = 0;             // lane index
    float position = 0.0f;       // fraction of the sample
    float verticalOffset = 0.0f; // -1 to 1 within the lane
    float alpha = 0.0f;
};
} // namespace GranularSampler

// The sampler's read heads as white vertical lines and its grains as white
// dots in their lanes, over the whole sample strip. Lets clicks through.
class SampleReadHeadsView : public UIView
{
public:
    SampleReadHeadsView();
    ~SampleReadHeadsView() override = default;

    // Replaces both lists and repaints; two empty lists over two empty ones
    // change nothing and repaint nothing.
    void updateReadHeads(const std::vector<Sampler::ReadPosition>& newReadHeads,
                         const std::vector<GranularSampler::GrainPosition>& newGrains);

    void paint(juce::Graphics& g) override;
    void resized() override;

    size_t channelCount = 2; // lanes the grains are placed in
    std::vector<Sampler::ReadPosition> readHeads;
    std::vector<GranularSampler::GrainPosition> grains;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleReadHeadsView)
};
