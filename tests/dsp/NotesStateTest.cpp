/*
 * Unit tests of the held-note bookkeeping and how it becomes MIDI. NotesState keeps note-ons in
 * arrival order, each with a clamped offset, a global arrival stamp, key tracking and an optional
 * value. On note-off it drops a note, or only marks it released while the sustain pedal is down.
 * NotesStateArpeggiatorOut collects a block's note-ons and note-offs, and notesProcessed empties
 * the block wholly or, with clearAll off, only of pending pitches. MidiEvent::forNote makes an
 * event only for pitches 0 to 127. Tests clear changed by hand before a step, so the next
 * assertion sees only that step's effect.
 */
#include <gtest/gtest.h>

#include "Instrument/MidiEvent.h"
#include "Instrument/NotesState.h"

using namespace ZeloraDSP;

TEST(NotesStateTest, RepeatedNoteOnReplacesEntryAndMovesItToTheEnd)
{
    NotesState state;
    state.addNote(60, 100, 0, 0);
    state.addNote(64, 90, 0, 0);
    // The stamp is taken before pitch 60 is replaced, so the check below can prove the replacement
    // gets a fresh, later stamp.
    const int64_t firstStamp = state.notes[0].arrival;
    // This has the same pitch and offset as the first note but a different channel, and the entry
    // is still replaced, so matching ignores the channel.
    state.addNote(60, 80, 2, 0);

    ASSERT_EQ(state.notes.size(), 2u);
    EXPECT_EQ(state.notes[0].pitch, 64);
    EXPECT_EQ(state.notes[1].pitch, 60);
    EXPECT_EQ(state.notes[1].channel, 2u);
    EXPECT_EQ(state.notes[1].velocity, 80u);
    EXPECT_GT(state.notes[1].arrival, firstStamp);
    // heldPitches counts distinct pitches: 60 and 64 give two, not three.
    EXPECT_EQ(state.heldPitches.size(), 2u);
    EXPECT_TRUE(state.changed);
}

// Entries are matched on pitch and offset together, so two 60s at offsets 10 and 20 are two notes
// but one held pitch.
TEST(NotesStateTest, SamePitchAtAnotherOffsetIsKept)
{
    NotesState state;
    state.addNote(60, 100, 0, 10);
    state.addNote(60, 100, 0, 20);
    EXPECT_EQ(state.notes.size(), 2u);
    EXPECT_EQ(state.heldPitches.size(), 1u);
}

TEST(NotesStateTest, OffsetIsClamped)
{
    struct Case
    {
        long offset;
        int64_t stored;
    };
    // The cases show the offset clamped to the range 0 to 8192: -5 is stored as 0, 8192 is kept
    // and 9000 is cut to 8192.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{100, 100}, Case{8192, 8192}, Case{9000, 8192}})
    {
        NotesState state;
        state.addNote(60, 100, 0, c.offset);
        EXPECT_EQ(state.notes[0].offset, c.stored) << "offset " << c.offset;
    }
}

// The stamps come from one counter shared by all NotesState objects: adds interleaved as a, b, a
// get increasing stamps, and the first is already above zero.
TEST(NotesStateTest, ArrivalStampsGrowAcrossStates)
{
    NotesState a, b;
    a.addNote(60, 100, 0, 0);
    b.addNote(61, 100, 0, 0);
    a.addNote(62, 100, 0, 0);
    EXPECT_GT(a.notes[0].arrival, 0);
    EXPECT_LT(a.notes[0].arrival, b.notes[0].arrival);
    EXPECT_LT(b.notes[0].arrival, a.notes[1].arrival);
}

// lastNote starts at 60 and is taken only from the note whose removal empties the list, here 50 on
// channel 3, so removing 70 first leaves it unchanged.
TEST(NotesStateTest, LastNoteChangesOnlyWhenTheListEmpties)
{
    NotesState state;
    EXPECT_EQ(state.lastNote, 60);
    state.addNote(50, 100, 3, 0);
    state.addNote(70, 100, 4, 0);
    // Cleared by hand so the next check sees only what removeNote sets.
    state.changed = false;
    state.removeNote(70, false);
    EXPECT_EQ(state.lastNote, 60);
    EXPECT_TRUE(state.changed);
    state.removeNote(50, false);
    EXPECT_EQ(state.lastNote, 50);
    EXPECT_EQ(state.lastChannel, 3u);
    EXPECT_TRUE(state.heldPitches.empty());

    // Removing a pitch that is not held still marks a change.
    state.changed = false;
    state.removeNote(99, false);
    EXPECT_TRUE(state.changed);
}

