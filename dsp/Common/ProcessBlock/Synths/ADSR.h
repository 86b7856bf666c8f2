#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"

namespace ZeloraDSP
{
// Attack-decay-release envelope with a sustain level of 0: a linear attack to
// the peak, an exponential decay toward 0 while the gate is held, a linear
// release when the gate falls, and a quick release of peak / 128 per sample
// (128 samples from the peak) for voices that must fall silent at once. A
// gate that rises while the value stands above the new peak holds that value
// until the gate falls.
class ADSR : public ProcessBlock
{
public:
    enum State
    {
        Attack = 0,
        Decay = 1,
        Release = 2,
        QuickRelease = 4
    };

    // The inputs of one call. Gate and peak (the attack target) are read per
    // sample when given as buffers; times are in milliseconds. The trigger is
    // only read with retriggerOnTrigger set; it may be null.
    struct Inputs
    {
        ParameterSlot gate;
        ParameterSlot peak;
        const float* trigger = nullptr;
        ParameterSlot decayMs;
        ParameterSlot releaseMs;
    };

    void init(int channels, double rate) override;
    void clear() override;

    // Steps the envelope over `frames` samples (at most 4096) and writes one
    // output value per sample into env. Returns true when every value written
    // is 0, so that the caller may skip what the envelope would scale.
    bool process(float* env, unsigned long frames, const Inputs& in);

    // Falls to 0 by peak / 128 per sample, whatever the gate does, until it
    // rises.
    void releaseNow();

    // The value after the last sample stepped (before squaring).
    float getValue() const { return value; }
    State getState() const { return state; }

    bool squareOutput = true;    // the output is the value squared
    bool attackFromValue = true; // a rising gate attacks from the present value
    bool retriggerOnTrigger = false;
    float attackTimeMs = 3.0f;

private:
    void handleGate(bool gate, bool triggered);
    void stepOnce(float peak, float decayRate, float releaseRate);
    void processPerSample(float* env, unsigned long frames, const Inputs& in);
    void processConstant(float* env, unsigned long frames, const Inputs& in);
    float rateFor(float ms) const;
    float quickStep(float peak) const;

    State state = Release;
    float value = 0.0f;
    bool gateOn = false;
    float releaseStart = 0.0f;
};
} // namespace ZeloraDSP
