/*
 * Tests the block math helpers of SignalProcessing and a few ProcessBlock utilities: rounding,
 * argument order, clipping and limiting, reductions, ramps, table reads, transcendentals and
 * biquad sections. Vectorised routines are compared bit for bit against plain scalar scans or
 * against the separate passes they fuse. The lengths leave a tail after groups of four, and NaN,
 * infinity and signed zeros appear in every lane. The biquad tests keep one state per filter and
 * check that split calls, in-place use, the blocked recursion and coefficient changes agree with a
 * single pass or an exact double-precision reference.
 */
#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace ZeloraDSP;
namespace SP = ZeloraDSP::SignalProcessing;

namespace
{
// Runs a unary buffer function over a copy of the input and returns the output buffer.
std::vector<float> apply(void (*fn)(const float*, float*, SP::Count), std::vector<float> in)
{
    std::vector<float> out(in.size());
    fn(in.data(), out.data(), in.size());
    return out;
}

// Special values shared by the bit-for-bit tests; negating the quiet NaN flips only its sign bit,
// so -kNaN is a second distinct pattern.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Bit patterns, so that NaN and the sign of zero compare too.
std::vector<uint32_t> bitsOf(const float* v, size_t n)
{
    std::vector<uint32_t> bits(n);
    for (size_t i = 0; i < n; ++i)
        bits[i] = std::bit_cast<uint32_t>(v[i]);
    return bits;
}
} // namespace

TEST(SignalProcessing, RoundingFamiliesFollowTheirOwnRules)
{
    struct Case
    {
        float in;
        float trunc;
        float round;
        float frac;
    };
    // Rounding is to nearest with ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), truncation goes
    // toward zero, and frac keeps the sign of the input as in - trunc(in). The 0.49999997 case
    // catches floor(x + 0.5), because in float that sum rounds up to 1.0.
    const Case cases[] = {
        {-1.7f, -1.0f, -2.0f, -0.7f},           {2.5f, 2.0f, 2.0f, 0.5f},       {3.5f, 3.0f, 4.0f, 0.5f},
        {-2.5f, -2.0f, -2.0f, -0.5f},           {-1.25f, -1.0f, -1.0f, -0.25f}, {2.0f, 2.0f, 2.0f, 0.0f},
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
    // The first buffer is the left operand: sub gives 10 - 2 = 8 and div gives 9 / 3 = 3. s_div
    // divides the scalar by each element (6 / 2), and div_s divides each element by the scalar (10
    // / 2).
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
    // Each step writes over a, so each result feeds the next. For a[0]: 1*2 + 1*3 = 5, (5 + 1)*2 =
    // 12, 12*0.5 - 1 = 5, 5*2 + 1 = 11, 11*2 + 1 = 23. For a[2] the first step gives 3*2 + 1*3 =
    // 9.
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
    // limit gives +3 where the input reaches the limit 1 and -3 below it, so 1 itself maps to +3;
    // booleanLimit gives 0 instead of -3 below the limit.
    SP::limit(in, 1.0f, 3.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{-3, -3, -3, 3, 3}));
    SP::booleanLimit(in, 1.0f, 3.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 3, 3}));
    // threshold raises everything under the threshold up to it, so the negatives become 0 and 0
    // stays 0.
    SP::threshold(in, 0.0f, out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 1, 2}));
    SP::clipLow(in, 0.5f, out, 5);
    EXPECT_EQ(out[4], 2.0f);
    EXPECT_EQ(out[0], 0.5f);
    SP::clipHigh(in, 0.5f, out, 5);
    EXPECT_EQ(out[0], -2.0f);
    EXPECT_EQ(out[4], 0.5f);
}

