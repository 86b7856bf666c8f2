/*
 * Tests CurveSequencerStage through StageHost, which drives it as a host would: each block builds
 * a musical context from the tempo and the frames rendered so far, calls updateContext and then
 * process, and appends the output to a record. Setup runs in a fixed order: parameter types are
 * mapped before init, the state parameter then enables the stage, and the motion mode is set last.
 * The tests cover each motion mode, block-start resets, parameter mapping and clamping, smoothing
 * length, bounds, and mode switches made from another thread through a DSPKernel subclass.
 */
#include "Common/Stages/CurveSequencerStage.h"
#include "dsp/KernelRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using ZeloraDSP::CurveSequencer;
using ZeloraDSP::CurveSequencerStage;
using ZeloraDSP::MusicalContextStruct;
using ZeloraDSP::TransportStateStruct;

namespace
{
// The kernel's map for the stage: state, randomness, length, plus the two
// types the product leaves unmapped.
constexpr unsigned long kStateIndex = 65;
constexpr unsigned long kLengthIndex = 68;
constexpr unsigned long kRandomnessIndex = 102;
constexpr unsigned long kSyncModeIndex = 200;
constexpr unsigned long kTriggersIndex = 201;

// The input buffers hold 4096 samples, the most the stage renders in one block, and give the
// per-sample rate, note-start and reset inputs. `done` counts the frames rendered so far.
struct StageHost
{
    CurveSequencerStage stage;
    double sampleRate;
    double tempo = 120.0;
    double startBeat = 0.0;
    bool playing = true;
    long long done = 0;
    std::vector<float> stepsPerBeat = std::vector<float>(4096, 4.0f);
    std::vector<float> noteStart = std::vector<float>(4096, 0.0f);
    std::vector<float> reset = std::vector<float>(4096, 0.0f);
    std::vector<float> output = std::vector<float>(4096, 0.0f);
    std::vector<float> recorded;

    // setParameterType takes an index and a type, and it runs before init. Setting the state to 1
    // enables the stage before the mode is applied with looping on.
    explicit StageHost(double rate = 44100.0, CurveSequencerStage::MotionMode mode = CurveSequencerStage::kBeat)
        : sampleRate(rate)
    {
        stage.setParameterType(kStateIndex, 0);
        stage.setParameterType(kSyncModeIndex, 1);
        stage.setParameterType(kTriggersIndex, 2);
        stage.setParameterType(kRandomnessIndex, 3);
        stage.setParameterType(kLengthIndex, 4);
        stage.init(rate);
        stage.updateParameter(kStateIndex, 1.0f);
        stage.setMotionMode(mode, true);
    }

    // One host block: context, then the stage; `withReset` passes the reset
    // buffer.
    void block(unsigned long frames, bool withReset = false)
    {
        MusicalContextStruct context;
        context.tempo = tempo;
        // Beats are derived from the samples rendered; at 120 bpm and 44100 Hz, 22050 samples is
        // one beat.
        context.ppqPosition = startBeat + static_cast<double>(done) * tempo / 60.0 / sampleRate;
        TransportStateStruct transport;
        transport.playing = playing;
        stage.updateContext(context, transport);
        // The note-start buffer feeds both note inputs, and the reset input is null unless
        // `withReset` is set.
        stage.process(output.data(), frames, 0, stepsPerBeat.data(), noteStart.data(), noteStart.data(), nullptr,
                      withReset ? reset.data() : nullptr);
        // Only the frames rendered in this block are recorded.
        recorded.insert(recorded.end(), output.begin(), output.begin() + static_cast<long>(frames));
        done += static_cast<long long>(frames);
    }

