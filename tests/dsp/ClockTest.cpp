#include "Common/ProcessBlock/Sync/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using ZeloraDSP::Clock;
using ZeloraDSP::MusicalContextStruct;
using ZeloraDSP::TransportStateStruct;

namespace
{
// Plays a clock like a host: one block after another, each block's musical
// position computed from the host's sample count (not accumulated), and
// returns the absolute sample index of every pulse.
struct HostRun
{
    double sampleRate = 44100.0;
    double tempo = 120.0;
    double startBeat = 0.0;
    bool playing = true;
    unsigned long blockSize = 512;
    long long totalSamples = 44100;
};

std::vector<long long> runHost(Clock& clock, const HostRun& run)
{
    std::vector<float> buffer(4096);
    std::vector<long long> pulses;
    for (long long done = 0; done < run.totalSamples;)
    {
        const auto frames = static_cast<unsigned long>(std::min<long long>(static_cast<long long>(run.blockSize),
                                                                           run.totalSamples - done));
        MusicalContextStruct context;
        context.tempo = run.tempo;
        context.ppqPosition = run.startBeat + static_cast<double>(done) * run.tempo / 60.0 / run.sampleRate;
        TransportStateStruct transport;
        transport.playing = run.playing;
        clock.updateContext(context, transport);
        clock.process(buffer.data(), frames, 0, nullptr);
        for (unsigned long i = 0; i < frames; ++i)
            if (buffer[i] > 0.0f)
                pulses.push_back(done + static_cast<long long>(i));
        done += frames;
    }
    return pulses;
}

Clock makeClock(double sampleRate, double stepsPerBeat)
{
    Clock clock;
    clock.init(1, sampleRate);
    clock.stepsPerBeat = stepsPerBeat;
    return clock;
}

// Exact sample of a grid position: the sample whose span holds it. `onEdge`
// tells that the position falls exactly on a sample boundary, where either
// neighbouring sample is accepted.
long long exactSample(long double beatsFromStart, long double samplesPerBeat, bool* onEdge)
{
    const long double samples = beatsFromStart * samplesPerBeat;
    const long double whole = std::floor(samples + 1.0e-9L);
    *onEdge = std::fabs(samples - std::nearbyint(samples)) < 1.0e-9L;
    return static_cast<long long>(whole);
}

struct Expected
{
    std::vector<long long> samples;
    std::vector<bool> edges;
};

// Grid positions `first + k * step` (plus the swing on odd k), in beats
// from the start of the run, as samples shifted by `base`.
void addGrid(Expected& expected, const HostRun& run, long double first, long double step, long double swing = 0.0L,
             long long base = 0)
{
    const long double samplesPerBeat = 60.0L * run.sampleRate / run.tempo;
    for (int k = 0;; ++k)
    {
        long double beat = first + k * step;
        if ((k & 1) != 0)
            beat += swing * step;
        bool onEdge = false;
        const long long sample = exactSample(beat, samplesPerBeat, &onEdge);
        if (sample >= run.totalSamples)
            break;
        expected.samples.push_back(base + sample);
        expected.edges.push_back(onEdge);
    }
}

void expectPulses(const std::vector<long long>& pulses, const Expected& expected)
{
    ASSERT_EQ(pulses.size(), expected.samples.size());
    for (size_t k = 0; k < pulses.size(); ++k)
    {
        if (expected.edges[k])
            EXPECT_NEAR(pulses[k], expected.samples[k], 1) << "pulse " << k;
        else
            EXPECT_EQ(pulses[k], expected.samples[k]) << "pulse " << k;
    }
}

void expectGrid(const std::vector<long long>& pulses, const HostRun& run, long double first, long double step,
                long double swing = 0.0L)
{
    Expected expected;
    addGrid(expected, run, first, step, swing);
    expectPulses(pulses, expected);
}
} // namespace

