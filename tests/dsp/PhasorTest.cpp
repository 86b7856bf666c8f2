#include "Common/ProcessBlock/Oscillators/Phasor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace ZeloraDSP;

namespace
{
PhasorParameters atFrequency(float hz)
{
    PhasorParameters p;
    p.frequency = ParameterSlot::constant(hz);
    return p;
}

std::unique_ptr<Phasor> makePhasor(double rate = 48000.0, int channels = 1)
{
    auto phasor = std::make_unique<Phasor>();
    phasor->init(channels, rate);
    return phasor;
}

MusicalContextStruct at(double tempo, double beat)
{
    MusicalContextStruct c;
    c.tempo = tempo;
    c.ppqPosition = beat;
    return c;
}

TransportStateStruct transport(bool playing)
{
    TransportStateStruct t;
    t.playing = playing;
    return t;
}
} // namespace

TEST(Phasor, OneHertzReachesHalfACycleAfterHalfASecond)
{
    auto phasor = makePhasor();
    std::vector<float> block(4000);
    for (int call = 0; call < 6; ++call)
        phasor->process(block.data(), block.size(), 0, atFrequency(1.0f));
    EXPECT_NEAR(phasor->getPhase(0), 0.5f, 1e-5);
    // Within a call the phase is a ramp of frequency / sample rate.
    EXPECT_NEAR(block[0], 20000.0 / 48000.0, 1e-5);
    EXPECT_NEAR(block[3999] - block[0], 3999.0 / 48000.0, 1e-5);
}

TEST(Phasor, PerFrameFrequencyAccumulatesAndWraps)
{
    auto phasor = makePhasor(64.0);
    std::vector<float> frequency{8.0f, 16.0f, 24.0f, 16.0f, 32.0f}, block(5);
    PhasorParameters p;
    p.frequency = ParameterSlot::fromBuffer(frequency.data());
    phasor->process(block.data(), block.size(), 0, p);
    const float expected[] = {0.0f, 0.125f, 0.375f, 0.75f, 0.0f}; // 1.0 wraps to 0
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_NEAR(block[i], expected[i], 1e-6) << i;
    EXPECT_NEAR(phasor->getPhase(0), 0.5f, 1e-6);
}

TEST(Phasor, TriggerMarksRestartThePhaseAtExactlyZero)
{
    // 1 Hz at 48 kHz: a mark of 1.0 at frame 100 makes that frame exactly 0.
    // Marks count only with a frequency buffer, constant or not.
    struct Case
    {
        std::vector<std::pair<size_t, float>> marks;
        std::vector<size_t> restarts;
    };
    const Case cases[] = {
        {{{100, 1.0f}}, {100}},
        {{{20, 0.5f}, {60, 1.0f}}, {60}}, // a smaller mark before the largest is skipped
        {{{20, 1.0f}, {60, 1.0f}}, {20, 60}},
    };
    std::vector<float> ramp(200), flat(200, 1.0f);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 1.0f + static_cast<float>(i % 2) * 1.0e-3f;
    for (float* frequency : {flat.data(), ramp.data()})
        for (const auto& c : cases)
        {
            auto phasor = makePhasor(48000.0);
            phasor->setTrigger(true);
            std::vector<float> warmUp(4000);
            for (int call = 0; call < 6; ++call)
                phasor->process(warmUp.data(), warmUp.size(), 0, atFrequency(1.0f));
            ASSERT_NEAR(phasor->getPhase(0), 0.5f, 1e-5);
            std::vector<float> trigger(200, 0.0f), block(200);
            for (const auto& [at, height] : c.marks)
                trigger[at] = height;
            PhasorParameters p;
            p.frequency = ParameterSlot::fromBuffer(frequency);
            p.triggerBuffer = trigger.data();
            phasor->process(block.data(), block.size(), 0, p);
            // No mark at frame 0: the phase continues from the warm-up.
            EXPECT_NEAR(block[0], 0.5f, 1e-5);
            for (const size_t r : c.restarts)
            {
                EXPECT_EQ(block[r], 0.0f) << r;
                EXPECT_NEAR(block[r + 1], 1.0f / 48000.0f, 1e-7);
            }
        }
}