// With the pedal down, an ordinary note-off keeps the note, marks it released and leaves changed
// false. Lifting the pedal then drops every released note.
TEST(NotesStateTest, SustainKeepsReleasedNotesUntilPedalUp)
{
    NotesState state;
    state.setSustainState(true);
    state.addNote(60, 100, 0, 0);
    state.addNote(64, 100, 0, 0);
    state.changed = false;
    state.removeNote(60, false);
    ASSERT_EQ(state.notes.size(), 2u);
    EXPECT_TRUE(state.notes[0].released);
    EXPECT_FALSE(state.notes[1].released);
    EXPECT_FALSE(state.changed);

    // A forced removal ignores the pedal.
    state.removeNote(64, true);
    EXPECT_EQ(state.notes.size(), 1u);

    state.setSustainState(false);
    EXPECT_TRUE(state.notes.empty());
    EXPECT_TRUE(state.heldPitches.empty());
}

// removeAll both empties the notes and lifts the pedal, and notesProcessed is what clears the
// changed flag again.
TEST(NotesStateTest, RemoveAllEmptiesAndReleasesPedal)
{
    NotesState state;
    state.setSustainState(true);
    state.addNote(60, 100, 0, 0);
    state.changed = false;
    state.removeAll();
    EXPECT_TRUE(state.notes.empty());
    EXPECT_TRUE(state.heldPitches.empty());
    EXPECT_TRUE(state.changed);
    EXPECT_FALSE(state.sustain);
    state.notesProcessed();
    EXPECT_FALSE(state.changed);
}

// notesForChannel filters the list without sorting it, so channel 1 yields 60 then 62 in the order
// they arrived.
TEST(NotesStateTest, NotesForChannelKeepsArrivalOrder)
{
    NotesState state;
    state.addNote(60, 100, 1, 0);
    state.addNote(61, 100, 2, 0);
    state.addNote(62, 100, 1, 0);
    const auto channelNotes = state.notesForChannel(1);
    ASSERT_EQ(channelNotes.size(), 2u);
    EXPECT_EQ(channelNotes[0].pitch, 60);
    EXPECT_EQ(channelNotes[1].pitch, 62);
    EXPECT_TRUE(state.hasNotesForChannel(2));
    EXPECT_FALSE(state.hasNotesForChannel(5));
}

// Key tracking starts from (pitch - 60) / 60, so 90 gives 0.5 and 30 gives -0.5, and the curve
// then reshapes it. Setting valueCurve alone leaves noteValue at 0 until a valueFunction exists.
TEST(NotesStateTest, KeyTrackingAndValueCurvesShapeNewNotes)
{
    NotesState state;
    float keyCurve = 0.0f;
    float valueCurve = 0.5f;
    // The curves are held by pointer, so changing keyCurve later affects the next addNote without
    // assigning it again.
    state.keyTrackingCurve = &keyCurve;
    state.valueCurve = &valueCurve;

    state.addNote(90, 100, 0, 0);
    EXPECT_FLOAT_EQ(state.notes.back().keyTracking, 0.5f);
    EXPECT_FLOAT_EQ(state.notes.back().noteValue, 0.0f); // no value function

    keyCurve = 0.5f;
    state.addNote(90, 100, 0, 0);
    // (0.5 - 0.25) / (1 + 0.5 - 0.5) = 0.25
    EXPECT_FLOAT_EQ(state.notes.back().keyTracking, 0.25f);

    // The value function sees the number of notes held including the new one.
    state.valueFunction = [](int held) { return held * 0.25f; };
    state.addNote(30, 100, 0, 0);
    // (-0.5 + 0.25) / (1 + 0.5 - 0.5) = -0.25
    EXPECT_FLOAT_EQ(state.notes.back().keyTracking, -0.25f);
    // Two notes (the second 90 replaced the first): 0.5 -> (0.5 - 0.25) / (1.5 - 0.5)
    EXPECT_FLOAT_EQ(state.notes.back().noteValue, 0.25f);
}

// A pitch below zero is kept signed throughout. Its key tracking (-16 - 60) / 60 = -76/60 shows
// the base value is not clamped to -1.
TEST(NotesStateTest, PitchesBelowZeroStaySigned)
{
    NotesState state;
    state.addNote(-16, 100, 0, 0);
    EXPECT_EQ(state.notes[0].pitch, -16);
    EXPECT_TRUE(state.heldPitches.contains(-16));
    EXPECT_FLOAT_EQ(state.notes[0].keyTracking, -76.0f / 60.0f);
    state.removeNote(-16, false);
    EXPECT_TRUE(state.notes.empty());
}

// Each test gets a fresh output collector, so stamps and flags start from its defaults.
class ArpeggiatorOutTest : public ::testing::Test
{
protected:
    NotesStateArpeggiatorOut out;
};

