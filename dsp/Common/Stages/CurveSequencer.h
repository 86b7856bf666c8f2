#pragma once
#include "Common/Stages/Sequencer.h"

#include <cstdint>
#include <vector>

namespace ZeloraDSP
{
// The motion sequencer: steps with a value and a curve shape, rendered as a
// continuous signal. Inside a step the phase runs from 0 to 1 and the curve
// moves from the step's value towards its target; every step change
// crossfades briefly from the previous output, and each step's value gets a
// random deviation scaled by the per-sample randomness.
class CurveSequencer : public Sequencer
{
public:
    enum CurveMode : int
    {
        kHold = 0,     // the step's value throughout
        kRamp = 1,     // towards the next step's value
        kRampUp = 2,   // towards 1
        kRampDown = 3, // from 1 down to the step's value
        kSCurve = 4,   // towards the next step's value along an S-shape
    };

    struct SequenceStep
    {
        float value = 0.0f;
        CurveMode curve = kRamp;
    };

    explicit CurveSequencer(unsigned long count);

    using Sequencer::process;
    // Renders a block. `trigger`, `depth` and `randomness` may be null (no
    // triggers, depth 1, no randomness).
    void process(float* trigger, float* depth, float* randomness, float* output, unsigned long frames,
                 unsigned long offset);

    void reset() override;
    // Takes the current step and the one after it, and starts a crossfade.
    void changeStep();

    // Step index plus the phase inside it.
    float getPosition() const;
    // The last output before the bipolar mapping (0..1).
    float getValue() const { return output; }

    void setDefaultValue(float value);

    // Out-of-range steps throw std::out_of_range.
    void setStepValue(unsigned long index, float value);
    void setStepCurve(unsigned long index, CurveMode curve);
    const SequenceStep& getStep(unsigned long index) const { return steps.at(index); }

    int64_t smoothingLength = 0; // crossfade, samples
    bool bipolar = false;        // output 0..1 mapped to -1..1
    bool freeRun = false;        // steps advance by time only
    bool loop = true;            // advancing by time wraps past the last step
    bool advanceOnTrigger = true;

private:
    float curveValue(float randomAmount, float depth);
    // The synced, not free-running road of process: the same values, worked
    // out run by run between triggers instead of sample by sample.
    void processSynced(const float* trigger, const float* depth, const float* randomness, float* out,
                       unsigned long frames, double start, double beatsPerFrame, double rate);
    // curveValue over n frames of the current step, from their phases.
    void renderCurve(const float* shaped, const float* randomness, const float* depth, float* out,
                     unsigned long n) const;
    void advanceByTime(double stepsElapsed);

    std::vector<SequenceStep> steps;
    SequenceStep nextStep;
    SequenceStep currentStep;
    float referenceValue = 0.0f;
    float output = 0.0f;
    float crossfadeStart = 1.0f;
    int64_t absoluteStep = 0;
    double phase = 0.0;
    int stepCount;
    float currentRandom = 0.0f;
    float nextRandom = 0.0f;
    int64_t crossfadeCounter = 0;
    double elapsed = 0.0; // beats since the step started (unsynced)
    bool running = true;
    int64_t advanceCount = 0;
    // Set by reset until the first step is taken.
    bool awaitingFirstStep = false;
};
} // namespace ZeloraDSP
