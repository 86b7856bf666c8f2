#pragma once
#include <cmath>

namespace ZeloraDSP
{
// Bends a value in -1..1 while keeping 0 and +-1 fixed: k = 0 leaves x
// unchanged, k > 0 bends the curve down, k < 0 up. Used for velocities, key
// tracking, note values, the mod wheel and the per-channel expression values.
inline float tensionCurve(float x, float k)
{
    return (x - x * k) / (1.0f + k - 2.0f * k * std::fabs(x));
}

// The shaping the note model and the MIDI kernel apply: a missing or zero
// curve leaves the value alone.
inline float applyTensionCurve(float x, const float* curve)
{
    if (curve == nullptr || *curve == 0.0f)
        return x;
    return tensionCurve(x, *curve);
}
} // namespace ZeloraDSP
