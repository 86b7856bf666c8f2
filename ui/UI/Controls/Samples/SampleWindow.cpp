/*
 * Assembles the zoomed content of the sample strip from stacked waveform lanes, a read-head
 * overlay and the marker view. Each setter forwards its value to whichever children draw it.
 * Sample changes mark the channel layout as stale, and the next update tick then shows one lane
 * per channel and lays them out again.
 */
#include "UI/Controls/Samples/SampleWindow.h"

#include <algorithm>

SampleWindow::SampleWindow(SampleControlViewDelegate* delegate)
{
    // The window itself ignores clicks, but its children can still receive them.
    setInterceptsMouseClicks(false, true);
    for (size_t i = 0; i < laneCount; ++i)
    {
        waveforms.push_back(new SampleWaveform());
        // Lanes are added first, so the read heads and the markers added later are drawn above
        // them.
        addAndMakeVisible(waveforms.back());
    }
    readHeadsView = new SampleReadHeadsView();
    addAndMakeVisible(readHeadsView);
    controlView = new SampleControlView(delegate);
    addAndMakeVisible(controlView);
}

SampleWindow::~SampleWindow()
{
    delete controlView;
    delete readHeadsView;
    for (auto* lane : waveforms)
        delete lane;
}

void SampleWindow::updateSampleBuf(float** channels, unsigned int numChannels, unsigned long length)
{
    // Null channels count as no channels; a six-channel sample fills only the two lanes.
    channelCount = channels != nullptr ? std::min((size_t)numChannels, laneCount) : 0;
    readHeadsView->channelCount = channelCount;
    for (size_t i = 0; i < channelCount; ++i)
        waveforms[i]->updateSampleBuf(channels[i], length);
    // A lane left without a channel forgets the previous sample's: the
    // product frees it once the new one is handed over, and every zoom
    // step recomputes all lanes.
    for (size_t i = channelCount; i < laneCount; ++i)
        waveforms[i]->updateSampleBuf(nullptr, 0);
    // Visibility and layout change on the next tick, not here.
    channelsChanged = true;
}

void SampleWindow::updateReadHeads(const std::vector<Sampler::ReadPosition>& readHeads,
                                   const std::vector<GranularSampler::GrainPosition>& grains)
{
    readHeadsView->updateReadHeads(readHeads, grains);
}

void SampleWindow::setAmplitudeFactor(float factor)
{
    for (auto* lane : waveforms)
        lane->setAmplitudeFactor(factor);
}

void SampleWindow::setReverse(bool reverse)
{
    for (auto* lane : waveforms)
        lane->setReverse(reverse);
}

void SampleWindow::setStart(float value)
{
    controlView->setStart(value);
    for (auto* lane : waveforms)
        lane->setStart(value);
}

void SampleWindow::setEnd(float value)
{
    controlView->setEnd(value);
    for (auto* lane : waveforms)
        lane->setEnd(value);
}

void SampleWindow::setLoopStart(float value)
{
    controlView->setLoopStart(value);
}

void SampleWindow::setIsLooping(bool looping)
{
    controlView->setIsLooping(looping);
}

void SampleWindow::setCrossfade(float value)
{
    controlView->setCrossfade(value);
}

void SampleWindow::setIsInteracting(bool interacting)
{
    controlView->setIsInteracting(interacting);
}

void SampleWindow::updateWindow(float start, float end, float touch)
{
    for (auto* lane : waveforms)
        lane->updateWindow(start, end);
    controlView->setTouchPosition(touch);
}

void SampleWindow::update()
{
    for (auto* lane : waveforms)
        lane->update();
    if (!channelsChanged)
        return;
    for (size_t i = 0; i < laneCount; ++i)
        waveforms[i]->setVisible(i < channelCount);
    // Lays the lanes out again for the new channel count.
    resized();
    channelsChanged = false;
}

void SampleWindow::resized()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const size_t c = std::min(channelCount, laneCount);
    if (c > 0)
    {
        // With a height of 200 and two channels, each lane is 100 high, at 0 and at 100.
        const float h = H / (float)c;
        for (size_t i = 0; i < c; ++i)
            waveforms[i]->setBounds(0, (int)((float)i * h), (int)W, (int)h);
    }
    // The overlays always cover the whole window, whatever the lane count.
    readHeadsView->setBounds(0, 0, (int)W, (int)H);
    controlView->setBounds(0, 0, (int)W, (int)H);
}
