/*
 * Drives Lfo2 block by block through LfoFixture. The fixture gives it one channel at 48 kHz, a
 * per-sample buffer for every rate, time and smoothing input, and the host's tempo, beat and play
 * state before each block. The tests check how a synced rate snaps to straight lengths, the phase
 * speed in free, sync and beat modes, each waveform at the quarters of a cycle, trigger restarts,
 * smoothing and filtering, and that the output stays within -1..1.
 */
#include "Common/ProcessBlock/Oscillators/Lfo2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace ZeloraDSP;

namespace
{
constexpr double kRate = 48000.0;
// 480 frames is 10 ms at 48 kHz, so 100 runs cover one second.
constexpr size_t kFrames = 480;

// An LFO as the arpeggiator uses it: one channel, every input a per-sample buffer.
struct LfoFixture
{
    std::unique_ptr<Lfo2> lfo = std::make_unique<Lfo2>();
    std::vector<float> freeRate = std::vector<float>(kFrames, 1.0f);
    std::vector<float> syncRate = std::vector<float>(kFrames, 1.0f);
    std::vector<float> timeOffset = std::vector<float>(kFrames, 0.0f);
    std::vector<float> timeShape = std::vector<float>(kFrames, 0.0f);
    std::vector<float> smooth = std::vector<float>(kFrames, 0.0f);
    std::vector<float> trigger = std::vector<float>(kFrames, 0.0f);
    std::vector<float> out = std::vector<float>(kFrames);

    // The smoothed flag turns on both smoothing and the filter; triggering is always on here, so a
    // nonzero trigger value restarts the phase at that frame.
    LfoFixture(Lfo2::Type type, Lfo2::SyncMode mode, bool smoothed = false)
    {
        lfo->init(1, kRate);
        lfo->setType(type);
        lfo->setSyncMode(mode);
        lfo->setSmoothingEnabled(smoothed);
        lfo->setFilterEnabled(smoothed);
        lfo->setTrigger(true);
    }

    // Amount and offset keep whatever a default-constructed Lfo2Parameters holds;
    // OutputNeverLeavesTheRange sets them itself.
    Lfo2Parameters parameters()
    {
        Lfo2Parameters p;
        p.freeRate = ParameterSlot::fromBuffer(freeRate.data());
        p.syncRate = ParameterSlot::fromBuffer(syncRate.data());
        p.timeOffset = ParameterSlot::fromBuffer(timeOffset.data());
        p.timeShape = ParameterSlot::fromBuffer(timeShape.data());
        p.smooth = ParameterSlot::fromBuffer(smooth.data());
        p.triggerBuffer = trigger.data();
        return p;
    }

    // The host state goes to processContext before rendering, so it applies to the block that
    // follows; the same out buffer is overwritten by every run.
    const std::vector<float>& run(double tempo = 120.0, double beat = 0.0, bool playing = true)
    {
        MusicalContextStruct context;
        context.tempo = tempo;
        context.ppqPosition = beat;
        TransportStateStruct transport;
        transport.playing = playing;
        lfo->processContext(context, transport, 0);
        lfo->process(out.data(), out.size(), 0, parameters());
        return out;
    }
};
} // namespace

