/*
 * Tests for Waveshaper: how each curve maps single samples at a constant drive, the sigmoid's sign
 * and per-frame drive, the offset and added sine, and the high-pass filter that a shaper
 * constructed with true applies. The shape helper builds a new unfiltered shaper for each sample,
 * so no state passes between cases. Parameters left unset in WaveshaperParameters are
 * default-constructed, and the tests rely on those defaults.
 */
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// Builds parameters where only drive is set, as a constant.
WaveshaperParameters withDrive(float drive)
{
    WaveshaperParameters p;
    p.drive = ParameterSlot::constant(drive);
    return p;
}

float shape(int curve, float drive, float x, bool positive = false)
{
    // Constructed with false, unlike the filtered shapers in the last test, so the output is the
    // bare curve.
    Waveshaper shaper(false);
    shaper.setCurve(curve);
    shaper.setPositiveSign(positive);
    shaper.process(&x, 1, 0, withDrive(drive));
    return x;
}
} // namespace

TEST(Waveshaper, CurvesMapInputsAsDesigned)
{
    struct Case
    {
        int curve;
        float drive, in;
        double out;
    };
    const double a2 = 1.10714872;
    // Worked values: soft clip gives 1.5 * (x - x^3/3), so 0.5 maps to 0.6875. The polynomial
    // orders match Chebyshev polynomials at these points, and inputs beyond 1 act as 1. For
    // example, order 4 at 0.5 gives 8/16 - 8/4 + 1 = -0.5, and order 5 at 0.5 gives 0.5. In the 6
    // dB knee, an input of 1.0 sits at 0 dB, so the gain is -(0 + 6)^2 / 24 = -1.5 dB, about
    // 0.841.
    const Case cases[] = {
        {Waveshaper::kHardClip, 0.0f, 1.5f, 1.0},
        {Waveshaper::kHardClip, 0.0f, -2.0f, -1.0},
        {Waveshaper::kHardClip, 0.0f, 0.3f, 0.3},
        {Waveshaper::kSoftClip, 0.0f, 0.5f, 1.5 * (0.5 - 0.125 / 3.0)},
        {Waveshaper::kSoftClip, 0.0f, 2.0f, 1.0},
        {Waveshaper::kTanh, 0.0f, 0.5f, std::tanh(0.25) / std::tanh(0.5)},
        {Waveshaper::kTanh, 0.5f, 1.0f, 1.0},
        {Waveshaper::kExp, 0.0f, 0.5f, 1.0 - std::exp(-0.25)},
        {Waveshaper::kExp, 0.1f, -0.5f, std::exp(-0.75) - 1.0},
        {Waveshaper::kSin, 0.0f, 1.0f, 1.0},
        {Waveshaper::kSin, 0.0f, 0.5f, std::sin(3.14159265 / 4.0)},
        {Waveshaper::kPolynomialOrder2, 0.0f, 0.0f, -1.0},
        {Waveshaper::kPolynomialOrder2, 0.0f, 1.0f, 1.0},
        {Waveshaper::kPolynomialOrder2, 0.0f, 2.0f, 1.0},
        {Waveshaper::kPolynomialOrder3, 0.0f, 0.5f, -1.0},
        {Waveshaper::kPolynomialOrder4, 0.0f, 0.0f, 1.0},
        {Waveshaper::kPolynomialOrder4, 0.0f, 1.0f, 1.0},
        {Waveshaper::kPolynomialOrder4, 0.0f, 0.5f, -0.5},
        {Waveshaper::kPolynomialOrder5, 0.0f, 1.0f, 1.0},
        {Waveshaper::kPolynomialOrder5, 0.0f, 0.5f, 16.0 / 32 - 20.0 / 8 + 2.5},
        {Waveshaper::kPow, 0.5f, -0.25f, -std::pow(0.25, 0.625)},
        {Waveshaper::kPow, 0.5f, 0.0f, 0.0},
        {Waveshaper::kAsym1, 0.0f, 1.0f, 1.0},
        {Waveshaper::kAsym1, 0.5f, 0.1f,
         std::atan(0.4) / (std::atan(4.0) * 1.05) * (1.0 - 0.075 * (1.0 + std::atan(1.2) / a2))
             + 0.13 * (1.0 - std::cos(6.0 * 3.14159265358979 * 0.1))},
        // Knee of 6 dB: below it unchanged, inside it -(L + 6)^2 / 24 dB, above it held at 0 dBFS.
        {Waveshaper::kKneedLimiter, 6.0f, 0.1f, 0.1},
        {Waveshaper::kKneedLimiter, 6.0f, 1.0f, std::pow(10.0, -1.5 / 20.0)},
        {Waveshaper::kKneedLimiter, 6.0f, -2.5f, -1.0},
        // Without a knee: a hard limit instead of 0 / 0.
        {Waveshaper::kKneedLimiter, 0.0f, 2.0f, 1.0},
        {Waveshaper::kKneedLimiter, 0.0f, -3.0f, -1.0},
        {Waveshaper::kKneedLimiter, 0.0f, 0.5f, 0.5},
        {Waveshaper::kKneedLimiter, -1.0f, 0.5f, 0.5},
    };
    // The shared tolerance of 2e-5 allows float rounding against the double-precision expected
    // values.
    for (const auto& c : cases)
        EXPECT_NEAR(shape(c.curve, c.drive, c.in), c.out, 2e-5) << "curve " << c.curve << " in " << c.in;
}