TEST(ClockSynced, SixteenthsAt120BpmLandOnTheGrid)
{
    for (unsigned long blockSize : {1ul, 63ul, 64ul, 65ul, 512ul, 4096ul})
    {
        SCOPED_TRACE("block " + std::to_string(blockSize));
        Clock clock = makeClock(44100.0, 4.0);
        HostRun run;
        run.blockSize = blockSize;
        run.totalSamples = 27563;
        const auto pulses = runHost(clock, run);
        ASSERT_EQ(pulses.size(), 6u);
        EXPECT_EQ(pulses[0], 0);
        EXPECT_EQ(pulses[1], 5512);
        EXPECT_NEAR(pulses[2], 11024.5, 0.5);
        EXPECT_EQ(pulses[3], 16537);
        EXPECT_NEAR(pulses[4], 22049.5, 0.5);
        EXPECT_EQ(pulses[5], 27562);
    }
}

struct GridCase
{
    double sampleRate;
    unsigned long blockSize;
};

class ClockGridTest : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(ClockGridTest, EveryBlockSizeAndRateGivesTheSameGrid)
{
    const GridCase c = GetParam();
    for (double stepsPerBeat : {4.0, 3.0, 64.0, 128.0})
    {
        SCOPED_TRACE("steps per beat " + std::to_string(stepsPerBeat));
        Clock clock = makeClock(c.sampleRate, stepsPerBeat);
        HostRun run;
        run.sampleRate = c.sampleRate;
        run.blockSize = c.blockSize;
        run.tempo = 133.0;
        run.totalSamples = static_cast<long long>(c.sampleRate * 1.5);
        expectGrid(runHost(clock, run), run, 0.0L, 1.0L / stepsPerBeat);
    }
}

INSTANTIATE_TEST_SUITE_P(BlocksAndRates, ClockGridTest,
                         ::testing::Values(GridCase{44100.0, 1}, GridCase{44100.0, 63}, GridCase{44100.0, 64},
                                           GridCase{44100.0, 65}, GridCase{44100.0, 512}, GridCase{44100.0, 4096},
                                           GridCase{48000.0, 63}, GridCase{48000.0, 4096}, GridCase{96000.0, 65},
                                           GridCase{96000.0, 512}, GridCase{192000.0, 1}, GridCase{192000.0, 4096}));

TEST(ClockSynced, FineRatesGiveExactlyThatManyPulsesPerBeat)
{
    // 1/64 with multiplier 0.25 and 1/64 with 0.125, as the arpeggiator asks.
    for (double stepsPerBeat : {0.25 / (0.015625 * 0.25), 0.25 / (0.015625 * 0.125), 96.0, 48.0})
    {
        SCOPED_TRACE(stepsPerBeat);
        Clock clock = makeClock(48000.0, stepsPerBeat);
        HostRun run;
        run.sampleRate = 48000.0;
        run.startBeat = 7.0;
        run.totalSamples = 24000 * 4; // four beats at 120 BPM
        const auto pulses = runHost(clock, run);
        EXPECT_EQ(pulses.size(), static_cast<size_t>(4 * stepsPerBeat));
    }
}

TEST(ClockSynced, RatesFromSinglePrecisionTablesStayOnTheBeat)
{
    // 1/12 bar read as a float: 0.25 / 0.083333336 is a hair below 3.
    const float rate = 1.0f / 12.0f;
    Clock clock = makeClock(44100.0, 0.25 / static_cast<double>(rate));
    HostRun run;
    run.startBeat = 10000.0;
    run.totalSamples = 22050 * 2;
    expectGrid(runHost(clock, run), run, 0.0L, 1.0L / 3.0L);
}

TEST(ClockSynced, TickOffsetShiftsTheGridByWholeTicks)
{
    struct Case
    {
        int64_t offset;
        long double first; // first grid position at or after beat 0
    };
    for (const Case c : {Case{-1, 0.25L - 1.0L / 96.0L}, Case{1, 1.0L / 96.0L}, Case{0, 0.0L}})
    {
        SCOPED_TRACE(c.offset);
        for (unsigned long blockSize : {1ul, 64ul, 4096ul})
        {
            Clock clock = makeClock(44100.0, 4.0);
            clock.tickOffset = c.offset;
            HostRun run;
            run.blockSize = blockSize;
            run.totalSamples = 44100;
            expectGrid(runHost(clock, run), run, c.first, 0.25L);
        }
    }
}

