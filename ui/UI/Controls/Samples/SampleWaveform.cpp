#include "UI/Controls/Samples/SampleWaveform.h"

#include <algorithm>
#include <cmath>

#include "Common/Math/SignalProcessing.h"
#include "LookAndFeel/CommonLookAndFeel.h"

namespace SP = ZeloraDSP::SignalProcessing;

SampleWaveform::SampleWaveform() : positions(pointCount, 0.0f), maxValues(pointCount, 0.0f), minValues(pointCount, 0.0f)
{
    setInterceptsMouseClicks(false, false);
    // An envelope runs out and back: room for both, so rebuilding the path
    // never allocates.
    path.preallocateSpace(3 * (int)(2 * pointCount + 2));
}

void SampleWaveform::updateSampleBuf(const float* newSamples, size_t length)
{
    samples = newSamples;
    sampleLength = length;
    processSampleData();
    needsRepaint = pathDirty = true;
}

void SampleWaveform::updateWindow(float newWindowStart, float newWindowEnd)
{
    windowStart = newWindowStart;
    windowEnd = newWindowEnd;
    processSampleData();
    needsRepaint = pathDirty = true;
}

void SampleWaveform::setReverse(bool shouldReverse)
{
    reverse = shouldReverse;
    processSampleData();
    needsRepaint = pathDirty = true;
}

void SampleWaveform::setAmplitudeFactor(float factor)
{
    amplitudeFactor = factor;
    needsRepaint = pathDirty = true;
}

void SampleWaveform::setStart(float newStart)
{
    start = newStart;
    needsRepaint = true;
}

void SampleWaveform::setEnd(float newEnd)
{
    end = newEnd;
    needsRepaint = true;
}

void SampleWaveform::update()
{
    if (!needsRepaint)
        return;
    needsRepaint = false;
    repaint();
}

// Forward, point i stands for frame (windowStart x length) + i x step;
// reversed, for (1 - windowStart) x length - i x step, which mirrors the
// drawing. Below two frames per point each point is the sample interpolated
// there; from two on, the maximum and minimum of the `step` frames from it.
void SampleWaveform::processSampleData()
{
    if (samples == nullptr || sampleLength == 0 || pointCount == 0)
        return;
    const float length = (float)sampleLength;
    const float step = (windowEnd - windowStart) * length / (float)pointCount;
    if (reverse)
        SP::ramp((1.0f - windowStart) * length, -step, positions.data(), pointCount);
    else
        SP::ramp(windowStart * length, step, positions.data(), pointCount);

    if (!(step >= 2.0f))
    {
        isInterpolated = true;
        SP::tableRead(positions.data(), samples, sampleLength, maxValues.data(), pointCount);
        return;
    }
    isInterpolated = false;
    const size_t n = std::min((size_t)step, sampleLength);
    const float lastStart = (float)(sampleLength - n);
    for (size_t i = 0; i < pointCount; ++i)
    {
        // Every frame read lies in the sample: reversed from window start 0,
        // the first point would start at the end.
        const float p = std::floor(positions[i]);
        const size_t k = p >= 0.0f ? (size_t)std::min(p, lastStart) : 0;
        SP::max(samples + k, &maxValues[i], n);
        SP::min(samples + k, &minValues[i], n);
    }
}

void SampleWaveform::rebuildPath()
{
    const float W = (float)getWidth();
    const float m = (float)getHeight() * 0.5f;
    const float a = m * amplitudeFactor;
    const float dx = (windowEnd - windowStart) * W / (float)pointCount;
    const float x0 = windowStart * W;
    path.clear();
    path.startNewSubPath(x0, m - maxValues[0] * a);
    for (size_t i = 1; i < pointCount; ++i)
        path.lineTo(x0 + (float)i * dx, m - maxValues[i] * a);
    if (isInterpolated)
        return;
    for (size_t j = pointCount; j-- > 0;)
        path.lineTo(x0 + (float)j * dx, m - minValues[j] * a);
    path.closeSubPath();
}

void SampleWaveform::paint(juce::Graphics& g)
{
    if (pointCount == 0)
        return;
    if (pathDirty)
    {
        pathDirty = false;
        rebuildPath();
    }
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float m = H * 0.5f;
    const juce::PathStrokeType stroke(CommonLookAndFeel::getLineWidth());

    g.setColour(juce::Colours::darkgrey);
    if (!isInterpolated)
        g.fillPath(path);
    g.strokePath(path, stroke);

    g.reduceClipRegion((int)(W * start), 0, (int)(W * std::max(end - start, 0.0f)), getHeight());
    juce::ColourGradient gradient(Zelora::blue, 0.0f, m - 0.2f * H, Zelora::blue, 0.0f, m + 0.2f * H, false);
    gradient.addColour(0.5, Zelora::white);
    g.setGradientFill(gradient);
    if (!isInterpolated)
        g.fillPath(path);
    g.strokePath(path, stroke);
}

void SampleWaveform::resized()
{
    pathDirty = true;
    repaint();
}