TEST(Waveshaper, SigmoidSignAndZeroDrive)
{
    // Positive sign: k = 0.98 d; negative sign: k = -0.98 d.
    EXPECT_NEAR(shape(Waveshaper::kSigmoid, 0.5f, 0.5f, true), 0.255, 1e-6);
    // The negative sign mirrors the positive result about one half: 0.255 + 0.745 = 1.
    EXPECT_NEAR(shape(Waveshaper::kSigmoid, 0.5f, 0.5f, false), 0.745, 1e-6);
    // Under the positive sign, 0, 1 and -1 map to themselves.
    for (const float x : {0.0f, 1.0f, -1.0f})
        EXPECT_FLOAT_EQ(shape(Waveshaper::kSigmoid, 0.5f, x, true), x);
    // A drive of 0 returns the input bit for bit, not just approximately.
    EXPECT_EQ(shape(Waveshaper::kSigmoid, 0.0f, 0.3f, true), 0.3f);

    // Per-frame drive: frame by frame, and a buffer of zeros leaves the signal alone.
    Waveshaper shaper(false);
    shaper.setCurve(Waveshaper::kSigmoid);
    shaper.setPositiveSign(true);
    // A drive of -0.5 under the positive sign gives 0.745, the same as 0.5 under the negative
    // sign, since k flips with d.
    std::vector<float> drive{0.5f, 0.0f, -0.5f}, x{0.5f, 0.5f, 0.5f};
    WaveshaperParameters p;
    p.drive = ParameterSlot::fromBuffer(drive.data());
    shaper.process(x.data(), x.size(), 0, p);
    EXPECT_NEAR(x[0], 0.255, 1e-6);
    EXPECT_FLOAT_EQ(x[1], 0.5f);
    EXPECT_NEAR(x[2], 0.745, 1e-6);
    std::vector<float> zeros(3, 0.0f), y{0.1f, 0.2f, 0.3f};
    p.drive = ParameterSlot::fromBuffer(zeros.data());
    shaper.process(y.data(), y.size(), 0, p);
    // A zero drive buffer returns every frame exactly.
    EXPECT_EQ(y, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // Drives beyond the curve's range cannot divide by 0.
    EXPECT_TRUE(std::isfinite(shape(Waveshaper::kSigmoid, 5.0f, 0.9f, true)));
}

TEST(Waveshaper, OffsetAndAddedSine)
{
    Waveshaper shaper(false);
    shaper.setCurve(Waveshaper::kPolynomialOrder2);
    WaveshaperParameters p;
    // An offset of 50 moves an input of 0 to 0.5 before the curve, as the expected -0.5 shows.
    p.offset = ParameterSlot::constant(50.0f);
    float x = 0.0f;
    shaper.process(&x, 1, 0, p);
    EXPECT_NEAR(x, -0.5, 1e-6); // 2 (0.5)^2 - 1

    shaper.setAddSineEnabled(true);
    std::vector<float> amount{1.0f}, frequency{0.2f};
    p.offset = ParameterSlot::constant(0.0f);
    p.addSineAmount = ParameterSlot::fromBuffer(amount.data());
    p.addSineFrequency = ParameterSlot::fromBuffer(frequency.data());
    x = 0.5f;
    shaper.process(&x, 1, 0, p);
    // The sine's argument is built from the shaped value -0.5, and its result is added to that
    // value.
    EXPECT_NEAR(x, -0.5 + 0.3 * std::sin(15.707963 * -0.5 * 1.1), 1e-5);

    // The hard clip never gets the added sine.
    shaper.setCurve(Waveshaper::kHardClip);
    x = 0.5f;
    shaper.process(&x, 1, 0, p);
    // An input of 0.5 under the hard clip comes back exactly, with no sine added.
    EXPECT_EQ(x, 0.5f);
}

TEST(Waveshaper, DcFilterRemovesTheRestingOffsetAndPrepareSettlesIt)
{
    // Order 2 maps silence to -1: a resting offset the high-pass removes.
    auto firstSample = [](bool prepared) {
        // True enables the high-pass. Two channels are set up, and channel 1 is the one processed.
        auto shaper = std::make_unique<Waveshaper>(true);
        shaper->init(2, 48000.0);
        shaper->setCurve(Waveshaper::kPolynomialOrder2);
        if (prepared)
            shaper->prepare({});
        std::vector<float> silence(4096, 0.0f);
        shaper->process(silence.data(), silence.size(), 1, {});
        return std::make_pair(silence.front(), silence.back());
    };
    const auto cold = firstSample(false);
    // An unprepared filter first passes the -1 offset nearly whole, then decays close to 0 within
    // 4096 frames.
    EXPECT_LT(cold.first, -0.9f);
    EXPECT_NEAR(cold.second, 0.0f, 0.1f);
    const auto settled = firstSample(true);
    EXPECT_NEAR(settled.first, 0.0f, 0.05f);
    EXPECT_NEAR(settled.second, 0.0f, 0.05f);
}