// The off for 60 copies the arrival stamp of the later 60 (offset 5, entry 1) and carries the
// given key tracking and value. Pitch 61 has no note, so its off gets stamp 0.
TEST_F(ArpeggiatorOutTest, NoteOffTakesTheStampOfTheLastNoteOfItsPitch)
{
    out.addNote(60, 100, 0, 0);
    out.addNote(60, 100, 0, 5);
    out.addNoteOff(60, 0, 10, 0.1f, 0.2f);
    out.addNoteOff(61, 0, 12, 0.0f, 0.0f);

    ASSERT_EQ(out.notes.size(), 4u);
    EXPECT_EQ(out.notes[2].velocity, 0u);
    EXPECT_EQ(out.notes[2].arrival, out.notes[1].arrival);
    EXPECT_FLOAT_EQ(out.notes[2].keyTracking, 0.1f);
    EXPECT_FLOAT_EQ(out.notes[2].noteValue, 0.2f);
    EXPECT_EQ(out.notes[3].arrival, 0);
    EXPECT_TRUE(out.pendingNoteOffs.empty()); // clear-all mode
}

TEST_F(ArpeggiatorOutTest, ReplayedPitchAtTheSameSampleKeepsItsNoteOff)
{
    // A step replays a pitch that still sounds: the stepping ends the old
    // note and starts the new one at the same sample.
    out.addNote(60, 100, 0, 0);
    // Emptying the block first leaves only this step's off and the new on to count.
    out.notesProcessed();
    out.addNoteOff(60, 0, 32, 0.0f, 0.0f);
    // Both the off and the on of pitch 60 fall on sample 32. The off stays ahead of the on, and
    // neither cancels the other.
    out.addNote(60, 90, 0, 32);

    ASSERT_EQ(out.notes.size(), 2u);
    EXPECT_EQ(out.notes[0].velocity, 0u);
    EXPECT_EQ(out.notes[1].velocity, 90u);

    int ons = 0, offs = 0;
    for (const auto& n : out.notes)
        (n.velocity > 0 ? ons : offs)++;
    EXPECT_EQ(ons, 1);
    EXPECT_EQ(offs, 1);
}

// After processing, the block is empty and changed is false, ready for the next block.
TEST_F(ArpeggiatorOutTest, NotesProcessedEmptiesTheBlock)
{
    out.addNote(60, 100, 0, 0);
    out.addNoteOff(60, 0, 10, 0.0f, 0.0f);
    out.notesProcessed();
    EXPECT_TRUE(out.notes.empty());
    EXPECT_FALSE(out.changed);
}

// With clearAll off, addNoteOff queues its pitch, and notesProcessed removes every entry of the
// queued pitches, both the on and the off of 60, while 64 stays.
TEST_F(ArpeggiatorOutTest, WithoutClearAllOnlyPendingPitchesLeave)
{
    out.clearAll = false;
    out.addNote(60, 100, 0, 0);
    out.addNote(64, 100, 0, 0);
    out.addNoteOff(60, 0, 10, 0.0f, 0.0f);
    ASSERT_EQ(out.pendingNoteOffs, std::vector<int>{60});
    out.notesProcessed();
    ASSERT_EQ(out.notes.size(), 1u);
    EXPECT_EQ(out.notes[0].pitch, 64);
    EXPECT_TRUE(out.pendingNoteOffs.empty());
    EXPECT_FALSE(out.changed);
}

// Only pitches 0 to 127 give an event: -16, -1 and 128 give none, 0 and 127 give one.
TEST(MidiEventTest, OnlyPitchesInMidiRangeBecomeEvents)
{
    struct Case
    {
        int pitch;
        bool emitted;
    };
    for (const Case c : {Case{-16, false}, Case{-1, false}, Case{0, true}, Case{127, true}, Case{128, false}})
    {
        Note note;
        note.pitch = c.pitch;
        note.velocity = 100;
        EXPECT_EQ(MidiEvent::forNote(note, 0).has_value(), c.emitted) << "pitch " << c.pitch;
    }
}

// The status byte is 0x90 with channel 3 in its low bits, which gives 0x93. Velocity 300 is
// limited to 127 and the time is passed through. A zero velocity still yields an event with data2
// 0.
TEST(MidiEventTest, NoteEventBytes)
{
    Note note;
    note.pitch = 64;
    note.channel = 3;
    note.velocity = 300;
    auto on = MidiEvent::forNote(note, 1042);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->status, 0x93);
    EXPECT_EQ(on->data1, 64);
    EXPECT_EQ(on->data2, 127);
    EXPECT_EQ(on->time, 1042);

    note.velocity = 0;
    auto off = MidiEvent::forNote(note, 7);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->data2, 0);
}