// The four-lane loops against the plain scan they replace, bit for bit, on
// lengths that leave a tail and with the awkward values in every lane.
TEST(SignalProcessing, PeakAndClipMatchAPlainScan)
{
    // Each rotation moves every special value through every lane of the four-lane groups and
    // through the tail.
    const std::vector<float> values = {0.25f, -0.0f, kNaN, -3.0f, 2.5f, 0.0f, -kInf, 1.0f, -1.5f, 0.75f, -kNaN};
    for (const size_t n : {1u, 3u, 4u, 5u, 7u, 9u, 13u, 31u})
    {
        for (size_t rotate = 0; rotate < values.size(); ++rotate)
        {
            std::vector<float> in(n);
            for (size_t i = 0; i < n; ++i)
                in[i] = values[(i + rotate) % values.size()];

            // The reference keeps the old peak whenever a > peak is false, so a NaN never becomes
            // the peak; the comparison is on bits, so the result must match exactly.
            float expectedPeak = 0.0f;
            for (const float v : in)
            {
                const float a = std::fabs(v);
                expectedPeak = a > expectedPeak ? a : expectedPeak;
            }
            // Starts at -1, so a routine that left the output untouched would fail.
            float peak = -1.0f;
            SP::peak(in.data(), &peak, n);
            EXPECT_EQ(std::bit_cast<uint32_t>(peak), std::bit_cast<uint32_t>(expectedPeak))
                << "n " << n << " rotate " << rotate;

            struct Bounds
            {
                float low, high;
            };
            // Signed-zero, reversed and NaN bounds are included. In the reference any comparison
            // with NaN is false, so a NaN bound lets values through on its side and a NaN input
            // passes through unchanged.
            for (const Bounds b : {Bounds{-1.0f, 1.0f}, Bounds{0.0f, 2.0f}, Bounds{-0.0f, 0.0f}, Bounds{0.0f, -0.0f},
                                   Bounds{1.0f, -1.0f}, Bounds{kNaN, 1.0f}, Bounds{-1.0f, kNaN}})
            {
                std::vector<float> expected(n);
                for (size_t i = 0; i < n; ++i)
                {
                    const float v = in[i];
                    expected[i] = v < b.low ? b.low : (v > b.high ? b.high : v);
                }
                // Filled with 7 so that any position left unwritten shows.
                std::vector<float> out(n, 7.0f);
                SP::clip(in.data(), b.low, b.high, out.data(), n);
                EXPECT_EQ(bitsOf(out.data(), n), bitsOf(expected.data(), n))
                    << "n " << n << " rotate " << rotate << " low " << b.low;
                // The same clip with input and output aliased.
                std::vector<float> inPlace = in;
                SP::clip(inPlace.data(), b.low, b.high, inPlace.data(), n);
                EXPECT_EQ(bitsOf(inPlace.data(), n), bitsOf(expected.data(), n));
            }
        }
    }
    float peak = -1.0f;
    // A zero-length peak reports 0, even with a null input pointer.
    SP::peak(nullptr, &peak, 0);
    EXPECT_EQ(peak, 0.0f);
}

TEST(SignalProcessing, AddFracEqualsAddThenFrac)
{
    const std::vector<float> a = {-1.25f, 0.75f, -0.0f, 3.5f, -2.0f, 1.0e9f, -8388607.5f, kNaN, kInf, 0.1f, -0.3f};
    const std::vector<float> b = {0.5f, -0.75f, 0.0f, -4.25f, 2.0f, 0.5f, -0.25f, 1.0f, -kInf, 0.2f, -1.0e-8f};
    // Pairing every a with every b gives 121 pairs, one past a multiple of four.
    std::vector<float> x, y;
    for (const float u : a)
        for (const float v : b)
        {
            x.push_back(u);
            y.push_back(v);
        }
    ASSERT_EQ(x.size() % 4, 1u); // a tail after the four-lane part

    // Four lengths are run: with the tail, without it (120), only a tail (3) and empty. Each is
    // also run with the output written over either input.
    for (const size_t n : {x.size(), x.size() - 1, size_t{3}, size_t{0}})
    {
        std::vector<float> expected(n);
        SP::add(x.data(), y.data(), expected.data(), n);
        SP::frac(expected.data(), n);

        std::vector<float> out(n, 7.0f);
        SP::add_frac(x.data(), y.data(), out.data(), n);
        EXPECT_EQ(bitsOf(out.data(), n), bitsOf(expected.data(), n)) << n;
        std::vector<float> overA(x.begin(), x.begin() + static_cast<long>(n));
        SP::add_frac(overA.data(), y.data(), overA.data(), n);
        EXPECT_EQ(bitsOf(overA.data(), n), bitsOf(expected.data(), n)) << n;
        std::vector<float> overB(y.begin(), y.begin() + static_cast<long>(n));
        SP::add_frac(x.data(), overB.data(), overB.data(), n);
        EXPECT_EQ(bitsOf(overB.data(), n), bitsOf(expected.data(), n)) << n;
    }
}

