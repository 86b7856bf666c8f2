#include "Common/ProcessBlock/Oscillators/CycleTrig.h"

#include <cmath>

namespace ZeloraDSP::CycleTrig
{
namespace
{
// Adding and removing 1.5 × 2^23 rounds a float to the nearest integer.
constexpr float kRoundingMagic = 12582912.0f;
constexpr float kTwoPi = 6.28318531f;

inline float sinOfCycle(float p)
{
    // Reduce to [-0.5, 0.5] cycles, then fold onto [-0.25, 0.25].
    const float x = p - ((p + kRoundingMagic) - kRoundingMagic);
    const float t = std::fabs(x) > 0.25f ? std::copysign(0.5f, x) - x : x;
    const float u = kTwoPi * t;
    const float u2 = u * u;
    // Taylor series of sin to u^11: error below 6e-8 for |u| <= π/2.
    const float poly =
        1.0f + u2 * (-1.66666667e-1f + u2 * (8.33333333e-3f + u2 * (-1.98412698e-4f +
                     u2 * (2.75573192e-6f + u2 * -2.50521084e-8f))));
    return u * poly;
}
} // namespace

void sinCycles(const float* phase, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = sinOfCycle(phase[i]);
}

void cosCycles(const float* phase, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = sinOfCycle(phase[i] + 0.25f);
}
} // namespace ZeloraDSP::CycleTrig
