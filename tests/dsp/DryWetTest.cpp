/*
 * Checks DryWet's gain laws for each combination of equal gain and power curve, that out-of-range
 * or NaN mixes are held at the ends, and a per-sample mix buffer processed in place. Mix is in
 * percent.
 */
#include "Common/ProcessBlock/Mix/DryWet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZeloraDSP;

TEST(DryWet, GainLaws)
{
    struct Case
    {
        bool equalGain;
        bool powerCurve;
        float mix;
        float dryGain;
        float wetGain;
    };
    // With equal gain, wet gain is mix / 50 below 50 and dry gain is (100 - mix) / 50 above it. At
    // 25 with the power curve, wet gain is 0.5 to the power 1.5.
    const Case cases[] = {
        {true, false, 0.0f, 1.0f, 0.0f},
        {true, false, 25.0f, 1.0f, 0.5f},
        {true, false, 50.0f, 1.0f, 1.0f},
        {true, false, 75.0f, 0.5f, 1.0f},
        {true, false, 100.0f, 0.0f, 1.0f},
        {false, false, 25.0f, 0.75f, 0.25f},
        {false, false, 100.0f, 0.0f, 1.0f},
        {true, true, 25.0f, 1.0f, 0.35355339f},
        // Out of range and NaN mixes are held to the ends.
        {true, false, -50.0f, 1.0f, 0.0f},
        {true, false, 400.0f, 0.0f, 1.0f},
        {true, false, NAN, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        DryWet mixer;
        mixer.equalGain = c.equalGain;
        mixer.powerCurve = c.powerCurve;
        // Dry feeds only sample 0 and wet only sample 1, so each output sample reads one gain
        // directly.
        const float dry[2] = {1.0f, 0.0f};
        const float wet[2] = {0.0f, 1.0f};
        float out[2];
        mixer.process(dry, wet, out, 2, ParameterSlot::constant(c.mix));
        EXPECT_NEAR(out[0], c.dryGain, 1e-6f) << c.mix;
        EXPECT_NEAR(out[1], c.wetGain, 1e-6f) << c.mix;
    }
}

TEST(DryWet, PerSampleMixInPlace)
{
    DryWet mixer;
    mixer.equalGain = true;
    std::vector<float> signal{2.0f, 2.0f, 2.0f};
    const std::vector<float> wet{1.0f, 1.0f, 1.0f};
    std::vector<float> mix{0.0f, 50.0f, 100.0f};
    // Output aliases the dry input. At a mix of 50, both gains are 1, so 2 + 1 = 3.
    mixer.process(signal.data(), wet.data(), signal.data(), 3, ParameterSlot::fromBuffer(mix.data()));
    EXPECT_FLOAT_EQ(signal[0], 2.0f);
    EXPECT_FLOAT_EQ(signal[1], 3.0f);
    EXPECT_FLOAT_EQ(signal[2], 1.0f);
}
