#pragma once
// A host transport that plays at 120 BPM in 4/4 from sample `now`, which the
// benchmark advances block by block.

#include <cstdint>

#include <juce_audio_processors/juce_audio_processors.h>

class MovingPlayHead : public juce::AudioPlayHead
{
public:
    explicit MovingPlayHead(double sampleRate) : rate(sampleRate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(120.0);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setPpqPosition(static_cast<double>(now) * 2.0 / rate);
        info.setTimeInSamples(now);
        return info;
    }

    int64_t now = 0;

private:
    double rate;
};
