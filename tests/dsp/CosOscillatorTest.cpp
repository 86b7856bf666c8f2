/*
 * Tests the block sine and cosine routines of CycleTrig, which take phase in cycles, against the
 * double-precision library functions. The tests also cover CosOscillator, whose output is the
 * cosine of its running phase plus a per-sample modulation in cycles. The oscillator is set up
 * with init, and clear returns its phase to zero.
 */
#include "Common/ProcessBlock/Oscillators/CosOscillator.h"
#include "Common/ProcessBlock/Oscillators/CycleTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZeloraDSP;

TEST(CycleTrig, MatchesTheLibraryOverManyCycles)
{
    // About 80,000 evenly spaced phases from roughly -4.94 to +4.94 cycles, then quarter-cycle
    // points and one phase far from zero.
    std::vector<float> phase;
    for (int i = -40000; i <= 40000; ++i)
        phase.push_back(static_cast<float>(i) * 0.0001234f);
    for (const float special : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -0.25f, 1000.125f})
        phase.push_back(special);
    std::vector<float> s(phase.size()), c(phase.size());
    CycleTrig::sinCycles(phase.data(), s.data(), phase.size());
    CycleTrig::cosCycles(phase.data(), c.data(), phase.size());
    double worst = 0.0;
    for (size_t i = 0; i < phase.size(); ++i)
    {
        // The reference is computed in double, so the measured error belongs to the float routines
        // alone.
        const double angle = 2.0 * 3.14159265358979323846 * double(phase[i]);
        worst = std::max(worst, std::fabs(s[i] - std::sin(angle)));
        worst = std::max(worst, std::fabs(c[i] - std::cos(angle)));
    }
    EXPECT_LT(worst, 3e-7);

    // Phases too large to reduce still give values in range.
    std::vector<float> huge{1e9f, -3e12f, 5e30f, 8388609.5f}, hs(4), hc(4);
    CycleTrig::sinCycles(huge.data(), hs.data(), huge.size());
    CycleTrig::cosCycles(huge.data(), hc.data(), huge.size());
    for (size_t i = 0; i < huge.size(); ++i)
    {
        EXPECT_LE(std::fabs(hs[i]), 1.0f);
        EXPECT_LE(std::fabs(hc[i]), 1.0f);
    }
}

TEST(CosOscillator, CosineOfThePhasePlusModulation)
{
    CosOscillator osc;
    osc.init(1, 48000.0);
    // A constant 0.5 cycles of modulation on a 0 Hz oscillator gives cos(pi) = -1 on every sample.
    std::vector<float> modulation(4, 0.5f), out(4);
    // 0 Hz with half a cycle of phase modulation is the trough.
    osc.process(out.data(), out.size(), 0, {ParameterSlot::constant(0.0f), modulation.data()});
    for (const float v : out)
        EXPECT_NEAR(v, -1.0f, 1e-6);

    CosOscillator tone;
    tone.init(1, 48000.0);
    std::vector<float> block(96);
    // 1000 Hz at 48 kHz advances 1/48 cycle per sample, so sample i is cos(2*pi*i/48), and 96
    // samples cover two cycles.
    tone.process(block.data(), block.size(), 0, {ParameterSlot::constant(1000.0f), nullptr});
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_NEAR(block[i], std::cos(2.0 * 3.14159265358979 * double(i) / 48.0), 2e-5) << i;
    // After clear, the next sample starts again from phase zero, which gives cos(0) = 1.
    tone.clear();
    tone.process(block.data(), 1, 0, {ParameterSlot::constant(1000.0f), nullptr});
    EXPECT_FLOAT_EQ(block[0], 1.0f);
}
