/*
 * Checks the biquad coefficient design and the block filter built on it. The design helper sets a
 * sample rate before calculateParams. Tests then read the five coefficients or
 * magnitudeForFrequency, whose argument runs from 0 at DC to 1 at half the sample rate. Filter
 * tests call init with a channel count and rate before process, which filters in place. Settings
 * come either as ParameterSlot bundles or as raw per-frame buffers, and outputs are compared bit
 * for bit against processFilter with fixed values or against the designed magnitude.
 */
#include "Common/ProcessBlock/Filters/BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace ZeloraDSP;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The rate is stored before calculateParams because the design reads it; with the default 48 kHz,
// x in magnitudeForFrequency is frequency / 24000.
BiquadCoefficients design(float frequency, float resonance, float gain, BiquadFilterType type, float rate = 48000.0f)
{
    BiquadCoefficients c;
    c.sampleRate = rate;
    c.calculateParams(frequency, resonance, gain, type);
    return c;
}

// Worked number: a magnitude of 10^(-3/20), about 0.708, gives -3; a magnitude of zero gives minus
// infinity.
double db(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

// Slots go in the order frequency, resonance, gain, each held constant across the block.
BiquadFilterParameters constantSettings(float frequency, float resonance = 0.0f, float gain = 0.0f)
{
    return {ParameterSlot::constant(frequency), ParameterSlot::constant(resonance), ParameterSlot::constant(gain)};
}

// Linear congruential generator with a fixed seed, so every call returns the same sequence and
// paired runs see identical input; unsigned overflow wraps modulo 2^32.
std::vector<float> noise(size_t n)
{
    std::vector<float> v(n);
    unsigned s = 12345;
    for (auto& x : v)
    {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits span 0 to 16777215; dividing by 2^23 and subtracting 1 maps them into
        // [-1, 1).
        x = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
    return v;
}
} // namespace

TEST(BiquadCoefficients, LowPassAtAQuarterOfTheSampleRate)
{
    const auto c = design(12000.0f, 0.0f, 0.0f, BiquadFilterType::LowPass);
    EXPECT_NEAR(c.a0, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(c.a1, 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(c.a2, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(c.b1, 0.0, 1e-6);
    EXPECT_NEAR(c.b2, 1.0 / 3.0, 1e-6);
    // At x = 0.5, z = j; with a denominator 1 + b1 z^-1 + b2 z^-2 the numerator is -2j/3 and the
    // denominator 2/3, giving magnitude 1. At DC both sum to 4/3, and at z = -1 the numerator 1/3
    // - 2/3 + 1/3 vanishes.
    EXPECT_NEAR(c.magnitudeForFrequency(0.5), 1.0, 1e-5);
    EXPECT_NEAR(c.magnitudeForFrequency(0.0), 1.0, 1e-5);
    EXPECT_NEAR(c.magnitudeForFrequency(1.0), 0.0, 1e-5);
}

TEST(BiquadCoefficients, ResponsesOfEveryType)
{
    // Cutoff 1 kHz at 48 kHz: x = 1000 / 24000 at the cutoff.
    const double atCutoff = 1000.0 / 24000.0;
    struct Case
    {
        BiquadFilterType type;
        float resonance, gain;
        double x;
        double expectedDb;
    };
    // For low- and high-pass the resonance is the level in dB at the cutoff, so -3 gives the
    // half-power point; Peak takes its level from gain and is flat far below the cutoff.
    const Case cases[] = {
        {BiquadFilterType::LowPass, 0.0f, 0.0f, 0.001, 0.0},
        {BiquadFilterType::LowPass, -3.0f, 0.0f, atCutoff, -3.0},
        {BiquadFilterType::LowPass, 6.0f, 0.0f, atCutoff, 6.0}, // Q = 2 at the cutoff
        {BiquadFilterType::HighPass, 0.0f, 0.0f, 0.999, 0.0},
        {BiquadFilterType::HighPass, -3.0f, 0.0f, atCutoff, -3.0},
        {BiquadFilterType::BandPass, 0.0f, 0.0f, atCutoff, 0.0},
        {BiquadFilterType::Notch, 0.0f, 0.0f, 0.001, 0.0},
        {BiquadFilterType::Peak, 0.0f, 6.0f, atCutoff, 6.0},
        {BiquadFilterType::Peak, 0.0f, -6.0f, atCutoff, -6.0},
        {BiquadFilterType::Peak, 0.0f, 6.0f, 0.001, 0.0},
        // Shelves take their level from the resonance argument, whatever the gain.
        {BiquadFilterType::LowShelf, 6.0f, -12.0f, 0.0001, 6.0},
        {BiquadFilterType::LowShelf, -6.0f, 12.0f, 0.0001, -6.0},
        {BiquadFilterType::LowShelf, 6.0f, 0.0f, 0.999, 0.0},
        {BiquadFilterType::HighShelf, 6.0f, -12.0f, 0.999, 6.0},
        {BiquadFilterType::HighShelf, -6.0f, 12.0f, 0.999, -6.0},
        {BiquadFilterType::HighShelf, 6.0f, 0.0f, 0.0001, 0.0},
        {BiquadFilterType::AllPass, 3.0f, 0.0f, atCutoff, 0.0},
        {BiquadFilterType::AllPass, 3.0f, 0.0f, 0.3, 0.0},
    };
    for (const auto& c : cases)
    {
        const auto k = design(1000.0f, c.resonance, c.gain, c.type);
        EXPECT_NEAR(db(k.magnitudeForFrequency(c.x)), c.expectedDb, 0.05)
            << "type " << static_cast<int>(c.type) << " resonance " << c.resonance << " x " << c.x;
    }
    // These two nulls have no finite dB value, so they are checked as raw magnitudes.
    EXPECT_LT(design(1000.0f, 0.0f, 0.0f, BiquadFilterType::Notch).magnitudeForFrequency(atCutoff), 1e-4);
    EXPECT_LT(design(1000.0f, 0.0f, 0.0f, BiquadFilterType::BandPass).magnitudeForFrequency(0.0), 1e-6);
}

TEST(BiquadCoefficients, UnknownTypeLeavesCoefficientsUnchanged)
{
    auto c = design(1000.0f, 0.0f, 0.0f, BiquadFilterType::LowPass);
    const auto before = c;
    // 8 is one past the eight types, 0 to 7, that the low-cutoff test sweeps.
    c.calculateParams(5000.0f, 3.0f, 0.0f, static_cast<BiquadFilterType>(8));
    EXPECT_EQ(c.a0, before.a0);
    EXPECT_EQ(c.b1, before.b1);
    EXPECT_EQ(c.b2, before.b2);
}

TEST(BiquadCoefficients, CutoffsOutsideTheAudioBandStayStable)
{
    for (const float f : {24000.0f, 30000.0f, 47000.0f, 1e9f, 0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN()})
        for (const auto type : {BiquadFilterType::LowPass, BiquadFilterType::HighPass, BiquadFilterType::Peak})
        {
            const auto c = design(f, 0.0f, 6.0f, type);
            // Poles inside the unit circle.
            EXPECT_LT(std::fabs(c.b2), 1.0f) << f;
            // Together with the check above, this is the stability triangle of a second-order
            // denominator; the quarter-rate low-pass, with b1 = 0 and b2 = 1/3, sits well inside
            // it.
            EXPECT_LT(std::fabs(c.b1), 1.0f + c.b2) << f;
            EXPECT_TRUE(std::isfinite(c.a0) && std::isfinite(c.a1) && std::isfinite(c.a2)) << f;
        }
}

TEST(BiquadCoefficients, LowCutoffsKeepTheirPolesInsideTheUnitCircle)
{
    // Toward 0 Hz the single-precision design loses the poles' distance from
    // z = 1; the cutoff is held where the stored coefficients stay stable.
    for (const float rate : {22050.0f, 44100.0f, 96000.0f, 192000.0f, 384000.0f})
        for (const float f : {0.0f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 15.0f, 25.0f})
            for (int type = 0; type < 8; ++type)
                for (const float resonance : {-24.0f, -3.0f, 0.0f, 12.0f, 24.0f})
                    for (const float gain : {-24.0f, 0.0f, 24.0f})
                    {
                        // Five rates, eight cutoffs, eight types, five resonances and three gains
                        // make 4800 designs; ASSERT stops at the first unstable one.
                        const auto c = design(f, resonance, gain, static_cast<BiquadFilterType>(type), rate);
                        ASSERT_TRUE(std::fabs(c.b2) < 1.0f && std::fabs(c.b1) < 1.0f + c.b2)
                            << rate << " Hz rate, cutoff " << f << ", type " << type << ", resonance " << resonance
                            << ", gain " << gain;
                    }

    // A 1 Hz low-pass at 192 kHz would integrate a constant input without
    // end; held at its lowest stable cutoff it passes it at unit gain.
    BiquadFilter filter(BiquadFilterType::LowPass);
    filter.init(1, 192000.0);
    std::vector<float> block(4096);
    // 470 blocks of 4096 frames are 1925120 samples, just over 10 s at 192 kHz.
    for (int call = 0; call < 470; ++call) // 10 s
    {
        // The buffer is refilled each call because process overwrites it in place.
        std::fill(block.begin(), block.end(), 1.0f);
        filter.process(block.data(), block.size(), 0, constantSettings(1.0f));
    }
    EXPECT_NEAR(block.back(), 1.0f, 1e-2f);
}

TEST(BiquadCoefficients, CutoffsAboveTheLowestStableOneAreKept)
{
    // 5 Hz at 48 kHz lies above the limit (4.8 Hz): a high-pass at -3 dB
    // resonance is 3 dB down exactly there.
    const auto c = design(5.0f, -3.0f, 0.0f, BiquadFilterType::HighPass, 48000.0f);
    // 5 / 24000 puts x exactly on the cutoff; the tolerance is wider than the 0.05 dB used at 1
    // kHz.
    EXPECT_NEAR(db(c.magnitudeForFrequency(5.0 / 24000.0)), -3.0, 0.25);
    const auto lowPass = design(8.0f, -3.0f, 0.0f, BiquadFilterType::LowPass, 44100.0f);
    EXPECT_NEAR(db(lowPass.magnitudeForFrequency(8.0 / 22050.0)), -3.0, 0.25);
}

// The expected level is designed as one low-pass section, so the default-constructed filter must
// act as one.
TEST(BiquadFilter, SineAtTheCutoffComesOutAtTheDesignedLevel)
{
    BiquadFilter filter;
    filter.init(1, 48000.0);
    const double expected =
        design(1000.0f, -3.0f, 0.0f, BiquadFilterType::LowPass).magnitudeForFrequency(1000.0 / 24000.0);
    std::vector<float> block(4096);
    float peak = 0.0f;
    // Only the fourth block is measured, after 12288 frames have let the start-up transient die
    // away.
    for (int call = 0; call < 4; ++call)
    {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<float>(std::sin(2.0 * kPi * 1000.0 * double(call * 4096 + i) / 48000.0));
        filter.process(block.data(), block.size(), 0, constantSettings(1000.0f, -3.0f));
        if (call == 3)
            for (const float v : block)
                peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(peak, expected, 0.01);
    // Checks the design itself: a -3 dB resonance at the cutoff is about 0.708.
    EXPECT_NEAR(expected, std::pow(10.0, -3.0 / 20.0), 0.01);
}

TEST(BiquadFilter, SplitCallsEqualOneCallWithConstantSettings)
{
    const auto input = noise(1000);
    for (const int order : {1, 3})
    {
        // The second constructor argument caps the sections at 3, so order 3 runs all of them.
        BiquadFilter whole(BiquadFilterType::Peak, 3), split(BiquadFilterType::Peak, 3);
        for (auto* f : {&whole, &split})
        {
            f->init(2, 44100.0);
            f->setOrder(order);
        }
        auto a = input, b = input;
        whole.process(a.data(), a.size(), 1, constantSettings(2500.0f, 3.0f, 9.0f));
        size_t at = 0;
        // The pieces sum to 1000 and straddle 64-frame boundaries, including a single frame and a
        // piece of exactly 64.
        for (const size_t n : {1u, 63u, 64u, 200u, 672u})
        {
            split.process(b.data() + at, n, 1, constantSettings(2500.0f, 3.0f, 9.0f));
            at += n;
        }
        ASSERT_EQ(at, input.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], b[i]) << "order " << order << " frame " << i;
    }
}

TEST(BiquadFilter, ChannelsKeepTheirOwnHistory)
{
    BiquadFilter filter;
    filter.init(2, 44100.0);
    std::vector<float> impulse(64, 0.0f), silence(64, 0.0f);
    impulse[0] = 1.0f;
    filter.process(impulse.data(), 64, 0, constantSettings(500.0f));
    // If the channels shared state, channel 1's silence would pick up channel 0's ringing.
    filter.process(silence.data(), 64, 1, constantSettings(500.0f));
    for (const float v : silence)
        EXPECT_EQ(v, 0.0f);
}

TEST(BiquadFilter, FrequencyBufferWithConstantResonanceUsesTheFirstFrame)
{
    // The ramp runs from 200 Hz to 5300 Hz, yet the output must equal a fixed 200 Hz run, so with
    // constant resonance only the first frame's frequency is read.
    std::vector<float> frequency(256);
    for (size_t i = 0; i < frequency.size(); ++i)
        frequency[i] = 200.0f + 20.0f * static_cast<float>(i);
    const auto input = noise(256);

    BiquadFilter viaBuffer, viaConstant;
    viaBuffer.init(1, 48000.0);
    viaConstant.init(1, 48000.0);
    auto a = input, b = input;
    BiquadFilterParameters p = constantSettings(0.0f, 2.0f);
    p.frequency = ParameterSlot::fromBuffer(frequency.data());
    viaBuffer.process(a.data(), a.size(), 0, p);
    viaConstant.processFilter(b.data(), b.size(), 0, 200.0f, 2.0f, 0.0f);
    EXPECT_EQ(a, b);
}

TEST(BiquadFilter, FrequencyAndResonanceBuffersRestartSettingsEvery64Frames)
{
    std::vector<float> frequency(200), resonance(200, 1.0f);
    for (size_t i = 0; i < frequency.size(); ++i)
        frequency[i] = 300.0f + 10.0f * static_cast<float>(i);
    const auto input = noise(200);

    BiquadFilter viaBuffers, byHand;
    viaBuffers.init(1, 48000.0);
    byHand.init(1, 48000.0);
    auto a = input, b = input;
    viaBuffers.process(a.data(), a.size(), 0, frequency.data(), resonance.data(), nullptr);
    // Chunks start at frames 0, 64, 128 and 192 with cutoffs 300, 940, 1580 and 2220 Hz; the last
    // chunk is only 8 frames.
    for (size_t start = 0; start < b.size(); start += 64)
        byHand.processFilter(b.data() + start, std::min<size_t>(64, b.size() - start), 0, frequency[start], 1.0f, 0.0f);
    EXPECT_EQ(a, b);
}

TEST(BiquadFilter, BlownUpHistoryRecoversSilence)
{
    BiquadFilter filter;
    filter.init(1, 48000.0);
    std::vector<float> bad(32, std::numeric_limits<float>::quiet_NaN());
    // NaN input fills the history with NaN; the zero block after it must come out as exact zeros
    // rather than NaN.
    filter.process(bad.data(), bad.size(), 0, constantSettings(1000.0f));
    std::vector<float> silence(32, 0.0f);
    filter.process(silence.data(), silence.size(), 0, constantSettings(1000.0f));
    for (const float v : silence)
        EXPECT_EQ(v, 0.0f);
}

TEST(BiquadFilter, SetTypeAndSetOrderClearHistory)
{
    std::vector<float> impulse(16, 0.0f);
    impulse[0] = 1.0f;
    // The tail a two-section low-pass rings out after an impulse and a change.
    auto tailAfter = [&](auto&& change) {
        // A fresh two-section filter per call keeps each change independent of the others.
        BiquadFilter filter(BiquadFilterType::LowPass, 2);
        filter.init(1, 48000.0);
        filter.setOrder(2);
        auto ring = impulse;
        filter.process(ring.data(), ring.size(), 0, constantSettings(100.0f));
        change(filter);
        std::vector<float> tail(16, 0.0f);
        filter.process(tail.data(), tail.size(), 0, constantSettings(100.0f));
        return tail;
    };
    const std::vector<float> silence(16, 0.0f);
    const auto untouched = tailAfter([](BiquadFilter&) {});
    // Guards the checks below: the 100 Hz low-pass still rings after 16 frames, so an all-zero
    // tail really shows a cleared history.
    EXPECT_NE(untouched, silence);
    // Setting the type it already has keeps the history, so the tail matches the untouched one.
    EXPECT_EQ(tailAfter([](BiquadFilter& f) { f.setType(BiquadFilterType::LowPass); }), untouched);
    EXPECT_EQ(tailAfter([](BiquadFilter& f) { f.setType(BiquadFilterType::HighPass); }), silence);
    EXPECT_EQ(tailAfter([](BiquadFilter& f) { f.clear(); }), silence);
    EXPECT_EQ(tailAfter([](BiquadFilter& f) { f.init(1, 48000.0); }), silence);
    // Dropping the second section clears its history; the first keeps ringing.
    const auto dropped = tailAfter([](BiquadFilter& f) {
        f.setOrder(1);
        f.setOrder(2);
    });
    EXPECT_NE(dropped, untouched);
    EXPECT_NE(dropped, silence);
}

TEST(BiquadFilter, OrderIsLimitedToTheMaximumSections)
{
    BiquadFilter filter(BiquadFilterType::LowPass, 2);
    // Asking for 5 sections is held at the 2 given at construction.
    filter.setOrder(5);
    EXPECT_EQ(filter.getOrder(), 2);
    filter.setOrder(0);
    EXPECT_EQ(filter.getOrder(), 0);
    std::vector<float> v{0.5f, -0.25f};
    // Order 0 runs no section, so the samples come back unchanged.
    filter.process(v.data(), v.size(), 0, constantSettings(100.0f));
    EXPECT_EQ(v, (std::vector<float>{0.5f, -0.25f}));
}

TEST(BiquadFilter, SampleRateChangeRedesignsAndOddCallsAreSafe)
{
    BiquadFilter filter;
    filter.init(1, 48000.0);
    std::vector<float> v(8, 1.0f);
    filter.process(v.data(), v.size(), 0, constantSettings(12000.0f));
    // 12 kHz at 48 kHz is the quarter-rate design, whose b2 is 1/3.
    EXPECT_NEAR(filter.getCoefficients().b2, 1.0f / 3.0f, 1e-6);
    filter.init(1, 96000.0);
    filter.process(v.data(), v.size(), 0, constantSettings(12000.0f));
    // After re-init at 96 kHz the same cutoff yields the 96 kHz design, so a rate change alone
    // forces a redesign.
    EXPECT_NEAR(filter.getCoefficients().a0, design(12000.0f, 0.0f, 0.0f, BiquadFilterType::LowPass, 96000.0f).a0,
                1e-7);

    // A channel without history and an empty call leave the buffer alone.
    std::vector<float> w{0.3f};
    // Channel 5 lies beyond the single channel given to init.
    filter.process(w.data(), 1, 5, constantSettings(100.0f));
    filter.process(w.data(), 0, 0, constantSettings(100.0f));
    EXPECT_EQ(w[0], 0.3f);

    // More than 4096 frames are filtered in pieces without overrunning the history.
    std::vector<float> longBlock(5000, 1.0f);
    filter.process(longBlock.data(), longBlock.size(), 0, constantSettings(2000.0f));
    // The low-pass has unit gain at DC, so a constant input settles to 1 by the last frame.
    EXPECT_NEAR(longBlock.back(), 1.0f, 1e-3);
}
