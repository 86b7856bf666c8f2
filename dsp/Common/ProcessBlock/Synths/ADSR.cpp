#include "Common/ProcessBlock/Synths/ADSR.h"

#include "Common/Math/FloatVector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ZeloraDSP
{
namespace
{
using FloatVector::load;
using FloatVector::splat;
using FloatVector::store;

// out[j] = clamp(start + (j + 1) * step, lo, hi), squared when asked: a
// linear segment whose first value is one step after `start`.
void fillLinear(float* out, unsigned long n, float start, float step, float lo, float hi, bool square)
{
    unsigned long j = 0;
    const float4 start4 = splat(start);
    const float4 step4 = splat(step);
    const float4 lo4 = splat(lo);
    const float4 hi4 = splat(hi);
    float4 k = FloatVector::lanes() + splat(1.0f);
    for (; j + 4 <= n; j += 4)
    {
        float4 v = start4 + k * step4;
        k += splat(4.0f);
        v = v < lo4 ? lo4 : v;
        v = v > hi4 ? hi4 : v;
        store(out + j, square ? v * v : v);
    }
    for (; j < n; ++j)
    {
        const float v = std::clamp(start + static_cast<float>(j + 1) * step, lo, hi);
        out[j] = square ? v * v : v;
    }
}

// out[j] = (start * q^(j + 1)), squared when asked (which is the geometric
// sequence of start^2 and q^2). Four independent chains of four samples keep
// the multiplications from waiting on each other. Returns start * q^n
// (taken from the last value written).
float fillGeometric(float* out, unsigned long n, float start, float q, bool square)
{
    const double qd = square ? static_cast<double>(q) * q : q;
    const double s = square ? static_cast<double>(start) * start : start;
    const float4 first{static_cast<float>(s * qd), static_cast<float>(s * qd * qd),
                       static_cast<float>(s * qd * qd * qd), static_cast<float>(s * qd * qd * qd * qd)};
    const float q4 = static_cast<float>(qd * qd * qd * qd);
    const float4 step4 = splat(q4);
    const float4 step16 = splat(q4 * q4 * q4 * q4);
    float4 b0 = first;
    float4 b1 = b0 * step4;
    float4 b2 = b1 * step4;
    float4 b3 = b2 * step4;
    unsigned long j = 0;
    for (; j + 16 <= n; j += 16)
    {
        store(out + j, b0);
        store(out + j + 4, b1);
        store(out + j + 8, b2);
        store(out + j + 12, b3);
        b0 *= step16;
        b1 *= step16;
        b2 *= step16;
        b3 *= step16;
    }
    for (; j + 4 <= n; j += 4)
    {
        store(out + j, b0);
        b0 *= step4;
    }
    float tail = j > 0 ? out[j - 1] : static_cast<float>(s);
    for (; j < n; ++j)
        out[j] = tail = tail * static_cast<float>(qd);

    float last = n > 0 ? (square ? std::sqrt(out[n - 1]) : out[n - 1]) : start;
    // Below the normal range the value only costs time: it has decayed away.
    if (last < FLT_MIN)
        last = 0.0f;
    return last;
}

void squareInPlace(float* env, unsigned long n)
{
    unsigned long j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const float4 v = load(env + j);
        store(env + j, v * v);
    }
    for (; j < n; ++j)
        env[j] *= env[j];
}
} // namespace

void ADSR::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    value = 0.0f;
}

void ADSR::clear()
{
    value = 0.0f;
    state = Release;
    gateOn = false;
    releaseStart = 0.0f;
}

void ADSR::releaseNow()
{
    state = QuickRelease;
}

float ADSR::rateFor(float ms) const
{
    return 1000.0f / (std::max(ms, 0.01f) * static_cast<float>(sampleRate));
}

// 128 steps from the peak down to 0.
float ADSR::quickStep(float peak) const
{
    return peak * (1.0f / 128.0f);
}

void ADSR::handleGate(bool gate, bool triggered)
{
    if (!gate && gateOn)
    {
        if (state != QuickRelease)
        {
            releaseStart = value;
            state = Release;
        }
    }
    else if ((gate && !gateOn) || triggered)
    {
        state = Attack;
        if (!attackFromValue)
            value = 0.0f;
    }
    gateOn = gate;
}

