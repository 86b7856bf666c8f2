#pragma once

#include <cstddef>
#include <vector>

#include "UI/Controls/Samples/SampleControlView.h"
#include "UI/Controls/Samples/SampleReadHeadsView.h"
#include "UI/Controls/Samples/SampleWaveform.h"
#include "UI/Controls/UIView.h"

// The zoomed content of the sample strip: one waveform lane per channel
// (stacked, each the full width), the read heads over them and the markers
// on top. Draws nothing itself and lets clicks through to the strip.
class SampleWindow : public UIView
{
public:
    explicit SampleWindow(SampleControlViewDelegate* delegate);
    ~SampleWindow() override;

    // The product's channel buffers (kept alive by the product until it
    // hands over the next ones). A sample of more channels than lanes shows
    // its first ones; lanes beyond its channels hold no sample.
    void updateSampleBuf(float** channels, unsigned int numChannels, unsigned long length);
    void updateReadHeads(const std::vector<Sampler::ReadPosition>& readHeads,
                         const std::vector<GranularSampler::GrainPosition>& grains);
    void setAmplitudeFactor(float factor);
    void setReverse(bool reverse);
    void setStart(float value);
    void setEnd(float value);
    void setLoopStart(float value);
    void setIsLooping(bool looping);
    void setCrossfade(float value);
    void setIsInteracting(bool interacting);
    // The visible part of the sample and the fraction under the mouse.
    void updateWindow(float start, float end, float touch);
    // Editor tick: repaints changed lanes; after a new sample, one lane per channel.
    void update();

    void resized() override;

    size_t laneCount = 2;                         // lanes built: the most channels shown
    size_t channelCount = 2;                      // channels of the current sample (at most laneCount)
    std::vector<SampleWaveform*> waveforms;       // owned
    SampleReadHeadsView* readHeadsView = nullptr; // owned
    SampleControlView* controlView = nullptr;     // owned
    bool channelsChanged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleWindow)
};
