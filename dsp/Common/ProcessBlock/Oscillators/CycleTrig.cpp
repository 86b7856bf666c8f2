#include "Common/ProcessBlock/Oscillators/CycleTrig.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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

// |t| limited to 0.25, in the integer domain (a float min/max pair would stop
// the loop from vectorising). Phases of 2^22 cycles and more cannot be
// reduced exactly; the limit keeps their output within [-1, 1].
inline float limitQuarter(float t)
{
    const uint32_t bits = std::bit_cast<uint32_t>(t);
    return std::bit_cast<float>(std::min(bits & 0x7fffffffu, 0x3e800000u) | (bits & 0x80000000u));
}

// sin(2π t) for t in [-0.25, 0.25].
inline float sinOfQuarter(float t)
{
    const float u = kTwoPi * limitQuarter(t);
    const float u2 = u * u;
    // Taylor series of sin to u^11: error below 6e-8 for |u| <= π/2.
    const float poly =
        1.0f
        + u2
              * (-1.66666667e-1f
                 + u2 * (8.33333333e-3f + u2 * (-1.98412698e-4f + u2 * (2.75573192e-6f + u2 * -2.50521084e-8f))));
    return u * poly;
}
} // namespace

void sinCycles(const float* phase, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        // Fold [-0.5, 0.5] onto [-0.25, 0.25] by sin(π - a) = sin(a): min()
        // rather than a branch keeps the loop vectorisable; both candidates are exact.
        const float x = reduce(phase[i]);
        const float magnitude = std::fabs(x);
        out[i] = sinOfQuarter(std::copysign(std::min(magnitude, 0.5f - magnitude), x));
    }
}

void cosCycles(const float* phase, float* out, unsigned long n)
{
    // cos(2π x) = sin(2π (0.25 - |x|)), already within [-0.25, 0.25].
    for (unsigned long i = 0; i < n; ++i)
        out[i] = sinOfQuarter(0.25f - std::fabs(reduce(phase[i])));
}

void cosCycles(const float* phase, float shift, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = sinOfQuarter(0.25f - std::fabs(reduce(phase[i] + shift)));
}
} // namespace ZeloraDSP::CycleTrig
