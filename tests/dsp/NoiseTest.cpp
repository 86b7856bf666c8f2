/*
 * Checks that Noise follows a linear congruential recurrence from a fixed starting seed, whether
 * the output is produced in one call or in several.
 */
#include "Common/ProcessBlock/Oscillators/Noise.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ZeloraDSP;

TEST(Noise, SequenceFromTheInitialSeed)
{
    Noise noise;
    float v[3];
    noise.process(v, 3);
    EXPECT_FLOAT_EQ(v[0], -0.99962288f);
    EXPECT_FLOAT_EQ(v[1], 0.7175594f);
    EXPECT_FLOAT_EQ(v[2], -0.59314215f);
}

TEST(Noise, LongCallsFollowTheRecurrenceAndSplitCallsAgree)
{
    // The recurrence written out once, value by value.
    std::vector<float> expected(5000);
    uint32_t seed = 404933u;
    for (auto& e : expected)
    {
        // The low 31 bits of the seed, minus 2^30 and divided by 2^30, lie in -2^30..2^30 - 1 over
        // 2^30, which is [-1, 1).
        e = static_cast<float>(static_cast<int32_t>(seed & 0x7fffffffu) - 1073741824) / 1073741824.0f;
        seed = seed * 435898247u + 382842987u;
    }

    Noise whole;
    std::vector<float> a(4096);
    whole.process(a.data(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], expected[i]) << i;

    Noise split;
    std::vector<float> b(expected.size());
    size_t at = 0;
    // The chunk sizes add up to 5000, with odd sizes around 8 and 16. The split output must match
    // the single recurrence exactly, and the seed must end where the recurrence does.
    for (const size_t n : {1u, 7u, 8u, 9u, 100u, 3u, 4096u - 128u, 904u})
    {
        split.process(b.data() + at, n);
        at += n;
    }
    ASSERT_EQ(at, expected.size());
    EXPECT_EQ(b, expected);
    EXPECT_EQ(split.getSeed(), static_cast<int32_t>(seed));

    // Values stay in [-1, 1).
    for (const float v : b)
        ASSERT_TRUE(v >= -1.0f && v < 1.0f);
}