void ADSR::stepOnce(float peak, float decayRate, float releaseRate)
{
    float v = value;
    switch (state)
    {
    case Attack:
        if (peak > v)
        {
            v = std::min(v + rateFor(attackTimeMs) * peak, peak);
            break;
        }
        // Above the peak (a softer note over a louder tail) the level holds
        // until the gate falls; at the peak the decay starts with this very
        // sample.
        if (!(v == peak))
            break;
        state = Decay;
        [[fallthrough]];
    case Decay:
        v -= v * decayRate;
        if (v < FLT_MIN)
            v = 0.0f;
        break;
    case Release:
        if (v > 0.0f)
            v -= releaseStart * releaseRate;
        break;
    case QuickRelease:
        v -= quickStep(peak);
        break;
    }
    value = std::clamp(v, 0.0f, 1.0f);
}

void ADSR::processPerSample(float* env, unsigned long frames, const Inputs& in)
{
    for (unsigned long i = 0; i < frames; ++i)
    {
        const bool triggered = retriggerOnTrigger && in.trigger != nullptr && in.trigger[i] > 0.0f;
        handleGate(in.gate.at(i) != 0.0f, triggered);
        stepOnce(in.peak.at(i), rateFor(in.decayMs.at(i)), rateFor(in.releaseMs.at(i)));
        env[i] = value;
    }
}

// Gate, peak and times hold over the call: each state runs as one closed-form
// segment (a clamped line, or a geometric fall) instead of sample by sample.
void ADSR::processConstant(float* env, unsigned long frames, const Inputs& in)
{
    const float peak = in.peak.value;
    handleGate(in.gate.value != 0.0f, false);

    unsigned long i = 0;
    while (i < frames)
    {
        const unsigned long left = frames - i;
        float* out = env + i;
        switch (state)
        {
        case Attack:
        {
            if (!(peak > value))
            {
                if (value == peak)
                {
                    state = Decay;
                    continue;
                }
                // Above the peak: the level holds while the gate stays up.
                std::fill(out, out + left, squareOutput ? value * value : value);
                i = frames;
                break;
            }
            const float step = rateFor(attackTimeMs) * peak;
            // Steps until the line reaches the peak; that sample holds the peak.
            const double need = std::ceil((static_cast<double>(peak) - value) / step);
            const unsigned long toPeak = need < 1.0 ? 1 : (need > left ? left + 1 : static_cast<unsigned long>(need));
            const unsigned long count = std::min(toPeak, left);
            fillLinear(out, count, value, step, 0.0f, peak, squareOutput);
            value = count == toPeak ? peak : std::clamp(value + static_cast<float>(count) * step, 0.0f, peak);
            out[count - 1] = squareOutput ? value * value : value;
            i += count;
            break;
        }
        case Decay:
            value = fillGeometric(out, left, value, std::max(1.0f - rateFor(in.decayMs.value), 0.0f), squareOutput);
            i = frames;
            break;
        case Release:
        case QuickRelease:
        {
            const float step = state == Release ? releaseStart * rateFor(in.releaseMs.value) : quickStep(peak);
            if (value > 0.0f && step > 0.0f)
            {
                fillLinear(out, left, value, -step, 0.0f, 1.0f, squareOutput);
                value = std::clamp(value - static_cast<float>(left) * step, 0.0f, 1.0f);
            }
            else
                std::fill(out, out + left, squareOutput ? value * value : value);
            i = frames;
            break;
        }
        }
    }
}

bool ADSR::process(float* env, unsigned long frames, const Inputs& in)
{
    if (frames == 0)
        return true;
    const bool constant = !in.gate.useBuffer && !in.peak.useBuffer && !in.decayMs.useBuffer && !in.releaseMs.useBuffer
                          && !(retriggerOnTrigger && in.trigger != nullptr);
    // Resting with the gate down: nothing to step and nothing to render.
    const bool resting = value == 0.0f && (state == Release || state == QuickRelease);
    if (resting && !in.gate.useBuffer && in.gate.value == 0.0f && !(retriggerOnTrigger && in.trigger != nullptr))
    {
        gateOn = false;
        std::fill(env, env + frames, 0.0f);
        return true;
    }

    if (constant)
        processConstant(env, frames, in); // squares as it fills
    else
    {
        processPerSample(env, frames, in);
        if (squareOutput)
            squareInPlace(env, frames);
    }
    return false;
}
} // namespace ZeloraDSP
