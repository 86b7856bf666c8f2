#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/ProcessBlock/Synths/ADSR.h"

#include <vector>

// The inputs of one operator call. Slots are constants or per-sample buffers;
// the trigger and the phase modulation are buffers or null.
struct SynthOperatorParameters
{
    ZeloraDSP::ParameterSlot decay;     // ms; the release takes half of it
    ZeloraDSP::ParameterSlot frequency; // Hz of the voice
    ZeloraDSP::ParameterSlot gate;      // 0 or 1
    ZeloraDSP::ParameterSlot peak;      // envelope target, 0..1
    const float* trigger = nullptr;
    ZeloraDSP::ParameterSlot amount = ZeloraDSP::ParameterSlot::constant(1.0f); // output scale
    ZeloraDSP::ParameterSlot ratio = ZeloraDSP::ParameterSlot::constant(1.0f);  // times the voice frequency
    const float* phaseModulation = nullptr;                                     // cycles added to the phase
};

// One phase-modulation operator: a free-running cosine oscillator scaled by
// its squared attack-decay envelope. Envelope and work buffers may be shared
// by many operators that render one after another.
class SynthOperator : public ZeloraDSP::MonoProcessBlock<SynthOperatorParameters>
{
public:
    // Null scratch pointers make the operator allocate its own (4096 floats each).
    explicit SynthOperator(float* envelopeScratch = nullptr, float* workScratch = nullptr);

    void init(int channels, double rate) override;
    void clear() override;

    // Writes the operator's signal into out.
    void process(float* out, unsigned long frames, SynthOperatorParameters parameters) override;
    // Writes (or, with adding, adds) the operator's signal into out and
    // returns true; returns false without touching out when the operator is
    // silent over the call (envelope at rest, or amount 0).
    bool render(float* out, unsigned long frames, const SynthOperatorParameters& p, bool adding);

    ZeloraDSP::ADSR envelope;

private:
    void renderPhases(unsigned long frames, const SynthOperatorParameters& p);

    float phase = 0.0f; // cycles, in [0, 1)
    std::vector<float> ownScratch;
    float* envelopeBuffer;
    float* workBuffer;
};