    void play(long long samples, unsigned long blockSize)
    {
        // Splits the span into full blocks plus a shorter last block; for example, 6000 samples at
        // 512 give eleven blocks and one of 368.
        for (long long end = done + samples; done < end;)
            block(static_cast<unsigned long>(std::min<long long>(static_cast<long long>(blockSize), end - done)));
    }
};

// Held steps of 0 and 1 come out bipolar as -1 and 1, as the tests below expect.
void alternateZeroAndOne(CurveSequencerStage& stage)
{
    for (unsigned long s = 0; s < 16; ++s)
    {
        stage.setStepValue(s, s % 2 == 0 ? 0.0f : 1.0f);
        stage.setStepCurve(s, CurveSequencer::kHold);
    }
}
} // namespace

struct BeatCase
{
    double sampleRate;
    unsigned long blockSize;
};

class CurveSequencerStageBeatTest : public ::testing::TestWithParam<BeatCase>
{
};

TEST_P(CurveSequencerStageBeatTest, BeatModeSquareWaveChangesOnTheGrid)
{
    // Length 8, values 0 1 0 1 .. held, 4 steps per beat: a square wave of
    // half a beat, -1 and 1, each change fading over 1 ms from its grid step.
    const BeatCase c = GetParam();
    StageHost host(c.sampleRate);
    host.stage.updateParameter(kLengthIndex, 8.0f);
    alternateZeroAndOne(host.stage);
    host.startBeat = 3.0;
    // At 120 bpm and 4 steps per beat, 44100 Hz gives 5512.5 samples per step. A start on beat 3.0
    // places every boundary at k times this value.
    const long double samplesPerStep = 60.0L * c.sampleRate / 120.0L / 4.0L;
    // Nine steps plus a margin, so that g + fade for step 8 stays inside the recording.
    const long long total = static_cast<long long>(samplesPerStep * 9) + 10;
    host.play(total, c.blockSize);

    // The 1 ms fade is truncated to whole samples, for example 44 at 44100 Hz.
    const auto fade = static_cast<long long>(c.sampleRate * 0.001);
    const auto& out = host.recorded;
    for (int k = 1; k <= 8; ++k)
    {
        SCOPED_TRACE("step " + std::to_string(k));
        // The epsilon keeps exact products such as 2 * 5512.5 = 11025 from flooring to 11024; step
        // 1 at 44100 Hz gives g = 5512.
        const auto g = static_cast<long long>(std::floor(k * samplesPerStep + 1.0e-9L));
        // Before an odd step the previous step is even and holds 0, which comes out as -1.
        const float before = k % 2 == 1 ? -1.0f : 1.0f;
        const float after = -before;
        EXPECT_FLOAT_EQ(out[g - 1], before);
        EXPECT_FLOAT_EQ(out[g], before); // the fade starts from the old value
        EXPECT_NE(out[g + 1], before);
        // Halfway through the fade the output is near the midpoint, 0.
        EXPECT_NEAR(out[g + fade / 2], 0.0f, 0.1f);
        EXPECT_NE(out[g + fade - 1], after);
        EXPECT_FLOAT_EQ(out[g + fade], after);
    }
}

// Block sizes of 1, around 64 and up to 4096, at rates up to 192 kHz, so boundaries fall inside,
// at the start of and across blocks.
INSTANTIATE_TEST_SUITE_P(BlocksAndRates, CurveSequencerStageBeatTest,
                         ::testing::Values(BeatCase{44100.0, 1}, BeatCase{44100.0, 63}, BeatCase{44100.0, 64},
                                           BeatCase{44100.0, 65}, BeatCase{44100.0, 512}, BeatCase{44100.0, 4096},
                                           BeatCase{48000.0, 512}, BeatCase{96000.0, 63}, BeatCase{192000.0, 4096}));

TEST(CurveSequencerStage, BeatModeHoldsWhileTheHostIsStopped)
{
    StageHost host;
    alternateZeroAndOne(host.stage);
    // 6000 / 5512.5 is about 1.09, so the stage is on step 1, which holds 1.
    host.play(6000, 512); // steps 0 and 1
    ASSERT_EQ(host.stage.getSequencer().getStepPostion(), 1);
    host.playing = false;
    host.recorded.clear();
    // With the transport stopped, beat mode neither advances nor changes its output.
    host.play(20000, 512);
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 1);
    for (float v : host.recorded)
        ASSERT_FLOAT_EQ(v, 1.0f);
}