// The fused passes give the bits of the separate passes they stand for, for
// per-sample and constant amounts, in place or into another buffer, and with
// ordered, reversed and NaN limits. Where a NaN base meets a NaN product, an
// add returns one of the two NaNs as the compiler orders the operands, in the
// separate passes as well: NaN is compared as NaN.
TEST(SignalProcessing, FusedModulationPassesEqualTheirSeparatePasses)
{
    // Unlike the file-level bitsOf, this maps every NaN to one pattern, since which NaN an add
    // returns depends on operand order.
    const auto bitsOf = [](const float* v, size_t n) {
        std::vector<uint32_t> bits(n);
        for (size_t i = 0; i < n; ++i)
            bits[i] = std::isnan(v[i]) ? 0x7fc00000u : std::bit_cast<uint32_t>(v[i]);
        return bits;
    };
    const std::vector<float> pool = {0.25f, -0.0f, 3.0f, -1.75f, kNaN, 0.5f, 1.0e-30f, -kInf, 2.0f, 0.0f, -0.625f};
    // Stepping the pool by 3 from different rotations gives in, base and amount different values
    // at the same position.
    const auto make = [&](size_t n, size_t rotate) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = pool[(i * 3 + rotate) % pool.size()];
        return v;
    };
    struct Limits
    {
        float low, high;
    };
    for (const size_t n : {size_t{1}, size_t{4}, size_t{7}, size_t{37}})
        for (const bool amountConstant : {false, true})
            for (const Limits l : {Limits{-1.0f, 1.0f}, Limits{1.0f, -1.0f}, Limits{-0.0f, 0.0f}, Limits{kNaN, 0.5f}})
            {
                const std::vector<float> in = make(n, 1), base = make(n, 4);
                std::vector<float> amount = make(n, 7);
                // With a constant amount every entry equals the first, so the expected result is
                // the same however the flag makes the routine read the amount.
                if (amountConstant)
                    std::fill(amount.begin(), amount.end(), amount[0]);

                // The separate passes compute base + (in * 0.3) * amount in that order, then clip
                // the result for the clipped variant.
                std::vector<float> expected(n);
                SP::mul_s(in.data(), 0.3f, expected.data(), n);
                SP::mul(expected.data(), amount.data(), expected.data(), n);
                SP::add(base.data(), expected.data(), expected.data(), n);
                std::vector<float> expectedClipped(n);
                SP::clip(expected.data(), l.low, l.high, expectedClipped.data(), n);

                std::vector<float> out(n, 9.0f);
                SP::mul_s_mul_acc(in.data(), 0.3f, amount.data(), amountConstant, base.data(), out.data(), n);
                EXPECT_EQ(bitsOf(out.data(), n), bitsOf(expected.data(), n)) << n;
                std::vector<float> inPlace = base;
                // The clipped variant runs in place over a copy of the base.
                SP::mul_s_mul_acc_clip(in.data(), 0.3f, amount.data(), amountConstant, inPlace.data(), inPlace.data(),
                                       l.low, l.high, n);
                EXPECT_EQ(bitsOf(inPlace.data(), n), bitsOf(expectedClipped.data(), n))
                    << n << " low " << l.low << " high " << l.high;
            }
}

