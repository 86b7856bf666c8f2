#pragma once
// A polynomial cosine of phases in cycles, in vector and scalar form, for the
// operators of the synthesiser voices.

#include "Common/Math/FloatVector.h"

namespace ZeloraDSP
{
namespace PolyCosine
{
using FloatVector::abs;
using FloatVector::load;
using FloatVector::splat;
using FloatVector::store;

// Nearest integer (halves to even) for |x| < 2^22, by the float rounding of an
// addition of 1.5 * 2^23 (kept, since the build never allows -ffast-math).
inline float4 roundNearest(float4 x)
{
    const float4 magic = splat(12582912.0f);
    return (x + magic) - magic;
}

inline float roundNearest(float x)
{
    return (x + 12582912.0f) - 12582912.0f;
}

// cos(2 pi x) for |x| < 2^22, absolute error below 1e-6 (-120 dB). The phase is reduced
// to r in [-0.5, 0.5]; cos(2 pi r) = sin(2 pi (0.25 - |r|)), and that sine is
// an odd polynomial of degree 7 fitted over a quarter cycle.
inline float4 cos2pi(float4 x)
{
    const float4 r = x - roundNearest(x);
    const float4 t = splat(0.25f) - abs(r);
    const float4 u = t * t;
    float4 p = splat(-7.108735657e+01f);
    p = p * u + splat(8.135167694e+01f);
    p = p * u + splat(-4.133751678e+01f);
    p = p * u + splat(6.283167362e+00f);
    return t * p;
}

inline float cos2pi(float x)
{
    const float r = x - roundNearest(x);
    const float t = 0.25f - (r < 0.0f ? -r : r);
    const float u = t * t;
    float p = -7.108735657e+01f;
    p = p * u + 8.135167694e+01f;
    p = p * u - 4.133751678e+01f;
    p = p * u + 6.283167362e+00f;
    return t * p;
}

// out[i] = cos(2 pi in[i]); in and out may be the same array.
inline void cos2pi(const float* in, float* out, unsigned long n)
{
    unsigned long i = 0;
    for (; i + 4 <= n; i += 4)
        store(out + i, cos2pi(load(in + i)));
    for (; i < n; ++i)
        out[i] = cos2pi(in[i]);
}
} // namespace PolyCosine
} // namespace ZeloraDSP