TEST(CurveSequencerStage, RateOffGivesNoBeatSteps)
{
    StageHost host;
    // A rate of zero steps per beat never starts a step, so the position stays at -1, and the
    // output must still be finite.
    std::fill(host.stepsPerBeat.begin(), host.stepsPerBeat.end(), 0.0f);
    alternateZeroAndOne(host.stage);
    host.play(44100, 512);
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), -1);
    for (float v : host.recorded)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(CurveSequencerStage, FreeModeStepsEveryQuarterBeatWhateverTheTransport)
{
    for (bool playing : {true, false})
    {
        StageHost host(44100.0, CurveSequencerStage::kFree);
        host.playing = playing;
        // The host position is not on the grid, and in free mode this makes no difference.
        host.startBeat = 17.3; // the host position does not matter either
        // Sample the middle of each of the next 20 steps (5512.5 samples).
        for (int k = 0; k < 20; ++k)
        {
            // The centre of step k lies (k + 0.5) * 5512.5 samples in. It is reached with
            // 700-sample blocks, and the expected index wraps at the default length of 16.
            const auto middle = static_cast<long long>((k + 0.5) * 5512.5);
            host.play(middle - host.done, 700);
            EXPECT_EQ(static_cast<int>(std::floor(host.stage.getPosition())), k % 16) << "step " << k;
        }
    }
}

TEST(CurveSequencerStage, NoteChangeAdvancesOnNotesAndByTime)
{
    StageHost host(44100.0, CurveSequencerStage::kNoteChange);
    // At 120 bpm, 0.5 steps per beat is one step per second.
    host.stepsPerBeat.assign(4096, 0.5f); // a step every two beats: 44100 samples
    host.noteStart[0] = 1.0f;
    host.block(512); // the first note starts step 0
    host.noteStart[0] = 0.0f;
    // 5120 further samples is far short of 44100, so the stage stays on step 0.
    host.play(512 * 10, 512);
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 0);

    host.noteStart[0] = 1.0f;
    host.block(512); // a new note: step 1 from phase 0
    host.noteStart[0] = 0.0f;
    const float phasePerBlock = 512.0f / 44100.0f;
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 1);
    // The position is the step index plus the fraction of the step elapsed; one block adds 512 /
    // 44100.
    EXPECT_NEAR(host.stage.getPosition(), 1.0f + phasePerBlock, 1.0e-4f);

    // 44100 samples without notes is exactly one time step.
    host.play(44100, 512); // no notes: one more step by time
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 2);
}

TEST(CurveSequencerStage, ResetsApplyBeforeTheBlockIsRendered)
{
    StageHost host(44100.0, CurveSequencerStage::kFree);
    // 30000 / 5512.5 is about 5.44, so the stage is on step 5.
    host.play(30000, 512); // step 5
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 5);
    // The reset falls at sample 300 of the next block.
    host.reset[300] = 1.0f;
    host.block(512, true);
    // Restarted at the block's first sample, not at sample 300.
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 0);
    // A full block after a restart at sample 0 gives 512 / 5512.5, about 0.093.
    EXPECT_NEAR(host.stage.getPosition(), 512.0f / 5512.5f, 1.0e-4f);
    host.reset[300] = 0.0f;

    // Without a reset buffer nothing is reset.
    host.play(10000, 512);
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), 1);
}

