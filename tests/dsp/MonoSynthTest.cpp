/*
 * Uses a stub MonoSynth voice that does no audio, to check how queued notes become per-sample
 * gate, velocity, pitch and trigger buffers. queueNote adds a note to pendingNotes. Each
 * preProcessNotesBuffer call applies the notes whose offset falls inside the block and moves later
 * notes one block closer. clearTrigger must be called between blocks, because a trigger stays set
 * until then. releaseNote and the bounded queue are tested next. A small PolySynth checks that
 * only voices reporting themselves as computing process their queue.
 */
#include "Common/ProcessBlock/Synths/MonoSynth.h"
#include "Common/ProcessBlock/Synths/PolySynth.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZeloraDSP;

namespace
{
// The smallest voice: it only records what the note queue produced.
class StubVoice : public MonoSynth
{
public:
    bool isFinished() override { return true; }
    void process(float*, unsigned long, unsigned long) override {}
    // Always reports computing and sets active, so every block reaches the note queue.
    bool checkIsComputing() override { return active = true; }
    void releaseNow() override { ++releasedNow; }
    int releasedNow = 0;
};

// offset is the sample position inside the block where the note takes effect, and arrival is the
// stamp that decides whether a note counts as a new start.
Note note(int pitch, uint32_t velocity, int64_t offset, int64_t arrival)
{
    Note n;
    n.pitch = pitch;
    n.velocity = velocity;
    n.offset = offset;
    n.arrival = arrival;
    return n;
}
} // namespace

TEST(MonoSynth, QueuedNotesBecomeGateVelocityPitchAndTrigger)
{
    StubVoice v;
    // Velocity 127 maps to 1.0. The event at offset 0 makes every sample of the block equal, so
    // controlsConstant is set, the trigger fires at sample 0 and arrival 7 is recorded.
    v.queueNote(note(69, 127, 0, 7));
    v.preProcessNotesBuffer(64);
    EXPECT_TRUE(v.controlsConstant);
    EXPECT_EQ(v.gateBuffer[0], 1.0f);
    EXPECT_EQ(v.gateBuffer[63], 1.0f);
    EXPECT_EQ(v.velocityBuffer[63], 1.0f);
    EXPECT_EQ(v.pitchBuffer[63], 69.0f);
    EXPECT_EQ(v.triggerBuffer[0], 1.0f);
    EXPECT_EQ(v.lastStartedStamp, 7);
    EXPECT_TRUE(v.pendingNotes.empty());

    // A note-off keeps the velocity, so the envelope's peak does not move.
    v.clearTrigger();
    // A velocity-0 note is a note-off: the gate closes but the velocity buffer keeps 1.0.
    v.queueNote(note(69, 0, 0, 7));
    v.preProcessNotesBuffer(64);
    EXPECT_EQ(v.gateBuffer[10], 0.0f);
    EXPECT_EQ(v.velocityBuffer[10], 1.0f);
    EXPECT_EQ(v.triggerBuffer[0], 0.0f);

    // The same arrival stamp again (a held note re-queued) does not trigger.
    v.queueNote(note(69, 127, 0, 7));
    v.preProcessNotesBuffer(64);
    EXPECT_EQ(v.gateBuffer[0], 1.0f);
    EXPECT_EQ(v.triggerBuffer[0], 0.0f);
}

TEST(MonoSynth, OffsetsInsideAndBeyondTheBlock)
{
    StubVoice v;
    // In a 64-frame block, the note at offset 20 applies from sample 20, with 0 before it. The
    // note at offset 100 does not fit and stays queued with 100 - 64 = 36.
    v.queueNote(note(60, 64, 20, 3));
    v.queueNote(note(72, 127, 100, 4));
    v.preProcessNotesBuffer(64);
    EXPECT_FALSE(v.controlsConstant);
    EXPECT_EQ(v.gateBuffer[19], 0.0f);
    EXPECT_EQ(v.gateBuffer[20], 1.0f);
    EXPECT_EQ(v.pitchBuffer[19], 0.0f);
    EXPECT_EQ(v.pitchBuffer[20], 60.0f);
    EXPECT_NEAR(v.velocityBuffer[63], 64.0f / 127.0f, 1e-6f);
    EXPECT_EQ(v.triggerBuffer[20], 1.0f);
    // The later note waits, one block closer.
    ASSERT_EQ(v.pendingNotes.size(), 1u);
    EXPECT_EQ(v.pendingNotes[0].offset, 36);

    // The trigger at 20 has to be cleared here, or it would still be set in the next block.
    v.clearTrigger();
    EXPECT_EQ(v.triggerBuffer[20], 0.0f);
    v.preProcessNotesBuffer(64);
    EXPECT_EQ(v.pitchBuffer[35], 60.0f);
    EXPECT_EQ(v.pitchBuffer[36], 72.0f);
    EXPECT_EQ(v.triggerBuffer[36], 1.0f);
    EXPECT_TRUE(v.pendingNotes.empty());

    // A block without events holds the last values throughout.
    v.clearTrigger();
    v.preProcessNotesBuffer(64);
    EXPECT_TRUE(v.controlsConstant);
    EXPECT_EQ(v.pitchBuffer[0], 72.0f);
    EXPECT_EQ(v.gateBuffer[0], 1.0f);
}

