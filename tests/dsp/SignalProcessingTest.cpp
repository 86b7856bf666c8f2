#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace ZeloraDSP;
namespace SP = ZeloraDSP::SignalProcessing;

namespace
{
std::vector<float> apply(void (*fn)(const float*, float*, SP::Count), std::vector<float> in)
{
    std::vector<float> out(in.size());
    fn(in.data(), out.data(), in.size());
    return out;
}
} // namespace

TEST(SignalProcessing, RoundingFamiliesFollowTheirOwnRules)
{
    struct Case { float in; float trunc; float round; float frac; };
    const Case cases[] = {
        {-1.7f, -1.0f, -2.0f, -0.7f}, {2.5f, 2.0f, 2.0f, 0.5f},   {3.5f, 3.0f, 4.0f, 0.5f},
        {-2.5f, -2.0f, -2.0f, -0.5f}, {-1.25f, -1.0f, -1.0f, -0.25f}, {2.0f, 2.0f, 2.0f, 0.0f},
        {0.49999997f, 0.0f, 0.0f, 0.49999997f},
    };
    for (const auto& c : cases)
    {
        float out = 0.0f;
        SP::truncToInt(&c.in, &out, 1);
        EXPECT_EQ(out, c.trunc) << c.in;
        SP::roundToInt(&c.in, &out, 1);
        EXPECT_EQ(out, c.round) << c.in;
        float f = c.in;
        SP::frac(&f, 1);
        EXPECT_FLOAT_EQ(f, c.frac) << c.in;
    }
}

TEST(SignalProcessing, ArgumentOrderOfSubtractAndDivide)
{
    const float a[] = {10.0f, 9.0f}, b[] = {2.0f, 3.0f};
    float out[2];
    SP::sub(a, b, out, 2);
    EXPECT_EQ(out[0], 8.0f);
    SP::div(a, b, out, 2);
    EXPECT_EQ(out[1], 3.0f);
    SP::s_div(6.0f, b, out, 2);
    EXPECT_EQ(out[0], 3.0f);
    SP::div_s(a, 2.0f, out, 2);
    EXPECT_EQ(out[0], 5.0f);
}

TEST(SignalProcessing, CompoundArithmeticWorksInPlace)
{
    float a[] = {1.0f, 2.0f, 3.0f};
    const float b[] = {2.0f, 2.0f, 2.0f}, c[] = {1.0f, 1.0f, 1.0f}, d[] = {3.0f, 3.0f, 3.0f};
    SP::mul_mul_add(a, b, c, d, a, 3); // a*b + c*d, written over a
    EXPECT_EQ(a[2], 9.0f);
    SP::add_mul(a, c, b, a, 3); // (a + c) * b
    EXPECT_EQ(a[0], 12.0f);
    SP::mul_s_add_s(a, 0.5f, -1.0f, a, 3);
    EXPECT_EQ(a[0], 5.0f);
    SP::mul_add_s(a, b, 1.0f, a, 3);
    EXPECT_EQ(a[0], 11.0f);
    SP::mul_s_add(a, 2.0f, c, a, 3);
    EXPECT_EQ(a[0], 23.0f);
}

TEST(SignalProcessing, ClipLimitAndThresholdTreatBoundsAsReached)
{
    const float in[] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    float out[5];
    SP::clip(in, -1.0f, 1.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{-1, -1, 0, 1, 1}));
    SP::limit(in, 1.0f, 3.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{-3, -3, -3, 3, 3}));
    SP::booleanLimit(in, 1.0f, 3.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 3, 3}));
    SP::threshold(in, 0.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 1, 2}));
    SP::clipLow(in, 0.5f, out, 5);
    EXPECT_EQ(out[4], 2.0f);
    EXPECT_EQ(out[0], 0.5f);
    SP::clipHigh(in, 0.5f, out, 5);
    EXPECT_EQ(out[0], -2.0f);
    EXPECT_EQ(out[4], 0.5f);
}

