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

inline float4 abs(float4 x) { return (float4)((int4)x & 0x7fffffff); }

// Whether the first n values all equal the first (NaN never does): such a
// buffer is handled as a constant.
inline bool holdsOneValue(const float* b, unsigned long n)
{
    if (n == 0)
        return true;
    const float4 first = splat(b[0]);
    int4 differs{0, 0, 0, 0};
    unsigned long i = 0;
    for (; i + 4 <= n; i += 4)
        differs |= load(b + i) != first;
    bool same = (differs[0] | differs[1] | differs[2] | differs[3]) == 0;
    for (; i < n; ++i)
        same = same && b[i] == b[0];
    return same;
}
} // namespace FloatVector
} // namespace ZeloraDSP
