#include "Common/Stages/CurveSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <vector>

using ZeloraDSP::CurveSequencer;
using ZeloraDSP::MusicalContextStruct;
using ZeloraDSP::TransportStateStruct;

namespace
{
// 120 BPM at 1024 Hz: 1/512 beat per sample, exact in binary. With 1 step
// per beat a step lasts 512 samples.
struct Fixture
{
    CurveSequencer sequencer{16};
    std::vector<float> trigger = std::vector<float>(4096, 0.0f);
    std::vector<float> output = std::vector<float>(4096, 0.0f);

    explicit Fixture(double stepsPerBeat = 1.0)
    {
        sequencer.init(1, 1024.0);
        sequencer.stepsPerBeat = stepsPerBeat;
        sequencer.synced = false;
        sequencer.freeRun = false;
        sequencer.reset();
    }

    void setStep(unsigned long index, float value, CurveSequencer::CurveMode curve)
    {
        sequencer.setStepValue(index, value);
        sequencer.setStepCurve(index, curve);
    }

    // Renders `frames` samples with a trigger at each listed sample.
    const std::vector<float>& run(unsigned long frames, std::vector<unsigned long> triggers = {},
                                  float* randomness = nullptr)
    {
        std::fill(trigger.begin(), trigger.end(), 0.0f);
        for (unsigned long t : triggers)
            trigger[t] = 1.0f;
        sequencer.process(trigger.data(), nullptr, randomness, output.data(), frames, 0);
        return output;
    }
};
} // namespace