TEST(ClockSynced, OneBarResetGridPulsesOneTickBeforeEveryBar)
{
    Clock clock = makeClock(44100.0, 0.25 / 1.0);
    clock.tickOffset = -1;
    HostRun run;
    run.startBeat = 0.5;
    run.totalSamples = 22050 * 9;
    // Bars at beats 4 and 8, i.e. 3.5 and 7.5 beats after the start.
    expectGrid(runHost(clock, run), run, 3.5L - 1.0L / 96.0L, 4.0L);
}

TEST(ClockSynced, ShiftedGridIsSilentBeforeTheSongStart)
{
    // A grid shifted by part of a step has no steps before beat 0; an
    // unshifted one (or one shifted by whole steps) plays them.
    const long double tick = 1.0L / 96.0L;
    struct Case
    {
        const char* name;
        double stepsPerBeat;
        int64_t offset;
        double startBeat;
        long double first; // first pulse, in beats after the start
        long double step;
    };
    const Case cases[] = {
        {"one-bar resets from two bars of pre-roll", 0.25, -1, -8.0, 12.0L - tick, 4.0L},
        {"sixteenths one tick early from a beat of pre-roll", 4.0, -1, -1.0, 1.25L - tick, 0.25L},
        {"sixteenths one tick late", 4.0, 1, -1.0, 1.0L + tick, 0.25L},
        {"sixteenths shifted by a whole step", 4.0, 24, -1.0, 0.0L, 0.25L},
        {"unshifted sixteenths", 4.0, 0, -1.0, 0.0L, 0.25L},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clock clock = makeClock(44100.0, c.stepsPerBeat);
        clock.tickOffset = c.offset;
        HostRun run;
        run.startBeat = c.startBeat;
        run.blockSize = 512;
        run.totalSamples = static_cast<long long>(22050 * (c.first + c.step + 0.5L));
        expectGrid(runHost(clock, run), run, c.first, c.step);
    }
}

TEST(ClockSynced, StoppedTransportGivesNoPulses)
{
    Clock clock = makeClock(44100.0, 4.0);
    HostRun run;
    run.playing = false;
    EXPECT_TRUE(runHost(clock, run).empty());
}

TEST(ClockSynced, ZeroNegativeOrNonFiniteRatesGiveNoPulses)
{
    for (double stepsPerBeat : {0.0, -4.0, std::nan(""), static_cast<double>(INFINITY), 1.0e9})
    {
        SCOPED_TRACE(stepsPerBeat);
        Clock clock = makeClock(44100.0, stepsPerBeat);
        HostRun run;
        EXPECT_TRUE(runHost(clock, run).empty());
    }
}

TEST(ClockSynced, BadTempoGivesNoPulses)
{
    for (double tempo : {0.0, -120.0, std::nan("")})
    {
        Clock clock = makeClock(44100.0, 4.0);
        HostRun run;
        run.tempo = tempo;
        run.startBeat = 0.0;
        EXPECT_TRUE(runHost(clock, run).empty());
    }
}

TEST(ClockSynced, SwingDelaysOddStepsEqually)
{
    // A swung step lands 2756 samples after its straight place whatever the
    // song position.
    for (double startBeat : {0.0, 1000.0, 1500.0, 123456.0})
    {
        SCOPED_TRACE(startBeat);
        Clock clock = makeClock(44100.0, 4.0);
        clock.swing = 0.5;
        HostRun run;
        run.startBeat = startBeat;
        run.blockSize = 333;
        run.totalSamples = 44100;
        const auto pulses = runHost(clock, run);
        ASSERT_EQ(pulses.size(), 8u);
        for (size_t k = 0; k < pulses.size(); ++k)
        {
            const long long straight = static_cast<long long>(std::floor(static_cast<double>(k) * 5512.5));
            EXPECT_EQ(pulses[k] - straight, k % 2 == 1 ? 2756 : 0) << "step " << k;
        }
    }
}