TEST(SignalProcessing, RampAddFracEqualsRampThenAddFrac)
{
    struct Case
    {
        float start, step;
    };
    // The cases cover a tiny step, a step that wraps often, negative values, a start at 1e6 where
    // float spacing is coarse, a NaN start and an infinite step.
    for (const Case c : {Case{0.0f, 1.0f / 48000.0f}, Case{0.93f, 0.0137f}, Case{-2.5f, -0.003f}, Case{1.0e6f, 3.0f},
                         Case{kNaN, 0.1f}, Case{0.5f, kInf}})
        for (const size_t n : {size_t{1}, size_t{6}, size_t{512}, size_t{4096}})
        {
            std::vector<float> offset(n);
            for (size_t i = 0; i < n; ++i)
                offset[i] = 0.37f * std::sin(0.01f * static_cast<float>(i)) - (i % 7 == 3 ? 2.0f : 0.0f);
            std::vector<float> expected(n);
            SP::ramp(c.start, c.step, expected.data(), n);
            SP::add_frac(expected.data(), offset.data(), expected.data(), n);
            std::vector<float> out(n, 7.0f);
            SP::ramp_add_frac(c.start, c.step, offset.data(), out.data(), n);
            EXPECT_EQ(bitsOf(out.data(), n), bitsOf(expected.data(), n)) << c.start << " + i x " << c.step << ", " << n;
        }
}

