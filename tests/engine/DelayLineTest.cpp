#include "DelayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace ZeloraDSP;

namespace
{
std::vector<float> noise(unsigned long n)
{
    std::vector<float> x(n);
    uint32_t s = 12345;
    for (auto& v : x)
    {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(s >> 8) / 16777216.0f * 2.0f - 1.0f;
    }
    return x;
}

// Cubic Lagrange through x[t-k-64] .. x[t-k-67] at fraction f (nodes -1, 0, 1, 2).
double expectedEcho(const std::vector<float>& x, long t, long k, double f)
{
    auto at = [&](long i) { return i >= 0 ? static_cast<double>(x[static_cast<size_t>(i)]) : 0.0; };
    const double y0 = at(t - k - 64), y1 = at(t - k - 65), y2 = at(t - k - 66), y3 = at(t - k - 67);
    return -f * (f - 1) * (f - 2) / 6 * y0 + (f + 1) * (f - 1) * (f - 2) / 2 * y1 - (f + 1) * f * (f - 2) / 2 * y2
           + (f + 1) * f * (f - 1) / 6 * y3;
}
} // namespace

TEST(DelayWrite, RingSizesFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        unsigned long length;
    };
    for (const Case c : {Case{44100.0, 92676}, Case{48000.0, 100864}, Case{1.0, 68}})
    {
        DelayWrite w;
        w.init(c.rate, 2100.0f);
        EXPECT_EQ(w.length(), c.length) << c.rate;
        EXPECT_EQ(w.writeIndex(), 4u);
    }
}

// The guard copies 0..3 must equal L..L+3 after every write, also after one
// that ends exactly at L + 3 (the last index of the ring).
TEST(DelayWrite, GuardSamplesStayCurrentAfterEveryWrite)
{
    DelayWrite w;
    w.init(44100.0, 2100.0f);
    const unsigned long L = w.length();
    const auto x = noise(4096 + 64);
    // Lands exactly on L + 3 after the first lap, then wraps in odd steps.
    const unsigned long firstLap = L;
    for (unsigned long done = 0; done < firstLap;)
    {
        const unsigned long n = std::min(4096UL, firstLap - done);
        w.write(x.data(), n);
        done += n;
    }
    ASSERT_EQ(w.writeIndex(), L + 4);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(w.data()[g], w.data()[L + g]) << g;
    for (unsigned long n : {1UL, 3UL, 37UL, 441UL, 4096UL})
        for (int rep = 0; rep < 60; ++rep)
        {
            w.write(x.data() + rep, n);
            for (int g = 0; g < 4; ++g)
                ASSERT_EQ(w.data()[g], w.data()[L + g]) << "write of " << n;
        }
}

// Every read of the line equals the cubic interpolation of the input at the
// clipped delay, over several laps of the ring and whatever the block length:
// at the longest delay too, where the reads meet the ring's wrap and guards.
TEST(DelayLine, EchoIsTheInterpolatedInputAtTheClippedDelay)
{
    struct Case
    {
        double rate;
        unsigned long block;
        float timeMs;
    };
    const Case cases[] = {
        {44100.0, 512, 4000.0f}, {44100.0, 441, 4000.0f}, {44100.0, 100, 4000.0f}, {44100.0, 37, 4000.0f},
        {48000.0, 512, 4000.0f}, {48000.0, 441, 4000.0f}, {48000.0, 100, 4000.0f}, {48000.0, 37, 4000.0f},
        {44100.0, 64, 2099.2f},  {48000.0, 37, 2096.4f}, // just below the longest, fractional
        {44100.0, 512, 1.0f},    {48000.0, 100, 3.3f},   // the shortest, and a fractional short one
        {44100.0, 1, 250.25f},
    };
    for (const auto& c : cases)
    {
        DelayLine line;
        line.init(1, c.rate);
        DelayWrite probe;
        probe.init(c.rate, 2100.0f);
        const long L = static_cast<long>(probe.length());
        const unsigned long total = static_cast<unsigned long>(L) * 2 + 5000;
        const auto x = noise(total);

        double d = std::clamp(static_cast<double>(c.timeMs * 0.001f * static_cast<float>(c.rate)), 64.0,
                              static_cast<double>(L - 67));
        const long k = static_cast<long>(d);
        const double f = d - static_cast<double>(k);

        std::vector<float> out(x);
        DelayLineParameters p{ParameterSlot::constant(c.timeMs), ParameterSlot::constant(0.0f), true, true};
        for (unsigned long done = 0; done < total; done += c.block)
            line.process(out.data() + done, std::min(c.block, total - done), 0, p);

        double worst = 0.0;
        for (long t = 0; t < static_cast<long>(total); ++t)
            worst = std::max(worst, std::fabs(out[static_cast<size_t>(t)] - expectedEcho(x, t, k, f)));
        EXPECT_LT(worst, 1e-5) << c.rate << " Hz, blocks of " << c.block << ", " << c.timeMs << " ms";
    }
}

TEST(DelayLine, FeedbackRepeatsAndDryPathAdds)
{
    DelayLine line;
    line.init(1, 44100.0);
    std::vector<float> x(1000, 0.0f);
    x[0] = 1.0f;
    // 1 ms is clipped to 64 samples and heard 65 samples later: echoes every 129.
    DelayLineParameters p{ParameterSlot::constant(1.0f), ParameterSlot::constant(0.5f), true, false};
    line.process(x.data(), 1000, 0, p);
    EXPECT_FLOAT_EQ(x[0], 1.0f);
    EXPECT_FLOAT_EQ(x[129], 1.0f);
    EXPECT_FLOAT_EQ(x[258], 0.5f);
    EXPECT_FLOAT_EQ(x[387], 0.25f);
    EXPECT_FLOAT_EQ(x[128] + x[130] + x[257] + x[259], 0.0f);

    line.clear();
    std::vector<float> silence(1000, 0.0f);
    line.process(silence.data(), 1000, 0, p);
    EXPECT_EQ(*std::max_element(silence.begin(), silence.end()), 0.0f);
}