TEST(ClockSynced, SwingAcrossRatesAndBlockSizes)
{
    for (unsigned long blockSize : {1ul, 65ul, 4096ul})
        for (double swing : {0.2, 0.5})
        {
            Clock clock = makeClock(96000.0, 4.0);
            clock.swing = swing;
            HostRun run;
            run.sampleRate = 96000.0;
            run.blockSize = blockSize;
            run.totalSamples = 96000;
            expectGrid(runHost(clock, run), run, 0.0L, 0.25L, swing);
        }
}

TEST(ClockSynced, StartingMidStepWaitsForTheNextStep)
{
    // A start less than one tick (1/96 beat) after a step plays that step on
    // the first sample; later in the step the clock waits for the next one.
    struct Case
    {
        double startBeat;
        bool firesAtOnce;
        long double next; // the next grid step, in beats after the start
    };
    for (const Case c : {Case{0.1, false, 0.15L}, Case{0.5, true, 0.25L}, Case{0.25 + 1.0e-12, true, 0.25L},
                         Case{-0.3, false, 0.05L}, Case{0.005, true, 0.245L}, Case{0.0104, true, 0.2396L},
                         Case{0.0105, false, 0.2395L}, Case{7.76, true, 0.24L}})
    {
        SCOPED_TRACE(c.startBeat);
        for (unsigned long blockSize : {1ul, 512ul})
        {
            Clock clock = makeClock(44100.0, 4.0);
            HostRun run;
            run.startBeat = c.startBeat;
            run.blockSize = blockSize;
            run.totalSamples = 22050;
            Expected expected;
            if (c.firesAtOnce)
            {
                expected.samples.push_back(0);
                expected.edges.push_back(false);
            }
            addGrid(expected, run, c.next, 0.25L);
            expectPulses(runHost(clock, run), expected);
        }
    }
}

TEST(ClockSynced, StartJustAfterAStepPlaysItOnTheFirstSample)
{
    // 120 BPM, 44.1 kHz, sixteenths, transport started at beat 0.005: the
    // downbeat sounds at once and the next step on its own place.
    Clock clock = makeClock(44100.0, 4.0);
    HostRun run;
    run.startBeat = 0.005;
    run.totalSamples = 10000;
    EXPECT_EQ(runHost(clock, run), (std::vector<long long>{0, 5402}));
}

