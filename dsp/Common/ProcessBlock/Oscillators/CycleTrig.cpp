#include "Common/ProcessBlock/Oscillators/CycleTrig.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP::CycleTrig
{
namespace
{
// Adding and removing 1.5 × 2^23 rounds a float to the nearest integer.
constexpr float kRoundingMagic = 12582912.0f;
constexpr float kTwoPi = 6.28318531f;

// p minus its nearest integer: exact, in [-0.5, 0.5].
inline float reduce(float p)
{
    return p - ((p + kRoundingMagic) - kRoundingMagic);
}

inline float sinOfCycle(float p)
{
    // Reduce to [-0.5, 0.5] cycles, then fold onto [-0.25, 0.25].
    const float x = reduce(p);
    // Folding by min() rather than a branch keeps the loop vectorisable; both
    // candidates are exact.
    const float magnitude = std::fabs(x);
    const float t = std::copysign(std::min(magnitude, 0.5f - magnitude), x);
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
        out[i] = sinOfCycle(reduce(phase[i]) + 0.25f); // reduced first: the quarter adds no rounding
}
} // namespace ZeloraDSP::CycleTrig
