#pragma once
// A host transport playing at 120 BPM in 4/4 from sample `now`, which the
// caller moves on block by block: the tests' host and the benchmarks share it.

#include <cmath>
#include <cstdint>

#include <juce_audio_processors/juce_audio_processors.h>

class MovingPlayHead : public juce::AudioPlayHead
{
public:
    static constexpr double bpm = 120.0;

    explicit MovingPlayHead(double rate = 44100.0) : sampleRate(rate) {}

    // Back to the start, at another rate.
    void rewind(double rate)
    {
        sampleRate = rate;
        now = 0;
    }
    void advance(int frames) { now += frames; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        const double ppq = static_cast<double>(now) / sampleRate * bpm / 60.0;
        const auto bar = static_cast<int64_t>(std::floor(ppq / 4.0));
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setTimeInSamples(now);
        info.setTimeInSeconds(static_cast<double>(now) / sampleRate);
        info.setPpqPosition(ppq);
        info.setPpqPositionOfLastBarStart(static_cast<double>(bar) * 4.0);
        info.setBarCount(bar);
        return info;
    }

    int64_t now = 0;

private:
    double sampleRate;
};
