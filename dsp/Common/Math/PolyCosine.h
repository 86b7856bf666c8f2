#pragma once
// Four-lane float vectors and a polynomial cosine for the hot loops of the
// synthesiser voices and the delay. Release builds use -O2, where the compiler
// vectorises only loops whose trip count is a known multiple of the vector
// width, so these loops spell out their lanes with GCC/Clang vector types.

#include <cstdint>
#include <cstring>

namespace ZeloraDSP
{
typedef float float4 __attribute__((vector_size(16)));
typedef int32_t int4 __attribute__((vector_size(16)));

namespace PolyCosine
{
inline float4 load(const float* p)
{
    float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, float4 v) { std::memcpy(p, &v, sizeof v); }

inline float4 splat(float x) { return float4{x, x, x, x}; }

// Lanes 0, 1, 2, 3 as floats.
inline float4 lanes() { return float4{0.0f, 1.0f, 2.0f, 3.0f}; }

inline float4 abs(float4 x) { return (float4)((int4)x & 0x7fffffff); }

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

// cos(2 pi x) for |x| < 2^22, absolute error below 2e-7. The phase is reduced
// to r in [-0.5, 0.5]; cos(2 pi r) = sin(2 pi (0.25 - |r|)), and that sine is
// an odd polynomial fitted over a quarter cycle.
inline float4 cos2pi(float4 x)
{
    const float4 r = x - roundNearest(x);
    const float4 t = splat(0.25f) - abs(r);
    const float4 u = t * t;
    float4 p = splat(3.957220459e+01f);
    p = p * u + splat(-7.655502319e+01f);
    p = p * u + splat(8.160126495e+01f);
    p = p * u + splat(-4.134165955e+01f);
    p = p * u + splat(6.283185005e+00f);
    return t * p;
}

inline float cos2pi(float x)
{
    const float r = x - roundNearest(x);
    const float t = 0.25f - (r < 0.0f ? -r : r);
    const float u = t * t;
    float p = 3.957220459e+01f;
    p = p * u - 7.655502319e+01f;
    p = p * u + 8.160126495e+01f;
    p = p * u - 4.134165955e+01f;
    p = p * u + 6.283185005e+00f;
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
