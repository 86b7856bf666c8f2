#pragma once
// Four-lane float vectors for the hot loops of the synthesiser voices and the
// delay. Release builds use -O2, where the compiler vectorises only loops whose
// trip count is a known multiple of the vector width, so these loops spell
// out their lanes with GCC/Clang vector types.

#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace ZeloraDSP
{
typedef float float4 __attribute__((vector_size(16)));
typedef int32_t int4 __attribute__((vector_size(16)));

namespace FloatVector
{
inline float4 load(const float* p)
{
    float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

inline float4 splat(float x)
{
    return float4{x, x, x, x};
}

// Lanes 0, 1, 2, 3 as floats.
inline float4 lanes()
{
    return float4{0.0f, 1.0f, 2.0f, 3.0f};
}

// Lane L of v in every lane (clang and GCC spell constant shuffles apart).
// Shuffled as integers: SSE2's integer shuffle writes a separate register,
// where the float one first needs a copy of its source.
template <int L>
inline float4 broadcastLane(float4 v)
{
    const int4 bits = (int4)v;
#if defined(__clang__)
    return (float4)__builtin_shufflevector(bits, bits, L, L, L, L);
#else
    return (float4)__builtin_shuffle(bits, int4{L, L, L, L});
#endif
}

// Lanes S to S + 3 of the eight lanes of a followed by b.
template <int S>
inline float4 window(float4 a, float4 b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, S, S + 1, S + 2, S + 3);
#else
    return __builtin_shuffle(a, b, int4{S, S + 1, S + 2, S + 3});
#endif
}

inline float4 abs(float4 x)
{
    return (float4)((int4)x & 0x7fffffff);
}

// a > b ? a : b and a < b ? a : b lane by lane, so b on NaN and on equal
// values (±0 included). These are SSE's max and min exactly; the compiler
// does not pick them for the selects by itself.
inline float4 maxOf(float4 a, float4 b)
{
#if defined(__SSE__)
    return (float4)_mm_max_ps((__m128)a, (__m128)b);
#else
    return a > b ? a : b;
#endif
}

inline float4 minOf(float4 a, float4 b)
{
#if defined(__SSE__)
    return (float4)_mm_min_ps((__m128)a, (__m128)b);
#else
    return a < b ? a : b;
#endif
}

// in < low ? low : (in > high ? high : in), NaN passing through, for
// low <= high (or either limit NaN): maxOf(low, in) then minOf(high, ·).
inline float4 clipOrdered(float4 in, float4 low, float4 high)
{
    return minOf(high, maxOf(low, in));
}

// Whether any lane is non-zero, read as two 64-bit halves: fewer
// instructions than taking the four lanes out one by one.
inline bool anyLane(int4 mask)
{
    typedef long long int2x64 __attribute__((vector_size(16)));
    const int2x64 halves = (int2x64)mask;
    return (halves[0] | halves[1]) != 0;
}

// Loads four floats as their bit patterns.
inline int4 loadBits(const float* p)
{
    int4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace FloatVector
} // namespace ZeloraDSP