TEST(SignalProcessing, TableReadClampsBothEndsAndInterpolates)
{
    const float table[] = {1.0f, 2.0f, 4.0f, 8.0f};
    struct Case
    {
        float position;
        float expected;
    };
    // Positions are clamped to [0, 3] and interpolated linearly: 1.25 -> 2 + 0.25 * (4 - 2) = 2.5
    // and 2.5 -> 4 + 0.5 * (8 - 4) = 6. A NaN position reads the first entry.
    const Case cases[] = {{-0.5f, 1.0f},
                          {0.0f, 1.0f},
                          {1.25f, 2.5f},
                          {2.5f, 6.0f},
                          {3.0f, 8.0f},
                          {7.0f, 8.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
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
    // Over the first four values the maximum 1 appears at positions 1 and 3, and 1 is reported.
    // Over all six, -3 appears at 4 and 5, and 4 is reported.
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
    // The RMS of 3 and 4 is sqrt((9 + 16) / 2) = sqrt(12.5).
    SP::rms(two, &v, 2);
    EXPECT_FLOAT_EQ(v, std::sqrt(12.5f));
}

TEST(SignalProcessing, ZeroCrossingsStopAtMaxCountAndTreatMinusZeroAsNegative)
{
    const float in[] = {-1.0f, 1.0f, -1.0f, 1.0f};
    unsigned long last = 0, count = 0;
    // The second argument caps the count. With 1, the scan stops at the first crossing, at index
    // 1; with 10, all three crossings are counted and the last is at 3.
    SP::zero_crossings_index(in, 1, &last, &count, 4);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(last, 1u);
    SP::zero_crossings_index(in, 10, &last, &count, 4);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(last, 3u);

    const float zeros[] = {-0.0f, 0.0f, 1.0f};
    // -0 counts as negative and +0 as positive, so -0 -> 0 is the crossing at index 1, and 0 -> 1
    // is not another.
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
    // add_s_D adds a scalar to a double buffer.
    SP::add_s_D(d, 1.0, d, 3);
    EXPECT_EQ(d[2], 1.5);

    const float a[] = {-5.5f, 5.5f}, b[] = {2.0f, 2.0f};
    float m[2];
    // mod keeps the sign of the dividend: -5.5 mod 2 = -1.5, not 0.5.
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
    // Odd and single-element lengths must leave the middle element in place.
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
        // EXPECT_FLOAT_EQ allows four units in the last place.
        EXPECT_FLOAT_EQ(cosines[i], std::cos(in[i]));
        EXPECT_FLOAT_EQ(logs[i], std::log10(in[i]));
    }
    float dest[2];
    const float base[] = {2.0f, 9.0f};
    // The destination comes first, then the exponent, then the base: 9 ^ 0.5 = 3, 2 ^ 3 = 8 and 9
    // ^ 0 = 1.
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
    // Each test gets a fresh state, released through biquad_destroyState by the deleter below.
    void SetUp() override { state.reset(SP::biquad_createState()); }
    struct Destroy
    {
        void operator()(BiquadState* s) const { SP::biquad_destroyState(s); }
    };
    std::unique_ptr<BiquadState, Destroy> state;
};

TEST_F(BiquadSection, IdentityCoefficientsPassTheInputThrough)
{
    // Coefficients are ordered a0, a1, a2, b1, b2, as in the reference recursion further down: y =
    // a0 x + a1 x1 + a2 x2 - b1 y1 - b2 y2. So a0 = 1 alone passes x through.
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

    // Chunks of 1, 3, around 64 and 512 are tried. Each split run needs its own state, and its
    // result must equal the single call exactly, in place.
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
    // The test treats the created state as an AccelerateBiquadState and sets its two-entry input
    // and output histories directly.
    auto* s = static_cast<AccelerateBiquadState*>(state.get());
    s->input[0] = 1e-20f;
    s->input[1] = std::numeric_limits<float>::quiet_NaN();
    s->output[0] = 1e16f;
    s->output[1] = 0.5f;
    // Tiny (1e-20), NaN, infinite and huge (1e16) history values are zeroed, while ordinary ones
    // such as 0.5 and -3 are kept.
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

// The blocked recursion against the filter worked out in double, whatever the
// call split, in place, and with a history that the direct recursion can
// carry on from: within 1e-5 of the signal's scale beyond the direct float
// recursion's own error. Low-passes down to 20 Hz (the LFO's 1 kHz at
// 192 kHz is like 250 Hz here); high-passes from 2.5 kHz (see biquadBlocked).
TEST_F(BiquadSection, BlockedRecursionFollowsTheExactFilter)
{
    struct Case
    {
        BiquadFilterType type;
        float frequency;
        float resonance;
    };
    const Case cases[] = {
        {BiquadFilterType::LowPass, 1000.0f, -3.0f}, {BiquadFilterType::LowPass, 500.0f, -3.0f},
        {BiquadFilterType::LowPass, 250.0f, -3.0f},  {BiquadFilterType::LowPass, 20.0f, 0.0f},
        {BiquadFilterType::LowPass, 15000.0f, 6.0f}, {BiquadFilterType::HighPass, 5000.0f, 3.0f},
        {BiquadFilterType::HighPass, 2500.0f, 0.0f},
    };
    // Three 4096-frame blocks and a 100-frame tail.
    constexpr size_t kLength = 3 * 4096 + 100;
    std::vector<float> in(kLength);
    unsigned seed = 7;
    for (size_t i = 0; i < kLength; ++i)
    {
        // A linear congruential generator with a fixed seed; its top 24 bits, scaled by 2^-23 and
        // shifted down by 1, give noise in [-1, 1).
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        // Noise plus a slow sine plus a 0.75 step between frames 5000 and 9000, so the filters see
        // both broadband input and a DC jump.
        in[i] = 0.5f * noise + std::sin(0.01f * static_cast<float>(i)) + (i >= 5000 && i < 9000 ? 0.75f : 0.0f);
    }

    for (const Case& c : cases)
    {
        BiquadCoefficients design;
        design.sampleRate = 48000.0f;
        design.calculateParams(c.frequency, c.resonance, 0.0f, c.type);
        // Designs the filter at 48 kHz and packs the coefficients in the order the biquad routines
        // take.
        const float coefficients[] = {design.a0, design.a1, design.a2, design.b1, design.b2};

        // The same recursion in double precision is the exact reference, and scale is its largest
        // magnitude.
        std::vector<double> exact(kLength);
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        double scale = 0.0;
        for (size_t i = 0; i < kLength; ++i)
        {
            const double x = in[i];
            exact[i] = coefficients[0] * x + coefficients[1] * x1 + coefficients[2] * x2 - coefficients[3] * y1
                       - coefficients[4] * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = exact[i];
            scale = std::max(scale, std::fabs(exact[i]));
        }
        const auto worstError = [&](const std::vector<float>& out) {
            double worst = 0.0;
            for (size_t i = 0; i < kLength; ++i)
                worst = std::max(worst, std::fabs(static_cast<double>(out[i]) - exact[i]));
            return worst;
        };
        std::unique_ptr<BiquadState, Destroy> directState(SP::biquad_createState());
        std::vector<float> direct(kLength);
        for (size_t at = 0; at < kLength; at += 4096)
        {
            const unsigned long n = std::min<unsigned long>(4096, kLength - at);
            SP::biquad(in.data() + at, coefficients, direct.data() + at, n, directState.get());
        }
        // Blocked results may be off by 1e-5 of the signal's scale, beyond twice the direct float
        // recursion's own worst error.
        const double tolerance = 1.0e-5 * scale + 2.0 * worstError(direct);

        for (const unsigned long chunk : {1ul, 15ul, 16ul, 17ul, 63ul, 512ul, 4096ul})
        {
            std::unique_ptr<BiquadState, Destroy> state(SP::biquad_createState());
            std::vector<float> out = in;
            // Chunk sizes around 16 and 64 place block edges at many offsets.
            for (size_t at = 0, call = 0; at < kLength; ++call)
            {
                const unsigned long n = std::min<unsigned long>(chunk, kLength - at);
                // Empty calls leave the history alone; every fifth call takes
                // the direct road on the same history.
                SP::biquadBlocked(out.data() + at, coefficients, out.data() + at, 0, state.get());
                if (call % 5 == 4)
                    SP::biquad(out.data() + at, coefficients, out.data() + at, n, state.get());
                else
                    SP::biquadBlocked(out.data() + at, coefficients, out.data() + at, n, state.get());
                at += n;
            }
            EXPECT_LE(worstError(out), tolerance)
                << "type " << static_cast<int>(c.type) << " at " << c.frequency << " Hz, chunk " << chunk;
        }

        // Apart from its input, once over the whole signal.
        std::unique_ptr<BiquadState, Destroy> state(SP::biquad_createState());
        std::vector<float> out(kLength);
        const std::vector<float> original = in;
        SP::biquadBlocked(in.data(), coefficients, out.data(), kLength, state.get());
        EXPECT_EQ(in, original);
        EXPECT_LE(worstError(out), tolerance) << "type " << static_cast<int>(c.type) << " at " << c.frequency << " Hz";
    }
}

// The blocked recursion keeps tables made from the feedback coefficients: a
// state that ran with other coefficients must give what a fresh state with
// the same history gives.
TEST_F(BiquadSection, BlockedTablesFollowACoefficientChange)
{
    const float first[] = {0.0039f, 0.0078f, 0.0039f, -1.8153f, 0.8310f};
    const float second[] = {0.0200f, 0.0401f, 0.0200f, -1.5610f, 0.6413f};
    std::vector<float> in(600);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(0.05f * static_cast<float>(i)) + (i % 50 < 3 ? 0.5f : 0.0f);

    std::unique_ptr<BiquadState, Destroy> used(SP::biquad_createState());
    std::vector<float> scratch(in.size());
    // Runs the used state with the first coefficients so that its tables are built for them.
    SP::biquadBlocked(in.data(), first, scratch.data(), in.size(), used.get());

    std::unique_ptr<BiquadState, Destroy> fresh(SP::biquad_createState());
    auto* u = static_cast<AccelerateBiquadState*>(used.get());
    auto* f = static_cast<AccelerateBiquadState*>(fresh.get());
    // Only the input and output histories are copied into the fresh state; its tables are not.
    std::copy(u->input, u->input + 2, f->input);
    std::copy(u->output, u->output + 2, f->output);

    // The coefficients switch to second, back to first and to second again. Each round, the used
    // state must match, bit for bit, a fresh state carrying the same history.
    for (const float* coefficients : {second, first, second})
    {
        std::vector<float> a(in.size()), b(in.size());
        SP::biquadBlocked(in.data(), coefficients, a.data(), in.size(), used.get());
        SP::biquadBlocked(in.data(), coefficients, b.data(), in.size(), fresh.get());
        EXPECT_EQ(bitsOf(a.data(), a.size()), bitsOf(b.data(), b.size()));
        // Both runs have moved the used state's history on, so the fresh state is rebuilt from it
        // for the next round.
        fresh.reset(SP::biquad_createState()); // tables made for nothing yet, same history
        f = static_cast<AccelerateBiquadState*>(fresh.get());
        std::copy(u->input, u->input + 2, f->input);
        std::copy(u->output, u->output + 2, f->output);
    }
}

// The constant-buffer check compares bit patterns in groups: a difference at
// any position, in the groups or the tail, and of any kind, must show.
TEST(ProcessBlockTest, ConstantBufferCheckSeesEveryPosition)
{
    // Lengths below, at and past 16, 32 and 64, so a difference falls both in full groups and in
    // tails.
    for (const unsigned long n : {1ul, 15ul, 16ul, 17ul, 33ul, 64ul, 70ul})
    {
        std::vector<float> v(n, 0.25f);
        EXPECT_TRUE(isConstantBuffer(v.data(), n));
        EXPECT_TRUE(isZeroSlot(ParameterSlot::fromBuffer(std::vector<float>(n, 0.0f).data()), n));
        // Position 0 is never changed; each later position in turn holds the odd value.
        for (unsigned long at = 1; at < n; ++at)
            for (const float other : {0.5f, kNaN, -0.0f})
            {
                // For -0 the other entries are +0, which compares equal to -0 by value, so only a
                // bit comparison can tell them apart.
                std::vector<float> w(n, other == -0.0f ? 0.0f : 0.25f);
                w[at] = other;
                EXPECT_FALSE(isConstantBuffer(w.data(), n)) << n << " at " << at << " value " << other;
            }
    }
    // A mark stands for the scan; without a mark the scan decides.
    std::vector<float> ramp = {0.0f, 1.0f, 2.0f};
    EXPECT_FALSE(isZeroSlot(ParameterSlot::fromBuffer(ramp.data()), 3));
    // A marked ramp passes both as constant and as a zero slot, though its later values are 1 and
    // 2; a null buffer never carries the mark.
    EXPECT_TRUE(isConstantSlotBuffer(ParameterSlot::fromBuffer(ramp.data(), true), 3));
    EXPECT_TRUE(isZeroSlot(ParameterSlot::fromBuffer(ramp.data(), true), 3));
    EXPECT_FALSE(ParameterSlot::fromBuffer(nullptr, true).bufferConstant);
}

TEST(ProcessBlockTest, IncrementForPeriodClampsShortPeriods)
{
    ProcessBlock block;
    block.init(2, 48000.0);
    const float periods[] = {1000.0f, 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()};
    float increments[4];
    // Periods are in milliseconds: increment = 1000 / (period * sampleRate), so 1000 ms gives 1 /
    // 48000. Zero, negative and NaN periods all get the shortest period, 0.01 ms.
    block.getIncrementFor(periods, increments, 4);
    EXPECT_FLOAT_EQ(increments[0], 1.0f / 48000.0f);
    const float shortest = 1000.0f / (0.01f * 48000.0f);
    EXPECT_FLOAT_EQ(increments[1], shortest);
    EXPECT_FLOAT_EQ(increments[2], shortest);
    EXPECT_FLOAT_EQ(increments[3], shortest);
    // The input periods must be left unchanged.
    EXPECT_EQ(periods[0], 1000.0f);
}