TEST(CurveSequencerCurves, ValueAtPhaseFollowsTheCurve)
{
    using C = CurveSequencer;
    struct Case
    {
        const char* name;
        C::CurveMode curve;
        float value;
        C::CurveMode nextCurve;
        float nextValue;
        unsigned long samplesIntoStep; // phase = samples / 512
        float expected;
    };
    const float s25 = std::sin(0.25f * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2) * 0.5f + 0.5f;
    const Case cases[] = {
        {"hold", C::kHold, 0.3f, C::kRamp, 0.9f, 256, 0.3f},
        {"ramp to next", C::kRamp, 0.2f, C::kRamp, 0.8f, 256, 0.5f},
        {"ramp to next at start", C::kRamp, 0.2f, C::kRamp, 0.8f, 0, 0.2f},
        {"ramp to a ramp down goes to 1", C::kRamp, 0.2f, C::kRampDown, 0.4f, 256, 0.6f},
        {"ramp up", C::kRampUp, 0.2f, C::kHold, 0.0f, 256, 0.6f},
        {"ramp down", C::kRampDown, 0.2f, C::kHold, 0.0f, 128, 0.8f},
        {"s-curve", C::kSCurve, 0.2f, C::kRamp, 0.8f, 128, 0.2f + 0.6f * s25},
        {"s-curve midpoint", C::kSCurve, 0.2f, C::kRamp, 0.8f, 256, 0.5f},
        {"unknown curve falls to 0", static_cast<C::CurveMode>(9), 0.2f, C::kRamp, 0.8f, 256, 0.1f},
        {"values are clamped", C::kRamp, 1.5f, C::kRamp, -0.5f, 256, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.sequencer.setLength(2);
        f.setStep(0, c.value, c.curve);
        f.setStep(1, c.nextValue, c.nextCurve);
        const auto& out = f.run(c.samplesIntoStep + 1, {0});
        EXPECT_NEAR(out[c.samplesIntoStep], c.expected, 1.0e-4f);
        EXPECT_NEAR(f.sequencer.getValue(), c.expected, 1.0e-4f);
    }
}

TEST(CurveSequencerCurves, RampIntoRampDownStartsTheNextStepAtOne)
{
    Fixture f;
    f.sequencer.setLength(2);
    f.setStep(0, 0.2f, CurveSequencer::kRamp);
    f.setStep(1, 0.4f, CurveSequencer::kRampDown);
    // Step 0 from its trigger; its phase reaches 1 at sample 512 and step 1
    // follows by time.
    const auto& out = f.run(1024, {0});
    EXPECT_NEAR(out[511], 0.2f + 0.8f * 511.0f / 512.0f, 1.0e-5f);
    EXPECT_NEAR(out[512], 1.0f, 1.0e-5f);
    EXPECT_NEAR(out[513], 1.0f - 0.6f / 512.0f, 1.0e-5f);
    EXPECT_NEAR(out[768], 0.7f, 1.0e-5f);
    EXPECT_FLOAT_EQ(f.sequencer.getPosition(), 1.0f + 511.0f / 512.0f);
}

TEST(CurveSequencerCurves, BipolarMapsTheBlock)
{
    Fixture f;
    f.sequencer.bipolar = true;
    f.setStep(0, 0.2f, CurveSequencer::kRamp);
    f.setStep(1, 0.8f, CurveSequencer::kRamp);
    const auto& out = f.run(257, {0});
    EXPECT_NEAR(out[256], 0.0f, 1.0e-4f);
    EXPECT_NEAR(out[0], -0.6f, 1.0e-4f);
    // The published value stays unipolar.
    EXPECT_NEAR(f.sequencer.getValue(), 0.5f, 1.0e-4f);
}

TEST(CurveSequencerCrossfade, StepChangesFadeFromThePreviousOutput)
{
    for (int64_t length : {44, 48})
    {
        Fixture f;
        f.sequencer.smoothingLength = length;
        f.setStep(0, 0.0f, CurveSequencer::kHold);
        f.setStep(1, 1.0f, CurveSequencer::kHold);
        f.run(600, {0});
        // Step 1 starts by time at sample 513 and fades in from 0.
        const auto& out = f.output;
        EXPECT_FLOAT_EQ(out[512], 0.0f);
        EXPECT_FLOAT_EQ(out[513], 0.0f);
        EXPECT_NEAR(out[513 + length / 2], 0.5f, 1.0e-5f);
        EXPECT_LT(out[513 + length - 1], 1.0f);
        EXPECT_FLOAT_EQ(out[513 + length], 1.0f);
        for (int64_t i = 1; i < length; ++i)
            EXPECT_GT(out[513 + i], out[513 + i - 1]);
    }
}

TEST(CurveSequencerRandomness, DeviationIsSharedByTheRampAndItsTarget)
{
    std::srand(7);
    Fixture f;
    for (unsigned long s = 0; s < 16; ++s)
        f.setStep(s, 0.5f, CurveSequencer::kRamp);
    std::vector<float> randomness(4096, 1.0f);
    float lowest = 1.0f, highest = 0.0f;
    float previous = -1.0f;
    for (int block = 0; block < 20; ++block)
    {
        const auto& out = f.run(4000, block == 0 ? std::vector<unsigned long>{0} : std::vector<unsigned long>{},
                                randomness.data());
        for (unsigned long i = 0; i < 4000; ++i)
        {
            ASSERT_GE(out[i], 0.0f);
            ASSERT_LE(out[i], 1.0f);
            // The ramp ends where the next step starts: no jumps.
            if (previous >= 0.0f)
            {
                EXPECT_LT(std::fabs(out[i] - previous), 0.01f);
            }
            previous = out[i];
            lowest = std::min(lowest, out[i]);
            highest = std::max(highest, out[i]);
        }
    }
    // 160 steps with deviations of up to +-0.5 around 0.5.
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST(CurveSequencerFreeRun, StartsOnTheFirstSampleAndAdvancesByTime)
{
    Fixture f(4.0); // 128 samples per step
    f.sequencer.freeRun = true;
    for (unsigned long s = 0; s < 16; ++s)
        f.setStep(s, static_cast<float>(s) / 16.0f, CurveSequencer::kHold);
    f.sequencer.reset();
    // Triggers are ignored in free run.
    const auto& out = f.run(512, {10, 20, 30});
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[127], 0.0f);
    EXPECT_FLOAT_EQ(out[128], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(out[256], 2.0f / 16.0f);
    EXPECT_FLOAT_EQ(out[511], 3.0f / 16.0f);
}

TEST(CurveSequencerFreeRun, RaisingTheRateMidStepKeepsThePhaseInRange)
{
    // Free runs by time alone; Note Change starts on a note and then also
    // advances by time.
    for (const bool freeRun : {true, false})
    {
        SCOPED_TRACE(freeRun ? "free" : "note change");
        Fixture f(0.0625); // "4 bars": 8192 samples per step here
        f.sequencer.freeRun = freeRun;
        for (unsigned long s = 0; s < 16; ++s)
            f.setStep(s, s % 2 == 0 ? 0.0f : 1.0f, CurveSequencer::kRamp);
        f.run(4000, {0});
        f.sequencer.stepsPerBeat = 16.0; // "1/64"
        for (int block = 0; block < 4; ++block)
        {
            f.run(64);
            for (unsigned long i = 0; i < 64; ++i)
            {
                ASSERT_GE(f.output[i], 0.0f);
                ASSERT_LE(f.output[i], 1.0f);
            }
            const float position = f.sequencer.getPosition();
            const float inStep = position - std::floor(position);
            EXPECT_GE(inStep, 0.0f);
            EXPECT_LT(inStep, 1.0f);
        }
    }
}

TEST(CurveSequencerFreeRun, RateOffHoldsTheStep)
{
    for (double rate : {0.0, -2.0, std::nan("")})
    {
        Fixture f(rate);
        f.sequencer.freeRun = true;
        f.setStep(0, 0.25f, CurveSequencer::kRamp);
        f.setStep(1, 0.75f, CurveSequencer::kRamp);
        const auto& out = f.run(4096);
        for (float v : out)
            ASSERT_FLOAT_EQ(v, 0.25f);
        EXPECT_FLOAT_EQ(f.sequencer.getPosition(), 0.0f);
    }
}

TEST(CurveSequencerTriggers, TriggersAdvanceAndRestartThePhase)
{
    Fixture f(1.0);
    for (unsigned long s = 0; s < 16; ++s)
        f.setStep(s, static_cast<float>(s) / 16.0f, CurveSequencer::kHold);
    f.run(400, {0, 100, 300});
    EXPECT_FLOAT_EQ(f.output[99], 0.0f);
    EXPECT_FLOAT_EQ(f.output[100], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(f.output[300], 2.0f / 16.0f);
    EXPECT_NEAR(f.sequencer.getPosition(), 2.0f + 99.0f / 512.0f, 1.0e-5f);
}

TEST(CurveSequencerTriggers, TriggersPerStepCountTriggers)
{
    Fixture f(0.0);
    f.sequencer.triggersPerStep = 3;
    for (unsigned long s = 0; s < 16; ++s)
        f.setStep(s, static_cast<float>(s) / 16.0f, CurveSequencer::kHold);
    f.run(100, {0, 10, 20, 30, 40, 50, 60});
    // The first trigger takes step 0 and counts; every third count moves on.
    EXPECT_FLOAT_EQ(f.output[15], 0.0f);
    EXPECT_FLOAT_EQ(f.output[25], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(f.output[45], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(f.output[55], 2.0f / 16.0f);
    EXPECT_FLOAT_EQ(f.output[65], 2.0f / 16.0f);
}

TEST(CurveSequencerLength, LengthIsClampedAndWraps)
{
    struct Case
    {
        unsigned long asked;
        int used;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 5}, Case{16, 16}, Case{17, 16}, Case{1000, 16}})
    {
        SCOPED_TRACE(c.asked);
        Fixture f(0.0);
        f.sequencer.setLength(c.asked);
        EXPECT_EQ(f.sequencer.getLength(), c.used);
        for (unsigned long s = 0; s < 16; ++s)
            f.setStep(s, static_cast<float>(s) / 16.0f, CurveSequencer::kRamp);
        std::vector<unsigned long> triggers;
        for (unsigned long t = 0; t < 40; ++t)
            triggers.push_back(t * 10);
        f.run(400, triggers);
        // 40 triggers: steps 0 .. 39 wrapped into the length.
        EXPECT_EQ(f.sequencer.getStepPostion(), 39 % c.used);
    }
}

TEST(CurveSequencerLength, ShrinkingBelowTheStepWrapsOnTheNextAdvance)
{
    Fixture f(0.0);
    f.run(100, {0, 10, 20, 30, 40, 50}); // step 5
    f.sequencer.setLength(4);
    f.run(20, {0});
    EXPECT_EQ(f.sequencer.getStepPostion(), 2); // (5 + 1) mod 4
}

TEST(CurveSequencerReset, ResetRestartsFromTheFirstStep)
{
    Fixture f(0.0);
    for (unsigned long s = 0; s < 16; ++s)
        f.setStep(s, static_cast<float>(s) / 16.0f, CurveSequencer::kHold);
    f.run(100, {0, 10, 20});
    EXPECT_EQ(f.sequencer.getStepPostion(), 2);
    f.sequencer.reset();
    EXPECT_EQ(f.sequencer.getStepPostion(), -1);
    f.run(10, {5});
    EXPECT_EQ(f.sequencer.getStepPostion(), 0);
    EXPECT_FLOAT_EQ(f.output[5], 0.0f);
}

TEST(CurveSequencerReset, WithoutLoopARunStopsOnTheLastStep)
{
    Fixture f(4.0); // 128 samples per step
    f.sequencer.loop = false;
    f.sequencer.advanceOnTrigger = false;
    f.sequencer.setLength(3);
    f.setStep(0, 0.0f, CurveSequencer::kRamp);
    f.setStep(1, 0.5f, CurveSequencer::kRamp);
    f.setStep(2, 0.2f, CurveSequencer::kRampDown);
    f.run(1000, {0});
    EXPECT_EQ(f.sequencer.getStepPostion(), 2);
    // Held at the end of the last step's ramp down.
    EXPECT_NEAR(f.output[999], 0.2f, 1.0e-3f);
    EXPECT_NEAR(f.sequencer.getPosition(), 3.0f, 1.0e-3f);
    // A trigger does not move the stopped run; a reset starts it again.
    f.run(10, {0});
    EXPECT_EQ(f.sequencer.getStepPostion(), 2);
    f.sequencer.reset();
    f.run(10, {0});
    EXPECT_EQ(f.sequencer.getStepPostion(), 0);
}

TEST(CurveSequencerSynced, TriggersTakeTheStepOfTheBeatPosition)
{
    Fixture f(4.0);
    f.sequencer.synced = true;
    for (unsigned long s = 0; s < 16; ++s)
        f.setStep(s, static_cast<float>(s) / 16.0f, CurveSequencer::kHold);
    MusicalContextStruct context;
    context.ppqPosition = 1001.5; // step 4006, i.e. step 6 of 16
    f.sequencer.updateContext(context, TransportStateStruct{});
    f.run(10, {0});
    EXPECT_EQ(f.sequencer.getStepPostion(), 6);
    EXPECT_FLOAT_EQ(f.output[0], 6.0f / 16.0f);
    // The phase comes from the beat position.
    EXPECT_NEAR(f.sequencer.getPosition(), 6.0f + 40.0f / 512.0f, 1.0e-4f);
}

TEST(CurveSequencerSteps, OutOfRangeStepsThrow)
{
    CurveSequencer sequencer(16);
    EXPECT_THROW(sequencer.setStepValue(16, 0.5f), std::out_of_range);
    EXPECT_THROW(sequencer.setStepCurve(16, CurveSequencer::kHold), std::out_of_range);
    EXPECT_NO_THROW(sequencer.setStepValue(15, 0.5f));
}

namespace
{
// A synced run with uneven triggers, varying randomness and depth, every
// curve and a crossfade, then the same sequencer unsynced. 120 BPM at 1024 Hz
// keeps every beat position exact, so rendering one frame per call (where the
// run-wise road works frame by frame) is the reference for one long call.
struct SyncSwitchRun
{
    CurveSequencer sequencer{16};

    SyncSwitchRun()
    {
        sequencer.init(1, 1024.0);
        sequencer.stepsPerBeat = 4.0;
        sequencer.synced = true;
        sequencer.freeRun = false;
        sequencer.smoothingLength = 20;
        const CurveSequencer::CurveMode curves[] = {CurveSequencer::kRamp, CurveSequencer::kSCurve,
                                                    CurveSequencer::kHold, CurveSequencer::kRampDown,
                                                    CurveSequencer::kRampUp};
        for (unsigned long s = 0; s < 16; ++s)
        {
            sequencer.setStepValue(s, static_cast<float>((s * 7) % 16) / 15.0f);
            sequencer.setStepCurve(s, curves[s % 5]);
        }
        sequencer.reset();
        MusicalContextStruct context;
        context.ppqPosition = 3.25;
        sequencer.updateContext(context, TransportStateStruct{});
    }

    // `chunk` 0 renders each block in one call.
    std::vector<float> render(unsigned long chunk)
    {
        std::srand(11);
        constexpr unsigned long kFrames = 1500;
        std::vector<float> trigger(kFrames, 0.0f), depth(kFrames), randomness(kFrames), out(2 * kFrames);
        for (unsigned long t : {0ul, 3ul, 4ul, 130ul, 131ul, 400ul, 901ul, 1499ul})
            trigger[t] = 1.0f;
        for (unsigned long i = 0; i < kFrames; ++i)
        {
            depth[i] = i < 700 ? 0.8f : 0.5f + 0.5f * std::sin(0.01f * static_cast<float>(i));
            randomness[i] = i < 300 ? 0.25f : 0.001f * static_cast<float>(i % 500);
        }
        for (int block = 0; block < 2; ++block)
        {
            if (block == 1)
                sequencer.synced = false; // mid-run: the time since the last step carries on
            float* o = out.data() + block * kFrames;
            const unsigned long n = chunk == 0 ? kFrames : chunk;
            for (unsigned long at = 0; at < kFrames; at += n)
            {
                const unsigned long m = std::min(n, kFrames - at);
                sequencer.process(trigger.data() + at, depth.data() + at, randomness.data() + at, o + at, m, 0);
            }
        }
        return out;
    }
};
} // namespace

TEST(CurveSequencerSynced, RunsMatchFrameByFrameAcrossASwitchToUnsynced)
{
    const std::vector<float> reference = SyncSwitchRun().render(1);
    for (const unsigned long chunk : {0ul, 7ul, 128ul, 129ul})
    {
        const std::vector<float> out = SyncSwitchRun().render(chunk);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], reference[i]) << "chunk " << chunk << " frame " << i;
    }
}

// Unsynced after a synced stretch, the step runs on from the time counted
// since the last reset, summed frame by frame as the clock sums it (the
// run-wise road adds whole runs at once). 48 kHz: a beat per sample that is
// not exact in binary.
TEST(CurveSequencerSynced, TimeCountedWhileSyncedCarriesIntoUnsynced)
{
    CurveSequencer sequencer(16);
    sequencer.init(1, 48000.0);
    sequencer.stepsPerBeat = 16.0;
    for (unsigned long s = 0; s < 16; ++s)
    {
        sequencer.setStepValue(s, s % 2 == 0 ? 0.0f : 1.0f);
        sequencer.setStepCurve(s, CurveSequencer::kRamp);
    }
    sequencer.reset();
    MusicalContextStruct context;
    context.ppqPosition = 0.0;
    sequencer.updateContext(context, TransportStateStruct{});
    std::vector<float> trigger(5000, 0.0f), out(5000);
    trigger[0] = 1.0f;
    sequencer.process(trigger.data(), nullptr, nullptr, out.data(), 4999, 0);

    const double b = 120.0 / 60.0 / 48000.0;
    double elapsed = 0.0;
    for (int i = 0; i < 4999; ++i)
        elapsed += b;
    sequencer.synced = false;
    trigger[0] = 0.0f;
    sequencer.process(trigger.data(), nullptr, nullptr, out.data(), 1, 0);
    elapsed += b;
    // Far past the end of step 0 (the step of the only trigger): one step on,
    // falling from step 1's 1 towards step 2's 0, with what is left over.
    const double steps = 16.0 * elapsed;
    const auto phase = static_cast<float>(steps - std::floor(steps));
    EXPECT_EQ(sequencer.getStepPostion(), 1);
    EXPECT_EQ(out[0], 1.0f - phase);
}