TEST(Phasor, TriggerHandling)
{
    const std::vector<float> marks{0.5f, 1.0f, 0.0f, 0.0f};
    std::vector<float> tenHertz(4, 10.0f);
    struct Case
    {
        const char* name;
        bool enabled;
        bool frequencyBuffer;
        bool triggerBuffer;
        std::vector<float> expected; // from a phase of 0.3, 0.1 per frame
    };
    const Case cases[] = {
        // A first mark above 0 starts the call at 0 even when the maximum
        // search restarts later.
        {"marks", true, true, true, {0.0f, 0.0f, 0.1f, 0.2f}},
        // Restarts on but no trigger buffer: every call starts at 0.
        {"no trigger buffer", true, true, false, {0.0f, 0.1f, 0.2f, 0.3f}},
        // A frequency given as a constant runs on, marks or not.
        {"constant frequency", true, false, true, {0.3f, 0.4f, 0.5f, 0.6f}},
        {"constant frequency, no trigger buffer", true, false, false, {0.3f, 0.4f, 0.5f, 0.6f}},
        {"restarts off", false, true, true, {0.3f, 0.4f, 0.5f, 0.6f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto phasor = makePhasor(100.0);
        phasor->setTrigger(c.enabled);
        std::vector<float> block(4), trigger = marks;
        phasor->process(block.data(), 3, 0, atFrequency(10.0f)); // phase now 0.3
        ASSERT_NEAR(phasor->getPhase(0), 0.3f, 1e-6);
        PhasorParameters p = atFrequency(10.0f);
        if (c.frequencyBuffer)
            p.frequency = ParameterSlot::fromBuffer(tenHertz.data());
        p.triggerBuffer = c.triggerBuffer ? trigger.data() : nullptr;
        phasor->process(block.data(), block.size(), 0, p);
        for (size_t i = 0; i < block.size(); ++i)
            EXPECT_NEAR(block[i], c.expected[i], 1e-6) << i;
    }
}

TEST(BeatPhasor, FreeRunningPhaseRestartsOnMarks)
{
    // Not beat-locked, the tempo phase runs like a phasor with a frequency
    // buffer: marks restart it, and without a trigger buffer each call
    // starts at 0.
    BeatPhasor phasor;
    phasor.init(1, 100.0);
    phasor.setTrigger(true);
    phasor.setRate(0.25f);                                     // one beat per cycle
    phasor.processContext(at(60.0, 0.0), transport(false), 0); // 0.01 cycles per frame
    std::vector<float> trigger(8, 0.0f), block(8);
    trigger[5] = 1.0f;
    BeatPhasorParameters p;
    p.triggerBuffer = trigger.data();
    phasor.process(block.data(), 3, 0, p); // no mark in the first three frames
    phasor.process(block.data(), block.size(), 0, p);
    EXPECT_NEAR(block[0], 0.03f, 1e-6);
    EXPECT_EQ(block[5], 0.0f);
    EXPECT_NEAR(block[7], 0.02f, 1e-6);
    p.triggerBuffer = nullptr;
    phasor.process(block.data(), block.size(), 0, p);
    EXPECT_EQ(block[0], 0.0f);
}

TEST(Phasor, OffsetsAreAddedAndWrapped)
{
    auto phasor = makePhasor(100.0, 2);
    std::vector<float> offset{0.0f, 0.5f, 0.9f}, channelOne{0.25f, 0.25f, 0.25f}, block(3);
    float* perChannel[2] = {nullptr, channelOne.data()};
    PhasorParameters p = atFrequency(10.0f);
    p.offsetBuffer = offset.data();
    p.channelPhaseOffsets = perChannel;
    phasor->setPhaseOffset(0.05f);
    phasor->process(block.data(), block.size(), 1, p);
    const float expected[] = {0.3f, 0.9f, 0.4f}; // 0.2 + 0.05 + 0.9 + 0.25 = 1.4
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(block[i], expected[i], 1e-6) << i;
    phasor->process(block.data(), block.size(), 0, p); // channel 0 has no per-channel offset
    EXPECT_NEAR(block[0], 0.05f, 1e-6);
}

TEST(Phasor, TimeShapeIsThePureSigmoidOfThePhase)
{
    // The shaper has no DC filter: after many cycles the shaped phase is still
    // exactly the sigmoid of the plain phase, and a shaped phase stays in [0, 1).
    auto shaped = makePhasor(1000.0);
    auto plain = makePhasor(1000.0);
    std::vector<float> shape(1000, 0.5f), a(1000), b(1000);
    PhasorParameters withShape = atFrequency(3.0f);
    withShape.shapeBuffer = shape.data();
    for (int call = 0; call < 20; ++call)
    {
        shaped->process(a.data(), a.size(), 0, withShape);
        plain->process(b.data(), b.size(), 0, atFrequency(3.0f));
    }
    const float k = 0.49f;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_NEAR(a[i], b[i] * (1.0f - k) / (1.0f + k - 2.0f * k * b[i]), 1e-6) << i;
        ASSERT_GE(a[i], 0.0f);
        ASSERT_LT(a[i], 1.0f);
    }
}

TEST(Phasor, ChannelsClearAndOddCalls)
{
    auto phasor = makePhasor(100.0, 1);
    std::vector<float> block(4);
    phasor->process(block.data(), block.size(), 0, atFrequency(10.0f));
    phasor->init(2, 100.0); // a new channel starts at 0, the old one keeps its phase
    EXPECT_NEAR(phasor->getPhase(0), 0.4f, 1e-6);
    EXPECT_EQ(phasor->getPhase(1), 0.0f);
    phasor->resync(0);
    EXPECT_EQ(phasor->getPhase(0), 0.0f);
    phasor->process(block.data(), block.size(), 1, atFrequency(10.0f));
    phasor->clear();
    EXPECT_EQ(phasor->getPhase(1), 0.0f);

    // An unknown channel renders silence; an empty call changes nothing.
    std::vector<float> junk{5.0f, 5.0f};
    phasor->process(junk.data(), junk.size(), 7, atFrequency(10.0f));
    EXPECT_EQ(junk, (std::vector<float>{0.0f, 0.0f}));
    phasor->process(junk.data(), 0, 0, atFrequency(10.0f));
    EXPECT_EQ(phasor->getPhase(0), 0.0f);

    // A non-finite frequency does not stop the phasor for good.
    phasor->process(block.data(), block.size(), 0, atFrequency(std::numeric_limits<float>::quiet_NaN()));
    phasor->process(block.data(), block.size(), 0, atFrequency(10.0f));
    EXPECT_NEAR(block[1], 0.1f, 1e-6);
}

TEST(BeatPhasor, BeatLockedPhaseFollowsTheSongPosition)
{
    BeatPhasor phasor;
    phasor.init(1, 48000.0);
    BeatPhasorParameters p;
    p.beatLocked = true;
    std::vector<float> block(64);

    phasor.setRate(0.5f); // two beats per cycle
    phasor.processContext(at(120.0, 3.0), transport(true), 0);
    phasor.process(block.data(), block.size(), 0, p);
    EXPECT_FLOAT_EQ(block[0], 0.5f);
    EXPECT_NEAR(block[1] - block[0], 1.0 / 48000.0, 1e-7); // 2 beats/s over 2 beats

    phasor.processContext(at(120.0, 0.0), transport(true), 0);
    phasor.process(block.data(), block.size(), 0, p);
    EXPECT_EQ(block[0], 0.0f);

    // The frame offset within the host block moves the position: 480 frames = 0.02 beat.
    phasor.processContext(at(120.0, 0.0), transport(true), 480);
    phasor.process(block.data(), block.size(), 0, p);
    EXPECT_NEAR(block[0], 0.01f, 1e-7);
}

TEST(BeatPhasor, LateSongPositionsKeepSampleAccuracy)
{
    // Beat 20000 is about 2.8 hours in at 120 BPM: every frame still moves the phase.
    BeatPhasor phasor;
    phasor.init(1, 48000.0);
    phasor.setRate(0.25f); // one beat per cycle
    BeatPhasorParameters p;
    p.beatLocked = true;
    std::vector<float> block(512);
    for (const double beat : {20000.0, 20000.3, 16384.77})
    {
        phasor.processContext(at(120.0, beat), transport(true), 0);
        phasor.process(block.data(), block.size(), 0, p);
        const double startPhase = beat - std::floor(beat);
        for (size_t i = 0; i < block.size(); ++i)
            ASSERT_NEAR(block[i], startPhase + double(i) * 2.0 / 48000.0, 2e-7) << beat << " frame " << i;
    }
}

TEST(BeatPhasor, SyncedAndStoppedPhaseRunsOnItsOwnAccumulator)
{
    BeatPhasor phasor;
    phasor.init(1, 48000.0);
    phasor.setRate(1.0f); // a bar: 2 seconds at 120 BPM
    BeatPhasorParameters p;
    std::vector<float> block(4000);
    for (int call = 0; call < 6; ++call)
    {
        phasor.processContext(at(120.0, 1234.5), transport(true), 0);
        phasor.process(block.data(), block.size(), 0, p);
    }
    EXPECT_NEAR(phasor.getPhase(0), 0.25f, 1e-5);

    // Beat-locked while playing ignores the accumulator; once stopped it
    // continues from it, not from the song position.
    p.beatLocked = true;
    phasor.processContext(at(120.0, 3.0), transport(true), 0);
    phasor.process(block.data(), 10, 0, p);
    EXPECT_NEAR(block[0], 0.75f, 1e-6);
    phasor.processContext(at(120.0, 3.0), transport(false), 0);
    phasor.process(block.data(), 10, 0, p);
    EXPECT_NEAR(block[0], 0.25f, 1e-5);

    // Triggers restart the synced phase.
    phasor.setTrigger(true);
    std::vector<float> trigger(10, 0.0f);
    trigger[4] = 1.0f;
    p.triggerBuffer = trigger.data();
    phasor.process(block.data(), 10, 0, p);
    EXPECT_EQ(block[4], 0.0f);
}

TEST(BeatPhasor, OddTransportValuesAreSafe)
{
    BeatPhasor phasor;
    phasor.init(1, 48000.0);
    BeatPhasorParameters p;
    p.beatLocked = true;
    std::vector<float> block(8);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& context : {at(nan, 5.0), at(-120.0, 5.0), at(0.0, 5.0), at(120.0, nan), at(120.0, -8.0),
                                at(1e300, 1.0), at(120.0, std::numeric_limits<double>::infinity())})
        for (const bool locked : {true, false})
        {
            p.beatLocked = locked;
            phasor.processContext(context, transport(true), 100);
            phasor.process(block.data(), block.size(), 0, p);
            for (const float v : block)
            {
                ASSERT_TRUE(v >= 0.0f && v < 1.0f) << context.tempo << " " << context.ppqPosition;
            }
        }
    // No usable rate keeps the current one.
    phasor.setRate(0.0f);
    phasor.setRate(-1.0f);
    phasor.setRate(std::numeric_limits<float>::infinity());
    EXPECT_EQ(phasor.getRate(), 1.0f);
}