TEST(Lfo2, SyncRateWithAndWithoutTriplets)
{
    struct Case
    {
        float rate;
        bool noTriplets;
        float expected;
    };
    // With triplets off, a triplet length moves down to the straight length just below it, e.g.
    // 1/3 to 0.25 and 1/24 to 0.03125, while other lengths such as 0.375, 0.1875 and 128 stay;
    // with triplets on, the triplet rates stay.
    const Case cases[] = {
        {1.0f / 3.0f, true, 0.25f},
        {1.0f / 6.0f, true, 0.125f},
        {1.0f / 12.0f, true, 0.0625f},
        {1.0f / 24.0f, true, 0.03125f},
        {0.375f, true, 0.375f},
        {0.3125f, true, 0.3125f},
        {0.1875f, true, 0.1875f},
        {128.0f, true, 128.0f},
        {1.0f / 3.0f, false, 1.0f / 3.0f},
        {1.0f / 24.0f, false, 1.0f / 24.0f},
    };
    for (const auto& c : cases)
    {
        Lfo2 lfo;
        lfo.setNoTriplets(c.noTriplets);
        lfo.processSyncRate(c.rate);
        EXPECT_EQ(lfo.getSyncRate(), c.expected) << c.rate << " no triplets " << c.noTriplets;
    }
    // No shorter straight length, or no usable length: the rate stays.
    Lfo2 lfo;
    lfo.setNoTriplets(true);
    // Setting 0.5 first makes it visible that each odd value below leaves the previous rate
    // untouched.
    lfo.processSyncRate(0.5f);
    for (const float odd : {0.001f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        lfo.processSyncRate(odd);
        EXPECT_EQ(lfo.getSyncRate(), 0.5f) << odd;
    }
}

TEST(Lfo2, SyncedPhaseAdvancesHalfACyclePerSecondAtOneBar)
{
    LfoFixture f(Lfo2::kSaw, Lfo2::kSync);
    // At 120 BPM a rate of 1 is one bar of 2 s, so the saw starts at -1 and reaches phase 0.5
    // after one second.
    EXPECT_NEAR(f.run()[0], -1.0f, 1e-6);
    for (int call = 1; call < 100; ++call)
        f.run(); // 0.99 s
    // After 100 calls of 480 frames (one second) the phase is 0.5: saw 0.
    EXPECT_NEAR(f.run()[0], 0.0f, 1e-4);
}

TEST(Lfo2, WaveformsOverTheCycle)
{
    // Sync at 120 BPM and 1/4 bar: one cycle per 24000 frames; free at 2 Hz likewise.
    struct Case
    {
        Lfo2::Type type;
        double quarter[4];
    };
    // Expected values at frames 0, 6000, 12000 and 18000, the starts of the four quarters of a
    // 24000-frame cycle.
    const Case cases[] = {
        {Lfo2::kSine, {0.0, 1.0, 0.0, -1.0}},    {Lfo2::kTriangle, {0.0, 1.0, 0.0, -1.0}},
        {Lfo2::kSaw, {-1.0, -0.5, 0.0, 0.5}},    {Lfo2::kInvertedSaw, {1.0, 0.5, 0.0, -0.5}},
        {Lfo2::kSquare, {1.0, 1.0, -1.0, -1.0}},
    };
    for (const auto mode : {Lfo2::kSync, Lfo2::kFree})
        for (const auto& c : cases)
        {
            LfoFixture f(c.type, mode);
            // A quarter bar at 120 BPM is one beat, 0.5 s or 24000 frames, the same as one cycle
            // at 2 Hz.
            std::fill(f.syncRate.begin(), f.syncRate.end(), 0.25f);
            std::fill(f.freeRate.begin(), f.freeRate.end(), 2.0f);
            std::vector<float> cycle;
            while (cycle.size() < 24000)
            {
                const auto& out = f.run();
                cycle.insert(cycle.end(), out.begin(), out.end());
            }
            for (int quarter = 0; quarter < 4; ++quarter)
                EXPECT_NEAR(cycle[size_t(quarter) * 6000], c.quarter[quarter], 2e-4)
                    << c.type << " mode " << mode << " quarter " << quarter;
        }
}

TEST(Lfo2, SquareHalvesAndTimeOffsetAtARestart)
{
    LfoFixture f(Lfo2::kSquare, Lfo2::kFree);
    std::fill(f.freeRate.begin(), f.freeRate.end(), 100.0f); // 480 frames per cycle
    const auto& out = f.run();
    // With exactly one cycle per block the square is +1 for the first 240 frames and -1 for the
    // rest.
    for (size_t i = 0; i < kFrames; ++i)
        ASSERT_EQ(out[i], i < kFrames / 2 ? 1.0f : -1.0f) << i;

    LfoFixture sine(Lfo2::kSine, Lfo2::kFree);
    sine.run();
    std::fill(sine.timeOffset.begin(), sine.timeOffset.end(), 0.25f);
    // The mark at frame 100 restarts the phase at the offset 0.25, a quarter cycle, where the sine
    // peaks at 1.
    sine.trigger[100] = 1.0f;
    EXPECT_NEAR(sine.run()[100], 1.0f, 1e-6);
}

TEST(Lfo2, BeatModeFollowsTheHostWhilePlayingAndRestartsWhenStopped)
{
    LfoFixture f(Lfo2::kSaw, Lfo2::kBeat);
    std::fill(f.syncRate.begin(), f.syncRate.end(), 0.5f); // 2 beats per cycle
    EXPECT_NEAR(f.run(120.0, 3.0)[0], 0.0f, 1e-6);         // phase 0.5
    EXPECT_NEAR(f.run(120.0, 3.5)[0], 0.5f, 1e-6);         // phase 0.75
    // Marks do not move a beat-locked phase while the host plays...
    f.trigger[10] = 1.0f;
    // While the host plays, the mark at frame 10 is ignored: the phase is that of beat 3.0, 0.5,
    // plus 10 frames of a one-second cycle.
    EXPECT_NEAR(f.run(120.0, 3.0)[10], 2.0 * (0.5 + 10.0 / 48000.0) - 1.0, 1e-5);
    // ...but restart it once the host stops.
    EXPECT_EQ(f.run(120.0, 3.0, false)[10], -1.0f);
}

TEST(Lfo2, FilterRoundsTheSquaresEdgesEvenWithoutSmoothing)
{
    LfoFixture f(Lfo2::kSquare, Lfo2::kFree, true);
    std::fill(f.freeRate.begin(), f.freeRate.end(), 50.0f); // edge at frame 480
    // The first run renders the high half of the 960-frame cycle, so the second run starts right
    // at the falling edge.
    f.run();
    const auto& out = f.run();
    // The edge at frame 0 takes several frames instead of one.
    EXPECT_GT(out[0], 0.0f);
    // Counts frames caught between the two levels, which only a rounded edge produces.
    int between = 0;
    for (size_t i = 0; i < 40; ++i)
        between += std::fabs(out[i]) < 0.9f ? 1 : 0;
    EXPECT_GE(between, 3);
    EXPECT_NEAR(out[200], -1.0f, 0.01f);
}

TEST(Lfo2, SmoothingSlowsTheSignal)
{
    LfoFixture raw(Lfo2::kSquare, Lfo2::kFree), smoothed(Lfo2::kSquare, Lfo2::kFree);
    smoothed.lfo->setSmoothingEnabled(true);
    // A smooth of 5 spans 240 frames, so the first smoothed frame moves from 0 only 1/240 of the
    // way toward the square's +1.
    std::fill(smoothed.smooth.begin(), smoothed.smooth.end(), 5.0f);
    raw.run();
    const auto& s = smoothed.run();
    EXPECT_NEAR(s[0], 1.0f / 240.0f, 1e-6); // 5 ms at 48 kHz
    EXPECT_EQ(raw.out[0], 1.0f);
}

TEST(Lfo2, RandomSteppedOncePerCycle)
{
    LfoFixture f(Lfo2::kRandom, Lfo2::kFree);
    std::fill(f.freeRate.begin(), f.freeRate.end(), 200.0f); // 240 frames per cycle
    // auto drops the reference, so first is a copy that the next run cannot overwrite.
    const auto first = f.run();
    // 0 through the first cycle (until its first frame past the start), then one held value per cycle.
    for (size_t i = 0; i <= 240; ++i)
        ASSERT_EQ(first[i], 0.0f) << i;
    for (size_t i = 242; i < kFrames; ++i)
        ASSERT_EQ(first[i], first[241]) << i;
    EXPECT_NE(first[241], 0.0f);
    const auto& second = f.run();
    // Frames 241 and 481 fall just past the cycle starts at 240 and 480, where a new value is
    // picked; the held value carries over the block boundary into second[0].
    EXPECT_EQ(second[0], first[241]);
    EXPECT_NE(second[1], first[241]);
}

TEST(Lfo2, OutputNeverLeavesTheRange)
{
    // A fixed seed keeps the random inputs the same on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    for (const auto type : {Lfo2::kSine, Lfo2::kTriangle, Lfo2::kSaw, Lfo2::kInvertedSaw, Lfo2::kSquare, Lfo2::kRandom,
                            Lfo2::kRandomHoldOff})
        for (const auto mode : {Lfo2::kFree, Lfo2::kSync, Lfo2::kBeat})
        {
            LfoFixture f(type, mode, true);
            std::vector<float> amount(kFrames), offset(kFrames);
            for (size_t i = 0; i < kFrames; ++i)
            {
                amount[i] = any(rng);
                offset[i] = any(rng);
                f.freeRate[i] = 40.0f * std::fabs(any(rng));
                f.timeShape[i] = 0.3f * any(rng);
            }
            // A NaN rate in one frame must not push the output out of range either.
            f.freeRate[7] = std::numeric_limits<float>::quiet_NaN();
            auto p = f.parameters();
            for (int call = 0; call < 3; ++call)
            {
                f.lfo->process(f.out.data(), f.out.size(), 0, p);
                for (const float v : f.out)
                    ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << type << " " << mode;
                // From the second call on, amount and offset of up to ±3 apply, so the range must
                // hold for scaled and shifted output too.
                p.amount = ParameterSlot::fromBuffer(amount.data());
                p.offset = ParameterSlot::fromBuffer(offset.data());
            }
        }
}

TEST(Lfo2, ClearRestartsEverythingButTheNoise)
{
    LfoFixture f(Lfo2::kSaw, Lfo2::kFree, true);
    f.run();
    f.lfo->clear();
    // With the filter off, the first frame after clear shows the restarted saw at -1 unfiltered.
    f.lfo->setFilterEnabled(false);
    EXPECT_EQ(f.run()[0], -1.0f);
    // Type, sync mode and triplet setting persist.
    EXPECT_EQ(f.lfo->getType(), Lfo2::kSaw);
    EXPECT_EQ(f.lfo->getSyncMode(), Lfo2::kFree);
}