TEST(MonoSynth, ReleaseNoteQueuesANoteOffAndStampsTheReleaseOrder)
{
    StubVoice a, b;
    // The release stamp of b is one more than that of a, so the stamp counter follows the order of
    // releases across both voices. releaseNow runs only when now is true.
    a.currentNote = note(60, 100, 0, 11);
    b.currentNote = note(64, 100, 0, 12);
    a.releaseNote(false);
    b.releaseNote(true);
    EXPECT_EQ(a.currentNote.velocity, 0u);
    ASSERT_EQ(a.pendingNotes.size(), 1u);
    EXPECT_EQ(a.pendingNotes[0].velocity, 0u);
    EXPECT_EQ(a.pendingNotes[0].pitch, 60);
    EXPECT_EQ(b.releaseStamp, a.releaseStamp + 1);
    EXPECT_EQ(a.releasedNow, 0);
    EXPECT_EQ(b.releasedNow, 1);

    // Without a sounding note only `now` has an effect.
    const int64_t stamp = a.releaseStamp;
    // After the first release the current note has velocity 0. Neither call queues another
    // note-off or changes the stamp, and only the call with now = true reaches releaseNow.
    a.releaseNote(false);
    a.releaseNote(true);
    EXPECT_EQ(a.pendingNotes.size(), 1u);
    EXPECT_EQ(a.releaseStamp, stamp);
    EXPECT_EQ(a.releasedNow, 1);
}

TEST(MonoSynth, AFullQueueDropsItsOldestEntryWithoutGrowing)
{
    StubVoice v;
    const size_t capacity = v.pendingNotes.capacity();
    // Queues ten more notes than kQueueCapacity. The size stays at capacity and the vector's
    // capacity does not change. The newest arrival is kept, so the oldest entries were dropped.
    for (size_t i = 0; i < MonoSynth::kQueueCapacity + 10; ++i)
        v.queueNote(note(60, 100, 0, static_cast<int64_t>(i + 1)));
    EXPECT_EQ(v.pendingNotes.size(), MonoSynth::kQueueCapacity);
    EXPECT_EQ(v.pendingNotes.capacity(), capacity);
    EXPECT_EQ(v.pendingNotes.back().arrival, static_cast<int64_t>(MonoSynth::kQueueCapacity + 10));
}

TEST(PolySynth, OnlyComputingVoicesRunTheirQueue)
{
    class IdleVoice : public StubVoice
    {
    public:
        // Computing only while notes are pending, so of the two voices only the one with a queued
        // note processes.
        bool checkIsComputing() override { return active = !pendingNotes.empty(); }
    };
    class TwoVoices : public PolySynth<IdleVoice>
    {
    public:
        TwoVoices() : PolySynth<IdleVoice>(nullptr)
        {
            addVoice(std::make_unique<IdleVoice>());
            addVoice(std::make_unique<IdleVoice>());
        }
    } synth;
    // Voices are numbered in the order addVoice adds them.
    ASSERT_EQ(synth.voices[1]->voiceIndex, 1u);
    synth.voices[1]->queueNote(note(50, 90, 0, 99));
    synth.preProcess(32);
    EXPECT_FALSE(synth.voices[0]->computing);
    EXPECT_TRUE(synth.voices[1]->computing);
    EXPECT_EQ(synth.voices[1]->gateBuffer[31], 1.0f);
    EXPECT_EQ(synth.voices[0]->gateBuffer[0], 0.0f);
}
