#pragma once
// Four-lane float vectors for the hot loops of the synthesiser voices and the
// delay. Release builds use -O2, where the compiler vectorises only loops whose
// trip count is a known multiple of the vector width, so these loops spell
// out their lanes with GCC/Clang vector types.

#include <cstdint>
#include <cstring>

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

inline void store(float* p, float4 v) { std::memcpy(p, &v, sizeof v); }

inline float4 splat(float x) { return float4{x, x, x, x}; }

// Lanes 0, 1, 2, 3 as floats.
inline float4 lanes() { return float4{0.0f, 1.0f, 2.0f, 3.0f}; }

// Lane L of v in every lane (clang and GCC spell constant shuffles apart).
template <int L>
inline float4 broadcastLane(float4 v)
{
#if defined(__clang__)
    return __builtin_shufflevector(v, v, L, L, L, L);
#else
    return __builtin_shuffle(v, int4{L, L, L, L});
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

inline float4 abs(float4 x) { return (float4)((int4)x & 0x7fffffff); }

} // namespace FloatVector
} // namespace ZeloraDSP