TEST(CurveSequencerStage, NoteResetModeResetsOnRisingNoteStarts)
{
    struct Case
    {
        const char* name;
        float previous; // last note-start sample of the block before (never 1.0: that would reset there)
        float current;  // first note-start sample of this block
        bool resets;
    };
    const Case cases[] = {
        {"rising to 1", 0.0f, 1.0f, true},
        {"1 after a note start still held", 0.7f, 1.0f, false},
        {"0.5 is no note start", 0.0f, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StageHost host(44100.0, CurveSequencerStage::kNoteReset);
        host.noteStart[0] = 1.0f;
        host.block(512); // starts step 0
        host.noteStart[0] = 0.0f;
        // 12512 samples is about 2.27 steps, so the stage is on step 2.
        host.play(12000, 512); // steps 0, 1, 2 by time
        // Sets the last sample of the block before, so the rising-edge test spans the block
        // boundary.
        host.noteStart[511] = c.previous;
        host.block(512);
        host.noteStart[511] = 0.0f;
        const int stepBefore = host.stage.getSequencer().getStepPostion();
        ASSERT_EQ(stepBefore, 2);
        host.noteStart[0] = c.current;
        host.block(512);
        EXPECT_EQ(host.stage.getSequencer().getStepPostion(), c.resets ? 0 : 2);
    }
}

TEST(CurveSequencerStage, DisabledStageOutputsSilence)
{
    StageHost host(44100.0, CurveSequencerStage::kFree);
    alternateZeroAndOne(host.stage);
    host.stage.updateParameter(kStateIndex, 0.0f);
    // The buffer is prefilled with 3.0 to show that the disabled stage writes zeros over it.
    host.output.assign(4096, 3.0f);
    host.play(8000, 512);
    for (float v : host.recorded)
        ASSERT_EQ(v, 0.0f); // not even the bipolar -1
    EXPECT_EQ(host.stage.getSequencer().getStepPostion(), -1);
}

TEST(CurveSequencerStage, StepParametersThroughTheMap)
{
    struct Case
    {
        const char* name;
        unsigned long index;
        float value;
        bool enabled;
        int length;
    };
    const Case cases[] = {
        {"enable", kStateIndex, 1.0f, true, 16},
        {"disable", kStateIndex, 0.0f, false, 16},
        {"below a half is off", kStateIndex, 0.4f, false, 16},
        {"NaN is on", kStateIndex, std::nanf(""), true, 16},
        {"length rounded", kLengthIndex, 7.5f, true, 8},
        {"length 0 becomes 1", kLengthIndex, 0.0f, true, 1},
        {"negative length becomes 1", kLengthIndex, -3.0f, true, 1},
        {"length above 16 becomes 16", kLengthIndex, 40.0f, true, 16},
        {"unmapped index ignored", 66, 0.0f, true, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StageHost host;
        host.stage.updateParameter(c.index, c.value);
        EXPECT_EQ(host.stage.isEnabled(), c.enabled);
        EXPECT_EQ(host.stage.getSequencer().getLength(), c.length);
    }

    StageHost host;
    host.stage.updateParameter(kRandomnessIndex, 37.5f);
    // Randomness passes through unchanged, while triggers per step are rounded, so 2.6 becomes 3.
    EXPECT_FLOAT_EQ(host.stage.getSequencer().randomness, 37.5f);
    host.stage.updateParameter(kTriggersIndex, 2.6f);
    EXPECT_EQ(host.stage.getSequencer().triggersPerStep, 3);
}

TEST(CurveSequencerStage, MotionModesSetTheSequencer)
{
    struct Case
    {
        int mode;
        bool loop;
        CurveSequencerStage::MotionMode expectedMode;
        bool synced, freeRun, loops, advanceOnTrigger;
    };
    using S = CurveSequencerStage;
    const Case cases[] = {
        {0, true, S::kFree, false, true, true, true},        {1, true, S::kBeat, true, false, true, true},
        {2, true, S::kNoteChange, false, false, true, true}, {3, false, S::kNoteReset, false, false, false, false},
        {4, false, S::kArpReset, false, false, true, true},  {9, true, S::kFree, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        StageHost host(44100.0, S::kFree);
        host.play(12000, 512); // the sequence is under way
        host.stage.setMotionMode(static_cast<S::MotionMode>(c.mode), c.loop);
        const CurveSequencer& sequencer = host.stage.getSequencer();
        EXPECT_EQ(host.stage.getMotionMode(), c.expectedMode);
        EXPECT_EQ(sequencer.synced, c.synced);
        EXPECT_EQ(sequencer.freeRun, c.freeRun);
        EXPECT_EQ(sequencer.loop, c.loops);
        EXPECT_EQ(sequencer.advanceOnTrigger, c.advanceOnTrigger);
        // Each mode switch restarts the sequence, even in the middle of a run.
        EXPECT_EQ(sequencer.getStepPostion(), -1); // restarted
    }
}

TEST(CurveSequencerStage, ResetHandlersFollowTheMode)
{
    using S = CurveSequencerStage;
    struct Case
    {
        S::MotionMode mode;
        bool noteResets, arpResets;
    };
    // noteReset acts only in kNoteReset and arpReset only in kArpReset, while reset restarts the
    // stage in every mode.
    for (const Case c :
         {Case{S::kNoteReset, true, false}, Case{S::kArpReset, false, true}, Case{S::kFree, false, false}})
    {
        StageHost host(44100.0, c.mode);
        host.noteStart[0] = 1.0f;
        host.block(512);
        host.noteStart[0] = 0.0f;
        host.play(12000, 512);
        ASSERT_GE(host.stage.getSequencer().getStepPostion(), 0);
        host.stage.noteReset();
        EXPECT_EQ(host.stage.getSequencer().getStepPostion() == -1, c.noteResets);
        host.play(12000, 512);
        host.stage.arpReset();
        EXPECT_EQ(host.stage.getSequencer().getStepPostion() == -1, c.arpResets);
        host.stage.reset();
        EXPECT_EQ(host.stage.getSequencer().getStepPostion(), -1);
    }
}

TEST(CurveSequencerStage, SmoothingFollowsTheRate)
{
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        StageHost host(rate);
        // The default smoothing is 1 ms, truncated to samples, for example 44 at 44100 Hz.
        EXPECT_EQ(host.stage.getSequencer().smoothingLength, static_cast<int64_t>(rate * 0.001));
        host.stage.setSmoothDuration(0.0f);
        EXPECT_EQ(host.stage.getSequencer().smoothingLength, 0);
        // A negative duration is clamped to no smoothing.
        host.stage.setSmoothDuration(-1.0f);
        EXPECT_EQ(host.stage.getSequencer().smoothingLength, 0);
        host.stage.setSmoothDuration(10.0f);
        // 10 ms gives 441 samples at 44100 Hz.
        EXPECT_EQ(host.stage.getSequencer().smoothingLength, static_cast<int64_t>(rate * 0.01));
    }
}

TEST(CurveSequencerStage, StepIndicesBeyondTheStepsThrow)
{
    CurveSequencerStage stage;
    // Step indices run from 0 to 15, so 16 throws.
    EXPECT_THROW(stage.setStepValue(16, 0.5f), std::out_of_range);
    EXPECT_THROW(stage.setStepCurve(16, CurveSequencer::kRamp), std::out_of_range);
}

TEST(CurveSequencerStage, OversizedBlocksRenderAtMost4096Frames)
{
    StageHost host(44100.0, CurveSequencerStage::kFree);
    std::vector<float> big(5000, 7.0f), rate(5000, 4.0f);
    // 5000 frames exceed the 4096-frame limit, so only the first 4096 are written and the rest
    // keep 7.0; the default steps come out as -1.
    host.stage.process(big.data(), 5000, 0, rate.data(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(big[4095], -1.0f);
    EXPECT_FLOAT_EQ(big[4096], 7.0f);
}

TEST(CurveSequencerStage, PositionAndValueArePublishedUnipolar)
{
    StageHost host(44100.0, CurveSequencerStage::kFree);
    for (unsigned long s = 0; s < 16; ++s)
    {
        host.stage.setStepValue(s, 0.75f);
        host.stage.setStepCurve(s, CurveSequencer::kHold);
    }
    host.play(8000, 512);
    // getValue reports the unipolar step value, while the rendered output is bipolar: 2 * 0.75 - 1
    // = 0.5.
    EXPECT_FLOAT_EQ(host.stage.getValue(), 0.75f);
    EXPECT_FLOAT_EQ(host.recorded.back(), 0.5f);
    // In free mode, 8000 / 5512.5 is about 1.45 steps.
    EXPECT_NEAR(host.stage.getPosition(), 8000.0f / 5512.5f, 1.0e-3f);
}

namespace
{
// A kernel that owns the stage the way the product's does: the mode step
// parameter calls setMotionMode, the switch enables the stage through its map.
class MotionKernel : public ZeloraDSP::DSPKernel
{
public:
    // The switch index is mapped to type 0, the same type the state parameter uses in StageHost,
    // so the switch enables the stage.
    MotionKernel()
    {
        stage.setParameterType(ZeloraDSP::testing::kSwitch, 0);
        allocParameters(new ZeloraDSP::testing::TestParameterList());
        initParameters();
    }

    void process(unsigned long frames, unsigned long offset, long voice) override
    {
        // The base process runs first, and then the stage renders with the kernel's current
        // context at 16 steps per beat.
        DSPKernel::process(frames, offset, voice);
        stage.updateContext(musicalContext, transportState);
        stage.process(output.data(), frames, offset, rate.data(), notes.data(), notes.data(), nullptr, nullptr);
    }

    CurveSequencerStage stage;
    std::vector<float> output = std::vector<float>(4096, 0.0f);
    std::vector<float> rate = std::vector<float>(4096, 16.0f);
    std::vector<float> notes = std::vector<float>(4096, 0.0f);

protected:
    void clear() override {}
    void updateParameter(unsigned long index, float value) override
    {
        if (index == ZeloraDSP::testing::kMode)
            stage.setMotionMode(static_cast<CurveSequencerStage::MotionMode>(ZeloraDSP::roundToIndex(value)), true);
        else
            stage.updateParameter(index, value);
    }
};
} // namespace

TEST(CurveSequencerStageHandOver, ModeChangesFromAnotherThreadApplyBetweenBlocks)
{
    // The editor thread keeps switching the mode (each switch restarts the
    // sequence) while the audio thread renders: the kernel's hand-over
    // applies every switch before a block, never during one.
    MotionKernel kernel;
    kernel.init(1, 44100.0);
    // The stage is initialised separately, at the kernel's rate.
    kernel.stage.init(44100.0);
    kernel.setParameter(ZeloraDSP::testing::kSwitch, 1.0f);
    kernel.transportState.playing = true;
    for (unsigned long s = 0; s < 16; ++s)
        kernel.stage.setStepValue(s, s % 2 == 0 ? 0.0f : 1.0f);
    kernel.process(64, 0, 0); // names the audio thread

    std::atomic<bool> done{false};
    // Cycles the mode through 0, 1 and 2, yielding between changes so that switches interleave
    // with the blocks.
    std::thread editor([&] {
        for (int i = 0; !done.load(std::memory_order_relaxed); ++i)
        {
            kernel.setParameter(ZeloraDSP::testing::kMode, static_cast<float>(i % 3));
            std::this_thread::yield();
        }
    });
    for (int block = 0; block < 2000; ++block)
    {
        // Advances 512 samples per block at two beats per second.
        kernel.musicalContext.ppqPosition = block * 512.0 * 2.0 / 44100.0;
        kernel.process(512, 0, 0);
        for (unsigned long i = 0; i < 512; ++i)
            ASSERT_TRUE(kernel.output[i] >= -1.0f && kernel.output[i] <= 1.0f) << block << ":" << i;
    }
    // Stops the editor and joins it before the kernel goes out of scope.
    done = true;
    editor.join();
}
