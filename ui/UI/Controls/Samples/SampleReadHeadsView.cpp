/*
 * Draws read heads as full-height lines and grains as dots placed by lane. updateReadHeads copies
 * both lists and repaints; paint draws the lines first, then the dots, each with its own opacity.
 */
#include "UI/Controls/Samples/SampleReadHeadsView.h"

#include "LookAndFeel/CommonLookAndFeel.h"

SampleReadHeadsView::SampleReadHeadsView()
{
    // Neither this view nor its children take clicks.
    setInterceptsMouseClicks(false, false);
}

void SampleReadHeadsView::updateReadHeads(const std::vector<Sampler::ReadPosition>& newReadHeads,
                                          const std::vector<GranularSampler::GrainPosition>& newGrains)
{
    // Skips the repaint only when both lists were and stay empty.
    if (newReadHeads.empty() && newGrains.empty() && readHeads.empty() && grains.empty())
        return;
    readHeads = newReadHeads;
    grains = newGrains;
    repaint();
}

void SampleReadHeadsView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    for (const auto& head : readHeads)
    {
        g.setColour(juce::Colours::white.withAlpha(head.alpha));
        const float x = W * head.position;
        g.drawLine(x, 0.0f, x, H, 1.5f * lw);
    }
    // With no lanes there is nowhere to place grains, and no division by zero.
    if (channelCount < 1)
        return;
    // Integer division: a height of 101 with two lanes gives lanes 50 high.
    const float h = (float)(getHeight() / (int)channelCount);
    const float d = 10.0f * lw;
    for (const auto& grain : grains)
    {
        g.setColour(juce::Colours::white.withAlpha(grain.alpha));
        const float cx = W * grain.position;
        // Centre of the grain's lane plus 0.4 lane heights per unit of offset: channel 1, h = 50
        // and offset 0.5 give 75 + 10 = 85.
        const float cy = ((float)grain.channel + 0.5f) * h + h * grain.verticalOffset * 0.4f;
        g.fillEllipse(cx - d * 0.5f, cy - d * 0.5f, d, d);
    }
}

void SampleReadHeadsView::resized()
{
    // A new size moves every line and dot.
    repaint();
}
