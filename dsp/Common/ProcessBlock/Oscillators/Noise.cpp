/*
 * Fills buffers from a 32-bit linear-congruential sequence whose state lives on in seed, so
 * consecutive calls continue one stream. Long calls run eight interleaved copies, each jumping
 * eight draws per step, which yield the same values in the same order as the plain loop.
 */
#include "Common/ProcessBlock/Oscillators/Noise.h"

namespace ZeloraDSP
{
namespace
{
constexpr uint32_t kMultiplier = 435898247u;
constexpr uint32_t kIncrement = 382842987u;
constexpr unsigned kLanes = 8;

// The step that advances a seed by kLanes draws at once.
constexpr uint32_t laneMultiplier()
{
    // Eight steps of x·a + c compose to one step x·a^8 + c', with a^8 formed here and c' below,
    // all modulo 2^32.
    uint32_t m = 1;
    for (unsigned i = 0; i < kLanes; ++i)
        m *= kMultiplier;
    return m;
}

constexpr uint32_t laneIncrement()
{
    uint32_t c = 0;
    for (unsigned i = 0; i < kLanes; ++i)
        c = c * kMultiplier + kIncrement;
    return c;
}

inline float valueOf(uint32_t seed)
{
    // The top bit is dropped, the 31-bit value centred by 2^30 and scaled by 2^-30.
    const auto centred = static_cast<int32_t>(seed & 0x7fffffffu) - 1073741824;
    return static_cast<float>(centred) * (1.0f / 1073741824.0f);
}
} // namespace

void Noise::process(float* out, unsigned long frames)
{
    auto s = static_cast<uint32_t>(seed);
    unsigned long i = 0;
    if (frames >= kLanes)
    {
        // kLanes interleaved copies of the sequence, each jumping kLanes draws.
        uint32_t lanes[kLanes];
        for (unsigned j = 0; j < kLanes; ++j)
        {
            lanes[j] = s;
            s = s * kMultiplier + kIncrement;
        }
        constexpr uint32_t m = laneMultiplier();
        constexpr uint32_t c = laneIncrement();
        for (; i + kLanes <= frames; i += kLanes)
            for (unsigned j = 0; j < kLanes; ++j)
            {
                out[i + j] = valueOf(lanes[j]);
                lanes[j] = lanes[j] * m + c;
            }
        // Lane 0 now holds the draw right after the last one written.
        s = lanes[0];
    }
    for (; i < frames; ++i)
    {
        out[i] = valueOf(s);
        s = s * kMultiplier + kIncrement;
    }
    seed = static_cast<int32_t>(s);
}
} // namespace ZeloraDSP
