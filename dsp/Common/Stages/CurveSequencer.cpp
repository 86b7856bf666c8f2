#include "Common/Stages/CurveSequencer.h"

#include "Common/Math/FloatVector.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    : Sequencer(count), steps(values.size()), stepCount(static_cast<int>(values.size()))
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

namespace
{
typedef double double2 __attribute__((vector_size(16)));
typedef float float2 __attribute__((vector_size(8)));

// x < 0 ? 0 : (1 < x ? 1 : x) lane by lane, NaN passing through: SSE2's max
// and min give exactly these selects (the second operand on NaN or a tie).
inline double2 clampPhases(double2 x)
{
    const double2 zero{0.0, 0.0};
    const double2 one{1.0, 1.0};
#if defined(__SSE2__)
    return (double2)_mm_min_pd((__m128d)one, _mm_max_pd((__m128d)zero, (__m128d)x));
#else
    return x < zero ? zero : (one < x ? one : x);
#endif
}

// `value += step`, `count` times, rounded at every addition exactly as that
// loop rounds, without its chain of dependent additions. While the running
// sum stays within one binade (ulp u) every addition adds the same multiple
// of u, the step rounded to u, unless the step lies halfway between two (then
// the rounding depends on the sum's last bit). Whole runs of additions are
// taken at once; additions near a binade's top, ties, and unusual values go
// one by one.
double addRepeatedly(double value, double step, unsigned long count)
{
    while (count > 0)
    {
        if (!(value > 0.0) || !(step > 0.0) || !std::isfinite(value) || !std::isfinite(step))
        {
            value += step;
            --count;
            continue;
        }
        int exponent = 0;
        std::frexp(value, &exponent); // value in [2^(exponent - 1), 2^exponent)
        const double ulp = std::ldexp(1.0, exponent - 53);
        const double top = std::ldexp(1.0, exponent);
        const double units = step / ulp; // exact: a power-of-two scaling
        const double whole = std::floor(units);
        const double rest = units - whole;
        if (rest == 0.5 || !(units < 0x1p52))
        {
            value += step;
            --count;
            continue;
        }
        const double added = (rest < 0.5 ? whole : whole + 1.0) * ulp;
        if (added == 0.0)
            return value; // the step is lost in rounding for good
        // Additions whose exact sum stays below the binade's top, with a few
        // to spare for the rounding of this estimate.
        const double room = std::floor((top - ulp - step - value) / added) - 4.0;
        if (!(room >= 1.0))
        {
            value += step;
            --count;
            continue;
        }
        const unsigned long run = room < static_cast<double>(count) ? static_cast<unsigned long>(room) : count;
        value += static_cast<double>(run) * added; // exact: multiples of ulp below the top
        count -= run;
    }
    return value;
}

// The first frame in [from, to) whose trigger is above 0, else `to`; four
// frames per test while none is.
unsigned long nextTrigger(const float* trigger, unsigned long from, unsigned long to)
{
    namespace FV = FloatVector;
    const float4 zero = FV::splat(0.0f);
    while (from + 16 <= to)
    {
        const int4 above = (FV::load(trigger + from) > zero) | (FV::load(trigger + from + 4) > zero)
                           | (FV::load(trigger + from + 8) > zero) | (FV::load(trigger + from + 12) > zero);
        if (FV::anyLane(above))
            break;
        from += 16;
    }
    while (from + 4 <= to)
    {
        const int4 above = FV::load(trigger + from) > zero;
        if (FV::anyLane(above))
            break;
        from += 4;
    }
    while (from < to && !(trigger[from] > 0.0f))
        ++from;
    return from;
}

// Frames per run of the synced road: bounds its stack scratch.
constexpr unsigned long kRunFrames = 128;

// The constants of curveValue within one step.
struct StepConstants
{
    float value;
    float currentRandom;
    float nextValue;
    float nextRandom;
    bool nextFromTop;
    float reference;
};

inline float clampLanes(float x)
{
    return clampUnit(x);
}

inline float4 clampLanes(float4 x)
{
    const float4 one = FloatVector::splat(1.0f);
    const float4 zero = FloatVector::splat(0.0f);
    return x > one ? one : (x > zero ? x : zero);
}

// curveValue's arithmetic for one curve mode, on one frame (float) or four
// (float4): every operation and its order are those of curveValue.
// The step's start and end values after depth (a and b of curveValue).
template <int Mode, typename T>
void curveEnds(const StepConstants& c, T r, T d, T& a, T& b)
{
    T start = c.value + c.currentRandom * r;
    const T towardsNext = c.nextFromTop ? T{} + 1.0f : c.nextValue + c.nextRandom * r;
    T end = T{};
    if constexpr (Mode == CurveSequencer::kHold)
        end = start;
    else if constexpr (Mode == CurveSequencer::kRamp || Mode == CurveSequencer::kSCurve)
        end = towardsNext;
    else if constexpr (Mode == CurveSequencer::kRampUp)
        end = T{} + 1.0f;
    else if constexpr (Mode == CurveSequencer::kRampDown)
    {
        end = start;
        start = T{} + 1.0f;
    }
    start = clampLanes(start);
    end = clampLanes(end);
    a = c.reference - (c.reference - start) * d;
    b = c.reference - (c.reference - end) * d;
}

template <int Mode, typename T>
T curveLanes(const StepConstants& c, T r, T d, T s)
{
    T a, b;
    curveEnds<Mode>(c, r, d, a, b);
    return b * s + (1.0f - s) * a;
}

template <int Mode>
void curveRun(const StepConstants& c, const float* shaped, const float* randomness, const float* depth, float* out,
              unsigned long n)
{
    namespace FV = FloatVector;
    unsigned long k = 0;
    if (n > 0 && isConstantBuffer(randomness, n) && isConstantBuffer(depth, n))
    {
        // Same inputs, same ends: work them out once.
        float a = 0.0f, b = 0.0f;
        curveEnds<Mode>(c, randomness[0], depth[0], a, b);
        const float4 a4 = FV::splat(a);
        const float4 b4 = FV::splat(b);
        for (; k + 4 <= n; k += 4)
        {
            const float4 s = FV::load(shaped + k);
            FV::store(out + k, b4 * s + (1.0f - s) * a4);
        }
        for (; k < n; ++k)
            out[k] = b * shaped[k] + (1.0f - shaped[k]) * a;
        return;
    }
    for (; k + 4 <= n; k += 4)
        FV::store(out + k, curveLanes<Mode>(c, FV::load(randomness + k), FV::load(depth + k), FV::load(shaped + k)));
    for (; k < n; ++k)
        out[k] = curveLanes<Mode>(c, randomness[k], depth[k], shaped[k]);
}
} // namespace