TEST(ClockSynced, SwingFollowsTheStepNumberOfTheUnshiftedGrid)
{
    // With a tick offset the step armed on tick 23 is step 0 (tick / 24),
    // so the steps armed on ticks 47 and 95 are the swung ones. Steps before
    // beat 0 have negative numbers and are never swung.
    const long double tick = 1.0L / 96.0L;
    struct Case
    {
        int64_t offset;
        double startBeat;
        std::vector<long double> steps; // grid places in beats after the start
    };
    const std::vector<Case> cases = {
        {-1, 0.0, {0.25L - tick, 0.625L - tick, 0.75L - tick, 1.125L - tick}},
        {1, 0.0, {tick, 0.375L + tick, 0.5L + tick, 0.875L + tick}},
        {0, -1.0, {0.0L, 0.25L, 0.5L, 0.75L, 1.0L, 1.375L}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        Clock clock = makeClock(44100.0, 4.0);
        clock.tickOffset = c.offset;
        clock.swing = 0.5;
        HostRun run;
        run.startBeat = c.startBeat;
        run.blockSize = 256;
        run.totalSamples = static_cast<long long>(22050 * (c.steps.back() + 0.1L));
        Expected expected;
        for (long double beat : c.steps)
        {
            bool onEdge = false;
            expected.samples.push_back(exactSample(beat, 22050.0L, &onEdge));
            expected.edges.push_back(onEdge);
        }
        expectPulses(runHost(clock, run), expected);
    }
}

TEST(ClockSynced, SubBlocksGiveTheSamePulsesAsWholeBlocks)
{
    // The owner passes each sub-block's offset with the host block's context.
    Clock whole = makeClock(44100.0, 4.0);
    HostRun run;
    run.startBeat = 2.91;
    const auto reference = runHost(whole, run);

    Clock split = makeClock(44100.0, 4.0);
    std::vector<float> buffer(4096);
    std::vector<long long> pulses;
    const unsigned long cuts[] = {0, 1, 100, 101, 400, 512};
    for (long long done = 0; done < run.totalSamples; done += 512)
    {
        MusicalContextStruct context;
        context.ppqPosition = run.startBeat + static_cast<double>(done) * 2.0 / 44100.0;
        TransportStateStruct transport;
        transport.playing = true;
        for (size_t c = 0; c + 1 < std::size(cuts); ++c)
        {
            const unsigned long offset = cuts[c];
            const unsigned long frames = std::min<long long>(cuts[c + 1] - offset, run.totalSamples - done - offset);
            if (static_cast<long long>(offset) >= run.totalSamples - done)
                break;
            split.updateContext(context, transport);
            split.process(buffer.data(), frames, offset, nullptr);
            for (unsigned long i = 0; i < frames; ++i)
                if (buffer[i] > 0.0f)
                    pulses.push_back(done + static_cast<long long>(offset + i));
        }
    }
    EXPECT_EQ(pulses, reference);
}

namespace
{
// A host run of named segments: each plays `samples` from `startBeat`.
struct Segment
{
    double startBeat;
    long long samples;
};

std::vector<long long> runSegments(Clock& clock, const std::vector<Segment>& segments, unsigned long blockSize,
                                   double sampleRate = 44100.0, double tempo = 120.0)
{
    std::vector<long long> pulses;
    long long base = 0;
    for (const Segment& s : segments)
    {
        HostRun run;
        run.sampleRate = sampleRate;
        run.tempo = tempo;
        run.startBeat = s.startBeat;
        run.blockSize = blockSize;
        run.totalSamples = s.samples;
        for (long long p : runHost(clock, run))
            pulses.push_back(base + p);
        base += s.samples;
    }
    return pulses;
}
} // namespace

TEST(ClockSynced, LoopWrapAndSeekLandOnTheNewGrid)
{
    // Each segment is played from its start beat; `first` is its first grid
    // step in beats after that start (sixteenths at 120 BPM).
    struct Part
    {
        Segment segment;
        long double first;
    };
    struct Case
    {
        const char* name;
        std::vector<Part> parts;
    };
    const std::vector<Case> cases = {
        // Loop 3..4 wrapping to 0: the wrap plays beat 0 at once, beat 4 never.
        {"loop wrap", {{{3.0, 22050}, 0.0L}, {{0.0, 11000}, 0.0L}}},
        // Loop end just past a step: that step plays before the wrap and the
        // loop start right after it, neither twice.
        {"loop past a step", {{{3.5, 11026}, 0.0L}, {{0.0, 11000}, 0.0L}}},
        // Seek into the middle of a step: nothing until the next grid step.
        {"seek forward mid-step", {{{0.0, 5000}, 0.0L}, {{10.125, 22000}, 0.125L}}},
        // Seek exactly onto a step plays it on the first sample.
        {"seek onto a step", {{{0.0, 5000}, 0.0L}, {{20.0, 6000}, 0.0L}}},
        // Seek back onto a step that has just played: it plays again.
        {"seek back", {{{1.0, 6000}, 0.0L}, {{1.0, 6000}, 0.0L}}},
        // Loop wrap to a position between steps.
        {"loop to mid-step", {{{7.0, 22000}, 0.0L}, {{4.1, 11000}, 0.15L}}},
    };
    for (const Case& c : cases)
        for (unsigned long blockSize : {1ul, 64ul, 512ul, 4096ul})
        {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(blockSize));
            Clock clock = makeClock(44100.0, 4.0);
            std::vector<Segment> segments;
            Expected expected;
            long long base = 0;
            for (const Part& p : c.parts)
            {
                segments.push_back(p.segment);
                HostRun run;
                run.totalSamples = p.segment.samples;
                addGrid(expected, run, p.first, 0.25L, 0.0L, base);
                base += p.segment.samples;
            }
            expectPulses(runSegments(clock, segments, blockSize), expected);
        }
}

