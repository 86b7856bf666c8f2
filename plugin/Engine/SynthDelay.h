#pragma once

#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/Mix/DryWet.h"
#include "Common/ProcessBlock/ProcessBlock.h"
#include "DelayLine.h"

#include <vector>

// Per-block settings of the delay, each a constant or a per-sample buffer.
struct SynthDelayParameters
{
    ZeloraDSP::ParameterSlot feedback; // fraction fed back
    ZeloraDSP::ParameterSlot mix;      // percent wet
    ZeloraDSP::ParameterSlot syncTime; // fraction of a four-beat bar
    ZeloraDSP::ParameterSlot freeTime; // ms
    ZeloraDSP::ParameterSlot lowPass;  // Hz, in the feedback path
    ZeloraDSP::ParameterSlot highPass; // Hz, in the feedback path
    ZeloraDSP::ParameterSlot stereo;   // -1..1, ping-pong width
};

// The preview synthesiser's stereo feedback delay: free or tempo-synced time,
// filtered feedback, ping-pong with a width control, dry/wet mix.
class SynthDelay : public ZeloraDSP::MultiChannelProcessBlock<SynthDelayParameters>
{
public:
    static constexpr float kMaximumTimeMs = 2100.0f;
    static constexpr unsigned long kChunk = 64;

    SynthDelay();

    void init(int channels, double rate) override;
    void clear() override;
    // State (139), ping-pong (140) and sync mode (141); other indices are ignored.
    void updateParameter(unsigned long index, float value);
    // Processes one channel in place; called once per channel per block.
    // Called while switched off, it leaves the signal alone and empties the
    // lines once; a caller that skips the delay while it is off keeps the
    // echoes in the lines for when it is switched back on.
    void process(float* signal, unsigned long frames, unsigned long channel, SynthDelayParameters p) override;

    // Host tempo in beats per minute. A tempo of 0 or less (or not a number)
    // keeps the last valid one, so a host without tempo never asks for an
    // endless delay.
    void setTempo(float bpm);
    float getTempo() const { return tempo; }

    bool enabled = true;
    bool pingPong = true;
    bool sync = true;

private:
    void filterFeedback(float* buffer, unsigned long frames, unsigned long channel, float highPassHz, float lowPassHz);

    bool wasEnabled = false;
    float tempo = 120.0f;
    DelayLine line1{kMaximumTimeMs};
    DelayLine line2{kMaximumTimeMs};
    ZeloraDSP::DryWet mixer;
    ZeloraDSP::BiquadFilter lowPassFilter{ZeloraDSP::BiquadFilterType::LowPass, 1};
    ZeloraDSP::BiquadFilter highPassFilter{ZeloraDSP::BiquadFilterType::HighPass, 1};
    std::vector<float> timeBuffer; // seconds
    std::vector<float> tap1;
    std::vector<float> tap2;
    std::vector<float> feedbackInput;
    std::vector<float> wet;
};
