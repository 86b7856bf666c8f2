/*
 * Checks that Gain scales samples in place by a decibel value turned into a factor, first from a
 * constant slot and then from a per-frame decibel buffer; a null buffer counts as 0 dB and leaves
 * samples as they were.
 */
#include "Common/ProcessBlock/Mix/Gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZeloraDSP;

TEST(Gain, DecibelsScaleTheSignal)
{
    // -20·log10(2) is about -6.02 dB, the level that halves a sample; its negation doubles it.
    const float halve = static_cast<float>(-20.0 * std::log10(2.0));
    struct Case
    {
        float db;
        float factor;
    };
    for (const auto c : {Case{0.0f, 1.0f}, Case{halve, 0.5f}, Case{-halve, 2.0f}, Case{-20.0f, 0.1f}})
    {
        Gain gain;
        std::vector<float> x{1.0f, -0.5f};
        gain.process(x.data(), x.size(), GainParameters{ParameterSlot::constant(c.db)});
        EXPECT_NEAR(x[0], c.factor, 1e-5) << c.db;
        EXPECT_NEAR(x[1], -0.5f * c.factor, 1e-5) << c.db;
    }
}

TEST(Gain, PerFrameGainAndAbsentBuffer)
{
    Gain gain;
    std::vector<float> db{0.0f, -6.0206f, 6.0206f, -120.0f};
    std::vector<float> x(4, 1.0f);
    gain.process(x.data(), x.size(), db.data());
    EXPECT_NEAR(x[0], 1.0f, 1e-5);
    EXPECT_NEAR(x[1], 0.5f, 1e-4);
    EXPECT_NEAR(x[2], 2.0f, 1e-4);
    // -120 dB is a factor of 1e-6, so the tolerance shrinks to 1e-9 to still tell it from zero.
    EXPECT_NEAR(x[3], 1e-6f, 1e-9);

    // Without a buffer the slot is 0 dB.
    std::vector<float> y{0.7f};
    gain.process(y.data(), 1, nullptr);
    EXPECT_EQ(y[0], 0.7f);
}