TEST(SignalProcessing, TableReadClampsBothEndsAndInterpolates)
{
    const float table[] = {1.0f, 2.0f, 4.0f, 8.0f};
    struct Case { float position; float expected; };
    const Case cases[] = {{-0.5f, 1.0f}, {0.0f, 1.0f}, {1.25f, 2.5f}, {2.5f, 6.0f},
                          {3.0f, 8.0f}, {7.0f, 8.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
    {
        float out = 0.0f;
        SP::tableRead(&c.position, table, 4, &out, 1);
        EXPECT_FLOAT_EQ(out, c.expected) << c.position;
    }
}

TEST(SignalProcessing, ExtremesReportFirstOccurrence)
{
    const float in[] = {0.0f, 1.0f, 0.0f, 1.0f, -3.0f, -3.0f};
    float v = 0.0f;
    unsigned long index = 99;
    SP::max_index(in, &v, &index, 4);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(index, 1u);
    SP::min_index(in, &v, &index, 6);
    EXPECT_EQ(v, -3.0f);
    EXPECT_EQ(index, 4u);
    SP::peak(in, &v, 6);
    EXPECT_EQ(v, 3.0f);
    float lo = 0.0f, hi = 0.0f;
    SP::minMax(in, &lo, &hi, 6);
    EXPECT_EQ(lo, -3.0f);
    EXPECT_EQ(hi, 1.0f);
    const float two[] = {3.0f, 4.0f};
    SP::rms(two, &v, 2);
    EXPECT_FLOAT_EQ(v, std::sqrt(12.5f));
}

TEST(SignalProcessing, ZeroCrossingsStopAtMaxCountAndTreatMinusZeroAsNegative)
{
    const float in[] = {-1.0f, 1.0f, -1.0f, 1.0f};
    unsigned long last = 0, count = 0;
    SP::zero_crossings_index(in, 1, &last, &count, 4);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(last, 1u);
    SP::zero_crossings_index(in, 10, &last, &count, 4);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(last, 3u);

    const float zeros[] = {-0.0f, 0.0f, 1.0f};
    SP::zero_crossings_index(zeros, 10, &last, &count, 3);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(last, 1u);
}

TEST(SignalProcessing, RampFillModInterleaveReverse)
{
    float r[4];
    SP::ramp(1.0f, -0.5f, r, 4);
    EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{1.0f, 0.5f, 0.0f, -0.5f}));
    double d[3];
    SP::ramp(0.0, 0.25, d, 3);
    EXPECT_EQ(d[2], 0.5);
    SP::add_s_D(d, 1.0, d, 3);
    EXPECT_EQ(d[2], 1.5);

    const float a[] = {-5.5f, 5.5f}, b[] = {2.0f, 2.0f};
    float m[2];
    SP::mod(a, b, m, 2);
    EXPECT_EQ(m[0], -1.5f);
    EXPECT_EQ(m[1], 1.5f);

    const float left[] = {1, 2}, right[] = {3, 4};
    float inter[4];
    SP::interleaveStereo(left, right, inter, 2);
    EXPECT_EQ(std::vector<float>(inter, inter + 4), (std::vector<float>{1, 3, 2, 4}));

    float rev[] = {1, 2, 3, 4, 5};
    SP::reverse(rev, 5);
    EXPECT_EQ(std::vector<float>(rev, rev + 5), (std::vector<float>{5, 4, 3, 2, 1}));
    float one = 7.0f;
    SP::reverse(&one, 1);
    EXPECT_EQ(one, 7.0f);
}

