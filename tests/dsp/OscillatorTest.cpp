/*
 * Tests of the oscillator's waveforms, per-type phase offsets, its own running phase with
 * per-channel offsets, time shaping, noise, and the band-limited saw and triangle tables. With
 * phaseGiven set, process reads each sample as a phase and overwrites it with the wave at that
 * phase. Without it, process advances its own phase by frequency over the sample rate given to
 * init. The tables hold one cycle per harmonic level: level 0 is silent, and from level 3 up each
 * level is scaled to a peak of 1.
 */
#include "Common/ProcessBlock/Oscillators/BandLimitedTables.h"
#include "Common/ProcessBlock/Oscillators/Noise.h"
#include "Common/ProcessBlock/Oscillators/Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// 2π at double precision, used for the reference values.
constexpr double kTwoPi = 6.283185307179586;
// Value-initialised offsets shift no type, which removes the square's default quarter-cycle shift
// so the listed phases apply as given.
const Oscillator::PhaseOffsets kNoOffsets{};

// The waveform of one given phase.
float waveAt(Oscillator& osc, float phase, ParameterSlot shape = {})
{
    // A single sample on channel 0 serves as both the input phase and the output, and the default
    // slot leaves the shape unset.
    OscillatorParameters p;
    p.phaseGiven = true;
    p.timeShape = shape;
    osc.process(&phase, 1, 0, p);
    return phase;
}
} // namespace

TEST(Oscillator, WaveformsOverThePhase)
{
    struct Case
    {
        Oscillator::Type type;
        float phase;
        double out;
    };
    // The rising saw is 2φ - 1 and the falling saw is 1 - 2φ. The triangle falls from 1 at 0 to -1
    // at 0.5 and rises again, so at 0.875 it is -1 + 4 × 0.375 = 0.5. The square is -1 below 0.5.
    const Case cases[] = {
        {Oscillator::kCosine, 0.0f, 1.0},     {Oscillator::kCosine, 0.5f, -1.0},
        {Oscillator::kSine, 0.25f, 1.0},      {Oscillator::kSine, 0.125f, std::sin(kTwoPi / 8)},
        {Oscillator::kTriangle, 0.0f, 1.0},   {Oscillator::kTriangle, 0.5f, -1.0},
        {Oscillator::kTriangle, 0.25f, 0.0},  {Oscillator::kTriangle, 0.875f, 0.5},
        {Oscillator::kRisingSaw, 0.0f, -1.0}, {Oscillator::kRisingSaw, 0.75f, 0.5},
        {Oscillator::kSquare, 0.49f, -1.0},   {Oscillator::kSquare, 0.5f, 1.0},
        {Oscillator::kFallingSaw, 0.0f, 1.0}, {Oscillator::kFallingSaw, 0.75f, -0.5},
    };
    for (const auto& c : cases)
    {
        Oscillator osc(c.type);
        osc.setPhaseOffsets(kNoOffsets);
        EXPECT_NEAR(waveAt(osc, c.phase), c.out, 1e-6) << c.type << " at " << c.phase;
    }
}

