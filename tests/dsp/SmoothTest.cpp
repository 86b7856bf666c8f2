/*
 * Unit tests for the Smooth block, which follows its input with a one-pole step whose time comes
 * either as a constant or as a per-frame buffer of milliseconds. Each test calls init with a
 * channel count and sample rate before process, and checks outputs against the closed form of the
 * step. Each channel keeps its own memory across process calls until clear resets it. The tests
 * also cover zero and negative times and a NaN input.
 */
#include "Common/ProcessBlock/Smooth/Smooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// Wraps one constant time in milliseconds as the block's only parameter.
SmoothParameters constantTime(float ms)
{
    return {ParameterSlot::constant(ms)};
}
} // namespace

TEST(Smooth, ZeroTimePassesTheSignalAndKeepsTheMemory)
{
    Smooth smooth;
    smooth.init(1, 48000.0);
    std::vector<float> step(4, 1.0f);
    smooth.process(step.data(), step.size(), 0, constantTime(1.0f));
    // After four frames of a unit step at 1 ms and 48 kHz, the memory holds 1 - (47/48)^4, about
    // 0.081.
    const float remembered = step.back();

    std::vector<float> zeros(8, 0.0f);
    // A constant 0 ms and a buffer of zero times must both pass the signal through untouched.
    for (auto p : {constantTime(0.0f), SmoothParameters{ParameterSlot::fromBuffer(zeros.data())}})
    {
        std::vector<float> signal{0.25f, -1.0f, 3.0f, 0.5f};
        smooth.process(signal.data(), signal.size(), 0, p);
        EXPECT_EQ(signal, (std::vector<float>{0.25f, -1.0f, 3.0f, 0.5f}));
    }
    // The memory carried on from the last smoothed value.
    std::vector<float> next{0.0f};
    smooth.process(next.data(), 1, 0, constantTime(1.0f));
    // With input 0 and coefficient 1/48, the output is m + (0 - m)/48 = m * 47/48. This only holds
    // if the zero-time calls left the memory at the smoothed value.
    EXPECT_FLOAT_EQ(next[0], remembered * (47.0f / 48.0f));
}

TEST(Smooth, OneMillisecondAt48kHzIsACoefficientOfOneOver48)
{
    // 1 ms at 48 kHz spans 48 samples, so the coefficient is 1/48.
    const float alpha = 1.0f / 48.0f;
    std::vector<float> ones(64, 1.0f);
    // The constant and a per-frame buffer of the same time agree.
    Smooth byConstant, byBuffer;
    byConstant.init(1, 48000.0);
    byBuffer.init(1, 48000.0);
    auto a = ones, b = ones;
    byConstant.process(a.data(), a.size(), 0, constantTime(1.0f));
    // The ones vector serves both as the input and as a per-frame time of 1 ms.
    byBuffer.process(b.data(), b.size(), 0, {ParameterSlot::fromBuffer(ones.data())});
    for (size_t i = 0; i < a.size(); ++i)
    {
        // From rest, a unit step after n frames reaches 1 - (1 - alpha)^n. The first frame gives
        // 1/48, about 0.0208.
        const double expected = 1.0 - std::pow(1.0 - alpha, double(i + 1));
        EXPECT_NEAR(a[i], expected, 1e-5) << i;
        EXPECT_NEAR(b[i], expected, 1e-5) << i;
    }
}

TEST(Smooth, PerFrameTimesAndLimits)
{
    Smooth smooth;
    smooth.init(1, 1000.0);
    // 1 ms at 1 kHz is one sample: the signal passes; negative times count as 0.01 ms
    // and are limited to a coefficient of 1; 2 ms halves each step.
    std::vector<float> time{1.0f, -5.0f, 2.0f, 2.0f};
    std::vector<float> x{1.0f, 0.0f, 1.0f, 1.0f};
    smooth.process(x.data(), x.size(), 0, {ParameterSlot::fromBuffer(time.data())});
    // Frame 1 passes exactly. In frame 2 the limited coefficient of 1 jumps straight to 0. Frame 3
    // at coefficient 1/2 gives 0 + 0.5 = 0.5, and frame 4 gives 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(x[0], 1.0f);
    EXPECT_FLOAT_EQ(x[1], 0.0f);
    EXPECT_FLOAT_EQ(x[2], 0.5f);
    EXPECT_FLOAT_EQ(x[3], 0.75f);
}

TEST(Smooth, ChannelsAreIndependentAndClearResets)
{
    Smooth smooth;
    smooth.init(2, 48000.0);
    std::vector<float> a(16, 1.0f), b(16, 0.0f);
    smooth.process(a.data(), a.size(), 0, constantTime(5.0f));
    smooth.process(b.data(), b.size(), 1, constantTime(5.0f));
    // Smoothing ones on channel 0 must not move channel 1's memory.
    EXPECT_EQ(b, std::vector<float>(16, 0.0f));
    smooth.clear();
    std::vector<float> c(1, 0.0f);
    smooth.process(c.data(), 1, 0, constantTime(5.0f));
    // Once clear has run, the memory is 0, so an input of 0 gives exactly 0.
    EXPECT_EQ(c[0], 0.0f);
}

TEST(Smooth, NonFiniteInputDoesNotStick)
{
    Smooth smooth;
    smooth.init(1, 48000.0);
    std::vector<float> bad{std::numeric_limits<float>::quiet_NaN()};
    // A single NaN is fed in, and the following ordinary input must still give finite output.
    smooth.process(bad.data(), 1, 0, constantTime(10.0f));
    std::vector<float> good(4, 1.0f);
    smooth.process(good.data(), good.size(), 0, constantTime(10.0f));
    for (const float v : good)
        EXPECT_TRUE(std::isfinite(v));
}
