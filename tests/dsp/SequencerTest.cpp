/*
 * Tests the Sequencer stage. Driven by a synced Clock, it must read, for each trigger, the step at
 * the grid position that fired it, across sample rates and block sizes. Unsynced, it advances one
 * step per triggersPerStep triggers and wraps at its length. Further tests cover the random offset
 * per step, reset to step -1, and the clamping of the length to the 16 steps.
 */
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/Stages/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using ZeloraDSP::Clock;
using ZeloraDSP::MusicalContextStruct;
using ZeloraDSP::Sequencer;
using ZeloraDSP::TransportStateStruct;

namespace
{
// Sixteen steps whose values equal their indices, so an output value names the step that was read.
Sequencer makeSequencer(double sampleRate)
{
    Sequencer sequencer(16);
    sequencer.init(1, sampleRate);
    for (size_t s = 0; s < 16; ++s)
        sequencer.values[s] = static_cast<float>(s);
    return sequencer;
}
} // namespace

struct SyncedCase
{
    double sampleRate;
    unsigned long blockSize;
};

class SequencerSyncedTest : public ::testing::TestWithParam<SyncedCase>
{
};

TEST_P(SequencerSyncedTest, ClockStepsReadTheStepOfTheirGridPosition)
{
    // Fed by a synced clock, every trigger takes the step whose grid
    // position fired it, also where a step falls exactly on a sample edge.
    const SyncedCase c = GetParam();
    Clock clock;
    clock.init(1, c.sampleRate);
    Sequencer sequencer = makeSequencer(c.sampleRate);
    sequencer.stepsPerBeat = 4.0;
    sequencer.setLength(16);

    std::vector<float> trigger(4096), output(4096);
    const double startBeat = 2.0;
    int expectedStep = 8; // beat 2 at 4 steps per beat
    int triggers = 0;
    // The position advances 2 beats per second, so 3 seconds cover 6 beats; at 4 steps per beat
    // that is the 24 triggers counted at the end.
    const auto total = static_cast<long long>(c.sampleRate * 3.0); // 6 beats at 120 BPM
    for (long long done = 0; done < total;)
    {
        const auto frames =
            static_cast<unsigned long>(std::min<long long>(static_cast<long long>(c.blockSize), total - done));
        MusicalContextStruct context;
        context.ppqPosition = startBeat + static_cast<double>(done) * 2.0 / c.sampleRate;
        TransportStateStruct transport;
        transport.playing = true;
        // Both receive the same context each block, and the clock must fill the shared trigger
        // buffer before the sequencer reads it.
        clock.updateContext(context, transport);
        sequencer.updateContext(context, transport);
        clock.process(trigger.data(), frames, 0, nullptr);
        sequencer.process(trigger.data(), output.data(), frames, 0);
        for (unsigned long i = 0; i < frames; ++i)
            if (trigger[i] > 0.0f)
            {
                // Steps 8 to 31 are expected, which wraps once from 15 back to 0 within the run.
                ASSERT_FLOAT_EQ(output[i], static_cast<float>(expectedStep % 16)) << "sample " << done + i;
                ++expectedStep;
                ++triggers;
            }
        done += frames;
    }
    EXPECT_EQ(triggers, 24);
}

// Block sizes of 1, around 64 and a full 4096, at four sample rates, so step edges land at many
// offsets within a block.
INSTANTIATE_TEST_SUITE_P(BlocksAndRates, SequencerSyncedTest,
                         ::testing::Values(SyncedCase{44100.0, 1}, SyncedCase{44100.0, 63}, SyncedCase{44100.0, 64},
                                           SyncedCase{44100.0, 65}, SyncedCase{44100.0, 4096}, SyncedCase{48000.0, 512},
                                           SyncedCase{96000.0, 512}, SyncedCase{192000.0, 4096}));

TEST(Sequencer, UnsyncedTriggersWalkTheStepsAndHoldTheValue)
{
    Sequencer sequencer = makeSequencer(44100.0);
    sequencer.synced = false;
    sequencer.triggersPerStep = 2;
    sequencer.setLength(3);
    std::vector<float> trigger(100, 0.0f), output(100);
    // Triggers fall at frames 0, 10, ..., 70; with two triggers per step, the step moves on at the
    // 2nd, 4th, 6th and 8th.
    for (int t = 0; t < 8; ++t)
        trigger[static_cast<size_t>(t * 10)] = 1.0f;
    sequencer.process(trigger.data(), output.data(), 100, 0);
    // Every second trigger moves on, wrapping at the length: -1 -> 0 -> 1 -> 2 -> 0.
    EXPECT_FLOAT_EQ(output[5], 0.0f); // before the step is first taken
    EXPECT_FLOAT_EQ(output[15], 0.0f);
    EXPECT_FLOAT_EQ(output[35], 1.0f);
    EXPECT_FLOAT_EQ(output[55], 2.0f);
    EXPECT_FLOAT_EQ(output[75], 0.0f);
    EXPECT_EQ(sequencer.getStepPostion(), 0);
}

TEST(Sequencer, RandomnessOffsetsEachStepWithinItsRange)
{
    // Fixes the seed of the C library generator so the run repeats.
    std::srand(3);
    Sequencer sequencer = makeSequencer(44100.0);
    sequencer.synced = false;
    sequencer.randomness = 50.0f; // +-0.5
    sequencer.values.assign(16, 4.0f);
    // A trigger on every frame takes 4096 steps, enough draws that the extremes should come within
    // 0.05 of both ends of 4 +- 0.5.
    std::vector<float> trigger(4096, 1.0f), output(4096);
    sequencer.process(trigger.data(), output.data(), 4096, 0);
    float lowest = 10.0f, highest = 0.0f;
    for (float v : output)
    {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, 3.5f);
    EXPECT_LE(highest, 4.5f);
    EXPECT_LT(lowest, 3.55f);
    EXPECT_GT(highest, 4.45f);
}

TEST(Sequencer, ResetReturnsToTheResetStep)
{
    Sequencer sequencer = makeSequencer(44100.0);
    sequencer.synced = false;
    std::vector<float> trigger(10, 1.0f), output(10);
    // Five triggers from the start position -1 end on step 4.
    sequencer.process(trigger.data(), output.data(), 5, 0);
    EXPECT_EQ(sequencer.getStepPostion(), 4);
    sequencer.reset();
    EXPECT_EQ(sequencer.getStepPostion(), -1);
    std::fill(trigger.begin(), trigger.end(), 0.0f);
    // After the reset, with no triggers, the output stays 0.
    sequencer.process(trigger.data(), output.data(), 3, 0);
    EXPECT_FLOAT_EQ(output[2], 0.0f);
    trigger[0] = 1.0f;
    sequencer.process(trigger.data(), output.data(), 3, 0);
    EXPECT_EQ(sequencer.getStepPostion(), 0);
}

TEST(Sequencer, LengthStaysWithinTheSteps)
{
    Sequencer sequencer(16);
    // A request of zero is raised to 1, and requests past the 16 steps are cut to 16.
    for (const auto& [asked, used] : std::vector<std::pair<unsigned long, int>>{{0, 1}, {3, 3}, {16, 16}, {17, 16}})
    {
        sequencer.setLength(asked);
        EXPECT_EQ(sequencer.getLength(), used) << asked;
    }
}