TEST(Oscillator, PhaseOffsetPerTypeIsAddedAndWrapped)
{
    // By default only the square is moved, by a quarter cycle.
    Oscillator square(Oscillator::kSquare);
    // The default quarter-cycle shift moves 0.24 to 0.49 (low) and 0.25 to 0.5 (high).
    EXPECT_EQ(waveAt(square, 0.24f), -1.0f);
    EXPECT_EQ(waveAt(square, 0.25f), 1.0f);
    EXPECT_EQ(waveAt(square, 0.8f), -1.0f); // 1.05 wraps to 0.05

    Oscillator saw(Oscillator::kRisingSaw);
    // The fourth entry shifts the rising saw: 0.75 + 0.5 wraps to 0.25, and 2 × 0.25 - 1 = -0.5.
    saw.setPhaseOffsets({0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(waveAt(saw, 0.75f), -0.5f, 1e-6);
}

TEST(Oscillator, RendersItsOwnPhaseWithChannelOffsets)
{
    Oscillator osc(Oscillator::kRisingSaw);
    // Two channels at 100 samples per second: a frequency of 10 steps the phase by 0.1 per sample.
    osc.init(2, 100.0);
    std::vector<float> offsets(4, 0.5f), block(4);
    // Channel 0 has no offset array; channel 1 adds 0.5 to every sample, so the saw reads phases
    // 0.5, 0.6, 0.7 and 0.8.
    float* perChannel[2] = {nullptr, offsets.data()};
    OscillatorParameters p;
    p.frequency = ParameterSlot::constant(10.0f);
    p.channelPhaseOffsets = perChannel;
    osc.process(block.data(), block.size(), 1, p);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f}; // phases 0.5 .. 0.8
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(block[i], expected[i], 1e-6);
    // clear resets the running phase, so the next first sample is again phase 0.5, which gives 0.
    osc.clear();
    osc.process(block.data(), 1, 1, p);
    EXPECT_NEAR(block[0], 0.0f, 1e-6);
}

TEST(Oscillator, TimeShapeModes)
{
    // The curver with shape 0.25 takes phase 0.25 to 0.75, giving 0.5.
    Oscillator curved(Oscillator::kRisingSaw, Oscillator::kPhaseCurver);
    EXPECT_NEAR(waveAt(curved, 0.25f, ParameterSlot::constant(0.25f)), 0.5f, 1e-6); // phase 0.75

    Oscillator sigmoid(Oscillator::kRisingSaw, Oscillator::kSigmoidShaper);
    // The sigmoid with shape 0.5 moves phase 0.5 to 0.255, giving 2 × 0.255 - 1. With shape 0 it
    // leaves the phase alone.
    EXPECT_NEAR(waveAt(sigmoid, 0.5f, ParameterSlot::constant(0.5f)), 2.0 * 0.255 - 1.0, 1e-6);
    EXPECT_NEAR(waveAt(sigmoid, 0.5f, ParameterSlot::constant(0.0f)), 0.0f, 1e-6);

    Oscillator plain(Oscillator::kRisingSaw);
    // Without a time-shape mode, the shape slot has no effect.
    EXPECT_NEAR(waveAt(plain, 0.5f, ParameterSlot::constant(0.5f)), 0.0f, 1e-6);
}

// The noise type overwrites the given phases with the same sequence a fresh Noise produces, so
// every new generator starts its sequence alike.
TEST(Oscillator, NoiseTypeIgnoresThePhase)
{
    Oscillator osc(Oscillator::kNoise);
    Noise reference;
    std::vector<float> a{0.1f, 0.2f, 0.3f}, b(3);
    OscillatorParameters p;
    p.phaseGiven = true;
    osc.process(a.data(), a.size(), 0, p);
    reference.process(b.data(), b.size());
    EXPECT_EQ(a, b);
}

// Level 0 is silent and level 1 is a pure sine. The triangle has no even harmonics, so its level 2
// equals level 1. Levels 3, 100 and 734 each peak at exactly 1.
TEST(BandLimitedTables, LevelsHoldTheirHarmonicsAtUnitPeak)
{
    const float* saw = sawtable();
    const float* tri = tritable();
    for (unsigned long i = 0; i < kWaveTableCycle; ++i)
    {
        ASSERT_EQ(saw[i], 0.0f);
        ASSERT_EQ(tri[i], 0.0f);
        const double first = std::sin(kTwoPi * double(i) / 1024.0);
        ASSERT_NEAR(saw[kWaveTableCycle + i], first, 1e-6);
        ASSERT_NEAR(tri[kWaveTableCycle + i], first, 1e-6);
        // Level 2 of the triangle equals level 1 (even harmonics are absent).
        ASSERT_EQ(tri[2 * kWaveTableCycle + i], tri[kWaveTableCycle + i]);
    }
    for (const unsigned long level : {3ul, 100ul, 734ul})
    {
        float sawPeak = 0.0f, triPeak = 0.0f;
        for (unsigned long i = 0; i < kWaveTableCycle; ++i)
        {
            sawPeak = std::max(sawPeak, std::fabs(saw[level * kWaveTableCycle + i]));
            triPeak = std::max(triPeak, std::fabs(tri[level * kWaveTableCycle + i]));
        }
        EXPECT_FLOAT_EQ(sawPeak, 1.0f) << level;
        EXPECT_FLOAT_EQ(triPeak, 1.0f) << level;
    }
    // Level 3 of the saw: sin x + sin 2x / 2 + sin 3x / 3, scaled.
    const double x = kTwoPi * 100.0 / 1024.0;
    // The sum is divided by its own peak, measured over 1024 points, to match the table's scaling.
    const double raw = std::sin(x) + std::sin(2 * x) / 2 + std::sin(3 * x) / 3;
    double peak = 0.0;
    for (int i = 0; i < 1024; ++i)
    {
        const double y = kTwoPi * i / 1024.0;
        peak = std::max(peak, std::fabs(std::sin(y) + std::sin(2 * y) / 2 + std::sin(3 * y) / 3));
    }
    EXPECT_NEAR(saw[3 * kWaveTableCycle + 100], raw / peak, 1e-6);
}

// 22050 / 15000 truncates to level 1, a pure sine. Phase 0.25 then reads table index 257, one past
// 256.
TEST(Oscillator, BandLimitedReadsTheLevelOfItsFrequency)
{
    // 22050 / 15000 truncates to level 1: one harmonic, read one sample in.
    auto readAt = [](Oscillator::Type type, float phase, float frequency) {
        Oscillator osc(type, Oscillator::kNoTimeShape, true);
        osc.setPhaseOffsets(kNoOffsets);
        OscillatorParameters p;
        p.phaseGiven = true;
        p.frequency = ParameterSlot::constant(frequency);
        osc.process(&phase, 1, 0, p);
        return phase;
    };
    const double atQuarter = std::sin(kTwoPi * 257.0 / 1024.0);
    EXPECT_NEAR(readAt(Oscillator::kRisingSaw, 0.25f, 15000.0f), atQuarter, 1e-6);
    EXPECT_NEAR(readAt(Oscillator::kTriangle, 0.25f, 15000.0f), atQuarter, 1e-6);
    // The square is the saw half a cycle later minus the saw.
    const double atThreeQuarters = std::sin(kTwoPi * 769.0 / 1024.0);
    // With no offsets, the square at 0.25 is the saw at 0.75 (index 769) minus the saw at 0.25
    // (index 257).
    EXPECT_NEAR(readAt(Oscillator::kSquare, 0.25f, 15000.0f), atThreeQuarters - atQuarter, 1e-6);
    // Above 22050 Hz the level is silent; very low or odd frequencies use the top level.
    EXPECT_EQ(readAt(Oscillator::kRisingSaw, 0.3f, 30000.0f), 0.0f);
    // Zero, negative and NaN frequencies must still produce a finite sample.
    for (const float f : {1.0f, 0.0f, -5.0f, std::nanf("")})
        EXPECT_TRUE(std::isfinite(readAt(Oscillator::kRisingSaw, 0.3f, f))) << f;
}