TEST(ClockSynced, HostJitterNeitherDoublesNorDropsASteps)
{
    // Block starts a few samples off the running position (tempo ramps,
    // rounding hosts): every step plays exactly once.
    Clock clock = makeClock(44100.0, 4.0);
    std::vector<float> buffer(512);
    int pulses = 0;
    const double beatsPerSample = 2.0 / 44100.0;
    for (int block = 0; block < 400; ++block)
    {
        const int jitter = (block % 3 == 1) ? 3 : (block % 3 == 2 ? -3 : 0);
        MusicalContextStruct context;
        context.ppqPosition = (block * 512.0 + jitter) * beatsPerSample;
        TransportStateStruct transport;
        transport.playing = true;
        clock.updateContext(context, transport);
        clock.process(buffer.data(), 512, 0, nullptr);
        for (float v : buffer)
            pulses += v > 0.0f ? 1 : 0;
    }
    // 400 blocks of 512 samples hold 204800 samples: steps 0 .. 37.
    EXPECT_EQ(pulses, 38);
}

TEST(ClockSynced, RateChangeContinuesOnTheNewGrid)
{
    Clock clock = makeClock(44100.0, 4.0);
    std::vector<float> buffer(4096);
    std::vector<long long> pulses;
    for (long long done = 0; done < 44100; done += 441)
    {
        clock.stepsPerBeat = done < 22050 ? 4.0 : 8.0;
        MusicalContextStruct context;
        context.ppqPosition = static_cast<double>(done) * 2.0 / 44100.0;
        TransportStateStruct transport;
        transport.playing = true;
        clock.updateContext(context, transport);
        clock.process(buffer.data(), 441, 0, nullptr);
        for (int i = 0; i < 441; ++i)
            if (buffer[i] > 0.0f)
                pulses.push_back(done + i);
    }
    // Beat 1 (sample 22050) is a step of both grids and plays once.
    Expected expected;
    HostRun half;
    half.totalSamples = 22050;
    addGrid(expected, half, 0.0L, 0.25L);
    addGrid(expected, half, 0.0L, 0.125L, 0.0L, 22050);
    expectPulses(pulses, expected);
}

TEST(ClockSynced, StopDropsAPendingStepAndStartFindsTheGridAgain)
{
    Clock clock = makeClock(44100.0, 4.0);
    clock.swing = 0.5;
    // Play up to just after the straight place of the swung step 1 (which
    // would sound at 8268), stop, then start again at beat 2.
    const auto pulses = runSegments(clock, {{0.0, 6000}}, 512);
    EXPECT_EQ(pulses, (std::vector<long long>{0}));

    HostRun stopped;
    stopped.playing = false;
    stopped.startBeat = 6000.0 * 2.0 / 44100.0;
    stopped.totalSamples = 5000;
    EXPECT_TRUE(runHost(clock, stopped).empty());

    EXPECT_EQ(runSegments(clock, {{2.0, 6000}}, 512), (std::vector<long long>{0}));
}

TEST(ClockSynced, TempoChangeFollowsTheHostPosition)
{
    Clock clock = makeClock(48000.0, 4.0);
    // 120 BPM for one beat, then 90 BPM: steps every 8000 samples after it.
    auto pulses = runSegments(clock, {{0.0, 24000}}, 256, 48000.0, 120.0);
    for (long long p : runSegments(clock, {{1.0, 24100}}, 256, 48000.0, 90.0))
        pulses.push_back(24000 + p);
    Expected expected;
    HostRun fast, slow;
    fast.sampleRate = slow.sampleRate = 48000.0;
    slow.tempo = 90.0;
    fast.totalSamples = 24000;
    slow.totalSamples = 24100;
    addGrid(expected, fast, 0.0L, 0.25L);
    addGrid(expected, slow, 0.0L, 0.25L, 0.0L, 24000);
    expectPulses(pulses, expected);
}