TEST(SignalProcessing, TranscendentalsMatchTheStandardLibrary)
{
    const std::vector<float> in = {0.1f, 0.5f, 1.0f, 2.0f};
    const auto cosines = apply(SP::cos, in);
    const auto logs = apply(SP::log_ten, in);
    for (size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_FLOAT_EQ(cosines[i], std::cos(in[i]));
        EXPECT_FLOAT_EQ(logs[i], std::log10(in[i]));
    }
    float dest[2];
    const float base[] = {2.0f, 9.0f};
    SP::pow_s(dest, 0.5f, base, 2);
    EXPECT_FLOAT_EQ(dest[1], 3.0f);
    const float exps[] = {3.0f, 0.0f};
    SP::pow(dest, exps, base, 2);
    EXPECT_FLOAT_EQ(dest[0], 8.0f);
    EXPECT_FLOAT_EQ(dest[1], 1.0f);
}

class BiquadSection : public ::testing::Test
{
protected:
    void SetUp() override { state.reset(SP::biquad_createState()); }
    struct Destroy { void operator()(BiquadState* s) const { SP::biquad_destroyState(s); } };
    std::unique_ptr<BiquadState, Destroy> state;
};

TEST_F(BiquadSection, IdentityCoefficientsPassTheInputThrough)
{
    const float coefficients[] = {1, 0, 0, 0, 0};
    float buffer[] = {0.5f, -1.0f, 2.0f};
    SP::biquad(buffer, coefficients, buffer, 3, state.get());
    EXPECT_EQ(std::vector<float>(buffer, buffer + 3), (std::vector<float>{0.5f, -1.0f, 2.0f}));
}

TEST_F(BiquadSection, SplitCallsEqualOneCall)
{
    const float coefficients[] = {0.2f, 0.3f, 0.1f, -0.5f, 0.25f};
    std::vector<float> in(600);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(0.05f * static_cast<float>(i)) + ((i % 7) == 0 ? 0.5f : 0.0f);

    std::vector<float> whole(in.size());
    SP::biquad(in.data(), coefficients, whole.data(), in.size(), state.get());

    for (const unsigned long chunk : {1ul, 3ul, 63ul, 64ul, 65ul, 512ul})
    {
        std::unique_ptr<BiquadState, Destroy> split(SP::biquad_createState());
        std::vector<float> out = in; // in place
        for (size_t at = 0; at < out.size(); at += chunk)
        {
            const unsigned long n = std::min<unsigned long>(chunk, out.size() - at);
            SP::biquad(out.data() + at, coefficients, out.data() + at, n, split.get());
        }
        EXPECT_EQ(out, whole) << "chunk " << chunk;
    }
}

TEST_F(BiquadSection, HistoryGuardClearsOnlyBadValues)
{
    auto* s = static_cast<AccelerateBiquadState*>(state.get());
    s->input[0] = 1e-20f;
    s->input[1] = std::numeric_limits<float>::quiet_NaN();
    s->output[0] = 1e16f;
    s->output[1] = 0.5f;
    s->clearBadStateValue();
    EXPECT_EQ(s->input[0], 0.0f);
    EXPECT_EQ(s->input[1], 0.0f);
    EXPECT_EQ(s->output[0], 0.0f);
    EXPECT_EQ(s->output[1], 0.5f);
    s->output[1] = -3.0f;
    s->input[0] = std::numeric_limits<float>::infinity();
    s->clearBadStateValue();
    EXPECT_EQ(s->output[1], -3.0f);
    EXPECT_EQ(s->input[0], 0.0f);
}

TEST(ProcessBlockTest, IncrementForPeriodClampsShortPeriods)
{
    ProcessBlock block;
    block.init(2, 48000.0);
    const float periods[] = {1000.0f, 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()};
    float increments[4];
    block.getIncrementFor(periods, increments, 4);
    EXPECT_FLOAT_EQ(increments[0], 1.0f / 48000.0f);
    const float shortest = 1000.0f / (0.01f * 48000.0f);
    EXPECT_FLOAT_EQ(increments[1], shortest);
    EXPECT_FLOAT_EQ(increments[2], shortest);
    EXPECT_FLOAT_EQ(increments[3], shortest);
    EXPECT_EQ(periods[0], 1000.0f);
}