void CurveSequencer::renderCurve(const float* shaped, const float* randomness, const float* depth, float* out,
                                 unsigned long n) const
{
    const StepConstants c{currentStep.value,           currentRandom, nextStep.value, nextRandom,
                          nextStep.curve == kRampDown, referenceValue};
    switch (currentStep.curve)
    {
    case kHold:
        curveRun<kHold>(c, shaped, randomness, depth, out, n);
        break;
    case kRamp:
        curveRun<kRamp>(c, shaped, randomness, depth, out, n);
        break;
    case kRampUp:
        curveRun<kRampUp>(c, shaped, randomness, depth, out, n);
        break;
    case kRampDown:
        curveRun<kRampDown>(c, shaped, randomness, depth, out, n);
        break;
    case kSCurve:
        curveRun<kSCurve>(c, shaped, randomness, depth, out, n);
        break;
    default:
        curveRun<-1>(c, shaped, randomness, depth, out, n);
        break;
    }
}

void CurveSequencer::processSynced(const float* trigger, const float* depth, const float* randomness, float* out,
                                   unsigned long frames, double start, double b, double rate)
{
    // Synced, the running time only matters once the mode changes; it still
    // ends where the frame-by-frame sum ends, rounding included.
    if (running)
        elapsed = addRepeatedly(elapsed, b, frames);

    // Stand-ins for absent randomness and depth, filled only when needed.
    float zeros[kRunFrames];
    float ones[kRunFrames];
    if (randomness == nullptr)
        std::fill(zeros, zeros + kRunFrames, 0.0f);
    if (depth == nullptr)
        std::fill(ones, ones + kRunFrames, 1.0f);
    float shaped[kRunFrames];

    unsigned long i = 0;
    while (i < frames)
    {
        if (trigger != nullptr && trigger[i] > 0.0f)
        {
            const double position = start + static_cast<double>(i + 1) * b;
            absoluteStep = stepAt(position * rate);
            step = wrapToLength(absoluteStep);
            changeStep();
        }
        // The run ends before the next trigger.
        const unsigned long limit = std::min(frames, i + kRunFrames);
        const unsigned long end = trigger != nullptr ? nextTrigger(trigger, i + 1, limit) : limit;
        const unsigned long n = end - i;

        // Phases in double as the per-sample code forms them.
        const double base = static_cast<double>(absoluteStep);
        const int first = static_cast<int>(i) + 1;
        const int count = static_cast<int>(n);
        int k = 0;
        const double2 two{2.0, 2.0};
        const double2 four{4.0, 4.0};
        double2 index{static_cast<double>(first), static_cast<double>(first + 1)}; // whole: stays exact
        double2 indexHigh = index + two;
        for (; k + 4 <= count; k += 4)
        {
            const double2 low = clampPhases((start + index * b) * rate - base);
            const double2 high = clampPhases((start + indexHigh * b) * rate - base);
            const float2 narrowed[2] = {__builtin_convertvector(low, float2), __builtin_convertvector(high, float2)};
            std::memcpy(shaped + k, narrowed, sizeof narrowed);
            index += four;
            indexHigh += four;
        }
        for (; k + 2 <= count; k += 2)
        {
            const double2 p = clampPhases((start + index * b) * rate - base);
            const float2 narrowed = __builtin_convertvector(p, float2);
            std::memcpy(shaped + k, &narrowed, sizeof narrowed);
            index += two;
        }
        for (; k < count; ++k)
        {
            const double x = (start + static_cast<double>(first + k) * b) * rate - base;
            shaped[k] = static_cast<float>(std::clamp(x, 0.0, 1.0));
        }
        {
            const double x = (start + static_cast<double>(end) * b) * rate - base;
            phase = std::clamp(x, 0.0, 1.0);
        }
        if (currentStep.curve == kSCurve)
            for (unsigned long j = 0; j < n; ++j)
                shaped[j] = sCurve(shaped[j]);

        renderCurve(shaped, randomness != nullptr ? randomness + i : zeros, depth != nullptr ? depth + i : ones,
                    out + i, n);

        int64_t counter = crossfadeCounter;
        for (unsigned long j = 0; j < n && counter < smoothingLength; ++j, ++counter)
        {
            const float s = sCurve(static_cast<float>(counter) / static_cast<float>(smoothingLength));
            out[i + j] = out[i + j] * s + (1.0f - s) * crossfadeStart;
        }
        crossfadeCounter += static_cast<int64_t>(n);
        output = out[end - 1];
        i = end;
    }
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

    if (synced && !freeRun)
    {
        processSynced(trigger, depth, randomness, out, frames, start, b, rate);
        beatPosition = start + static_cast<double>(frames) * b;
        if (bipolar)
            for (unsigned long i = 0; i < frames; ++i)
                out[i] = out[i] * 2.0f - 1.0f;
        return;
    }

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