TEST(ClockFree, SwungStepsAlternateLongThenShort)
{
    for (unsigned long blockSize : {1ul, 63ul, 4096ul})
    {
        Clock clock = makeClock(48000.0, 4.0);
        clock.synced = false;
        clock.stepPeriod = 250.0f;
        clock.swing = 0.2;
        HostRun run;
        run.sampleRate = 48000.0;
        run.blockSize = blockSize;
        run.playing = false; // the transport does not matter
        run.totalSamples = 48000 * 2;
        const auto pulses = runHost(clock, run);
        ASSERT_EQ(pulses.size(), 8u);
        EXPECT_EQ(pulses[0], 0);
        for (size_t k = 1; k < pulses.size(); ++k)
            EXPECT_EQ(pulses[k] - pulses[k - 1], k % 2 == 1 ? 14400 : 9600) << "step " << k;
    }
}

TEST(ClockFree, FractionalPeriodsKeepTime)
{
    // 125 ms at 44.1 kHz is 5512.5 samples: steps of 5512 and 5513, no drift.
    Clock clock = makeClock(44100.0, 4.0);
    clock.synced = false;
    clock.stepPeriod = 125.0f;
    HostRun run;
    run.totalSamples = 44100 * 60;
    run.blockSize = 4096;
    const auto pulses = runHost(clock, run);
    ASSERT_EQ(pulses.size(), 480u);
    for (size_t k = 0; k < pulses.size(); ++k)
        EXPECT_EQ(pulses[k], static_cast<long long>(std::floor(static_cast<double>(k) * 5512.5))) << k;
}

TEST(ClockFree, ResetRestartsTheStep)
{
    Clock clock = makeClock(48000.0, 4.0);
    clock.synced = false;
    clock.stepPeriod = 250.0f;
    std::vector<float> out(4096), reset(4096, 0.0f);
    reset[100] = 1.0f;
    clock.process(out.data(), 4096, 0, reset.data());
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[100], 1.0f);
    std::fill(reset.begin(), reset.end(), 0.0f);
    // The step restarted at 100, so the next one comes 12000 samples later.
    long long next = -1;
    for (int block = 1; block < 4 && next < 0; ++block)
    {
        clock.process(out.data(), 4096, 0, reset.data());
        for (int i = 0; i < 4096; ++i)
            if (out[i] > 0.0f && next < 0)
                next = block * 4096LL + i;
    }
    EXPECT_EQ(next, 12100);

    // Setting the counter to 0 fires on the next sample.
    clock.freeCounter = 0;
    clock.process(out.data(), 16, 0, nullptr);
    EXPECT_EQ(out[0], 1.0f);
}

TEST(ClockFree, DegeneratePeriodsStaySafe)
{
    for (float period : {0.0f, -5.0f, 0.001f})
    {
        Clock clock = makeClock(44100.0, 4.0);
        clock.synced = false;
        clock.stepPeriod = period;
        std::vector<float> out(64);
        clock.process(out.data(), 64, 0, nullptr);
        for (float v : out)
            EXPECT_EQ(v, 1.0f); // one step per sample at most
    }
    Clock clock = makeClock(44100.0, 4.0);
    clock.synced = false;
    clock.stepPeriod = std::nanf("");
    std::vector<float> out(64, 5.0f);
    clock.process(out.data(), 64, 0, nullptr);
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
}

TEST(ClockChance, ChanceDecidesEachStep)
{
    struct Case
    {
        double chance;
        double low, high; // expected share of steps that fire
    };
    std::srand(12345);
    for (const Case c : {Case{100.0, 1.0, 1.0}, Case{50.0, 0.47, 0.53}, Case{0.0, 0.0, 0.003}})
    {
        SCOPED_TRACE(c.chance);
        Clock clock = makeClock(44100.0, 4.0);
        clock.synced = false;
        clock.stepPeriod = 1000.0f / 44100.0f; // one step per sample
        clock.chance = c.chance;
        std::vector<float> out(4096);
        long long fired = 0;
        const int blocks = 20;
        for (int b = 0; b < blocks; ++b)
        {
            clock.process(out.data(), 4096, 0, nullptr);
            for (float v : out)
                fired += v > 0.0f ? 1 : 0;
        }
        const double share = static_cast<double>(fired) / (blocks * 4096.0);
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

TEST(ClockChance, GetSignalAlwaysPassesAtHundred)
{
    Clock clock;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(clock.getSignal());
}
