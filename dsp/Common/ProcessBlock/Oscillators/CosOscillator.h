#pragma once
#include "Common/ProcessBlock/Oscillators/Phasor.h"

namespace ZeloraDSP
{
struct CosOscillatorParameters
{
    ParameterSlot frequency;          // Hz
    float* phaseModulation = nullptr; // cycles, added to the phase
};

// Cosine of a free-running phase: cos(2π × (phase + phase modulation)).
class CosOscillator : public MultiChannelProcessBlock<CosOscillatorParameters>
{
public:
    void init(int channels, double rate) override;
    void clear() override;
    void process(float* buffer, unsigned long frames, unsigned long channel,
                 CosOscillatorParameters parameters) override;

private:
    Phasor phasor;
};
} // namespace ZeloraDSP
