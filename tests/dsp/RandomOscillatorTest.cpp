#include "Common/ProcessBlock/Oscillators/Noise.h"
#include "Common/ProcessBlock/Oscillators/RandomOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// Phase of a cycle 8 frames long.
std::vector<float> cycles(size_t frames)
{
    std::vector<float> phase(frames);
    for (size_t i = 0; i < frames; ++i)
        phase[i] = static_cast<float>(i % 8) / 8.0f;
    return phase;
}
} // namespace

TEST(RandomOscillator, NewValueOncePerCycleOneCycleLate)
{
    RandomOscillator random;
    random.init(1, 48000.0);
    Noise reference;
    std::vector<float> noise(32);
    reference.process(noise.data(), noise.size());

    auto buffer = cycles(32);
    random.process(buffer.data(), buffer.size(), 0, {});
    // The value drawn at a cycle's first frame past the start (frame 1, 9, ...)
    // is output from the next such frame on; 0 until the second cycle.
    for (size_t i = 0; i < 32; ++i)
    {
        const float expected = i < 9 ? 0.0f : noise[((i - 1) / 8 - 1) * 8 + 1];
        ASSERT_EQ(buffer[i], expected) << i;
    }
}

TEST(RandomOscillator, TwoGeneratorsShareTheSequenceAndClearKeepsTheSeed)
{
    RandomOscillator a, b;
    auto x = cycles(24), y = cycles(24);
    a.process(x.data(), x.size(), 0, {});
    b.process(y.data(), y.size(), 0, {});
    EXPECT_EQ(x, y);
    EXPECT_NE(x[23], 0.0f);

    a.clear();
    auto z = cycles(24);
    a.process(z.data(), z.size(), 0, {});
    EXPECT_EQ(z[8], 0.0f);   // held values were reset
    EXPECT_NE(z[23], x[23]); // the noise continued
}

TEST(RandomOscillator, HoldOffPassesTheShiftedPhase)
{
    RandomOscillator random;
    random.setType(RandomOscillator::kHoldOff);
    auto phase = cycles(8);
    random.process(phase.data(), phase.size(), 0, {});
    for (size_t i = 0; i < 8; ++i)
    {
        const float shifted = static_cast<float>(i) / 8.0f + 0.49999f;
        EXPECT_NEAR(phase[i], shifted - std::trunc(shifted), 1e-6);
    }
}
