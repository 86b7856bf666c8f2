#pragma once
#include "Common/ProcessBlock/Oscillators/Noise.h"
#include "Common/ProcessBlock/Oscillators/PhaseCurver.h"
#include "Common/ProcessBlock/Oscillators/Phasor.h"
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"

#include <array>
#include <memory>
#include <vector>

namespace ZeloraDSP
{
struct OscillatorParameters
{
    ParameterSlot frequency;               // Hz
    ParameterSlot timeShape;               // shaper amount or curver breakpoint
    float** channelPhaseOffsets = nullptr; // per channel, cycles
    bool phaseGiven = false;               // the buffer already holds the phase
};

// Turns a phase into one of seven waveforms.
class Oscillator : public MultiChannelProcessBlock<OscillatorParameters>
{
public:
    enum Type : int
    {
        kCosine = 0,
        kSine,
        kTriangle,
        kRisingSaw,
        kSquare,
        kNoise,
        kFallingSaw,
    };
    enum TimeShapeMode : int
    {
        kNoTimeShape = 0,
        kPhaseCurver,
        kSigmoidShaper,
    };
    using PhaseOffsets = std::array<float, 7>;

    Oscillator(Type type = kCosine, TimeShapeMode mode = kNoTimeShape, bool bandLimited = false);

    void init(int channels, double rate) override;
    void clear() override;
    void process(float* buffer, unsigned long frames, unsigned long channel, OscillatorParameters parameters) override;

    void setType(Type newType) { type = newType; }
    Type getType() const { return type; }
    // Phase added before the waveform, per type (in cycles).
    void setPhaseOffsets(const PhaseOffsets& offsets) { phaseOffsets = offsets; }

private:
    void renderBandLimited(float* buffer, unsigned long frames, const ParameterSlot& frequency);

    Type type;
    TimeShapeMode timeShapeMode;
    PhaseOffsets phaseOffsets{0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f};
    Phasor phasor;
    std::unique_ptr<PhaseCurver> phaseCurver;
    // The time shaper works on phases: no DC filter, no offset, no added sine.
    std::unique_ptr<Waveshaper> shaper;
    Noise noise;
    std::array<std::vector<float>, 6> scratch;
    bool bandLimited;
};
} // namespace ZeloraDSP
