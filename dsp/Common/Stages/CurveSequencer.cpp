#include "Common/Stages/CurveSequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ZeloraDSP
{
namespace
{
float clampUnit(float x)
{
    // NaN becomes 0: the curve never leaves 0..1.
    return x > 1.0f ? 1.0f : (x > 0.0f ? x : 0.0f);
}

// Half a cosine from 0 to 1 over x in 0..1.
float sCurve(float x)
{
    return std::sin(x * std::numbers::pi_v<float> - std::numbers::pi_v<float> * 0.5f) * 0.5f + 0.5f;
}

float drawRandom()
{
    return static_cast<float>(std::rand()) * 0x1p-31f - 0.5f;
}
} // namespace

CurveSequencer::CurveSequencer(unsigned long count)
    : Sequencer(count)
    , steps(values.size())
    , stepCount(static_cast<int>(values.size()))
{
}

void CurveSequencer::reset()
{
    Sequencer::reset();
    crossfadeStart = 0.0f;
    crossfadeCounter = 0;
    elapsed = 0.0;
    advanceCount = 0;
    awaitingFirstStep = true;
}

void CurveSequencer::changeStep()
{
    if (step < 0)
        step = 0;
    // The step can lie beyond a length that has just shrunk (the next
    // advance wraps it), never beyond the steps.
    step = std::min(step, stepCount - 1);
    int following = step + 1;
    if (following >= length)
        following = 0;
    currentStep = steps[static_cast<size_t>(step)];
    nextStep = steps[static_cast<size_t>(following)];
    crossfadeStart = output;
    // A step's deviation is drawn one step ahead, so the ramp towards it and
    // the step itself agree.
    currentRandom = nextRandom;
    nextRandom = drawRandom();
    crossfadeCounter = 0;
    awaitingFirstStep = false;
}

float CurveSequencer::getPosition() const
{
    return static_cast<float>(static_cast<double>(step) + phase);
}

void CurveSequencer::setDefaultValue(float value)
{
    referenceValue = value;
    if (step == resetStep)
        currentStep.value = value;
}

void CurveSequencer::setStepValue(unsigned long index, float value)
{
    steps.at(index).value = value;
}

void CurveSequencer::setStepCurve(unsigned long index, CurveMode curve)
{
    steps.at(index).curve = curve;
}

void CurveSequencer::advanceByTime(double stepsElapsed)
{
    if (!loop && step + 1 >= length && advanceCount > 0)
    {
        // Without loop the run ends on the last step: hold its end.
        elapsed = 1.0 / stepsPerBeat;
        running = false;
        advanceCount = 1;
        changeStep();
        return;
    }
    // Keep the phase in 0..1 however far a rate change has carried it: the
    // sequence moves on by one step, not into wild values.
    phase = stepsElapsed - std::floor(stepsElapsed);
    elapsed = phase / stepsPerBeat;
    step = wrapToLength(static_cast<int64_t>(step) + 1);
    ++advanceCount;
    changeStep();
}

float CurveSequencer::curveValue(float randomAmount, float depth)
{
    float start = currentStep.value + currentRandom * randomAmount;
    const float towardsNext = nextStep.curve == kRampDown ? 1.0f : nextStep.value + nextRandom * randomAmount;
    float end = 0.0f;
    auto shaped = static_cast<float>(phase);
    switch (currentStep.curve)
    {
    case kHold:
        end = start;
        break;
    case kRamp:
        end = towardsNext;
        break;
    case kRampUp:
        end = 1.0f;
        break;
    case kRampDown:
        end = start;
        start = 1.0f;
        break;
    case kSCurve:
        end = towardsNext;
        shaped = sCurve(shaped);
        break;
    default:
        break;
    }
    start = clampUnit(start);
    end = clampUnit(end);
    const float a = referenceValue - (referenceValue - start) * depth;
    const float b = referenceValue - (referenceValue - end) * depth;
    return b * shaped + (1.0f - shaped) * a;
}

void CurveSequencer::process(float* trigger, float* depth, float* randomness, float* out, unsigned long frames,
                             unsigned long offset)
{
    const double b = beatsPerSample();
    const double start = beatPosition + static_cast<double>(offset) * b;
    const bool validRate = stepsPerBeat > 0.0 && std::isfinite(stepsPerBeat);
    const double rate = validRate ? stepsPerBeat : 0.0;

    for (unsigned long i = 0; i < frames; ++i)
    {
        const double position = start + static_cast<double>(i + 1) * b;
        const bool triggered = trigger != nullptr && trigger[i] > 0.0f;
        if (freeRun)
        {
            elapsed += b;
            if (awaitingFirstStep)
                changeStep();
        }
        else
        {
            if (running)
                elapsed += b;
            if (triggered)
            {
                if (synced)
                {
                    absoluteStep = stepAt(position * rate);
                    step = wrapToLength(absoluteStep);
                }
                else if (advanceOnTrigger || awaitingFirstStep)
                {
                    elapsed = 0.0;
                    if (++triggerCount >= triggersPerStep)
                    {
                        step = wrapToLength(static_cast<int64_t>(step) + 1);
                        triggerCount = 0;
                        running = true;
                    }
                }
                changeStep();
            }
        }

        if (synced)
            phase = std::clamp(position * rate - static_cast<double>(absoluteStep), 0.0, 1.0);
        else
        {
            const double stepsElapsed = rate * elapsed;
            if (!(stepsElapsed > 1.0))
                phase = stepsElapsed > 0.0 ? stepsElapsed : 0.0;
            else
                advanceByTime(stepsElapsed);
        }

        float value = curveValue(randomness != nullptr ? randomness[i] : 0.0f, depth != nullptr ? depth[i] : 1.0f);
        if (crossfadeCounter < smoothingLength)
        {
            const float s = sCurve(static_cast<float>(crossfadeCounter) / static_cast<float>(smoothingLength));
            value = value * s + (1.0f - s) * crossfadeStart;
        }
        ++crossfadeCounter;
        output = value;
        out[i] = value;
    }
    beatPosition = start + static_cast<double>(frames) * b;

    if (bipolar)
        for (unsigned long i = 0; i < frames; ++i)
            out[i] = out[i] * 2.0f - 1.0f;
}
} // namespace ZeloraDSP
