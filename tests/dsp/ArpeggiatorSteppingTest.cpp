/*
 * Drives the arpeggiator through the test rig and checks which pitches each trigger starts and
 * when notes end. Most tests hold some of five ascending pitches in "Up" mode, so the step index
 * equals the pitch index. They then call step() for one-sample trigger blocks or block() for
 * longer runs with trigger and reset pulses. The cases cover step-order controls, restart and
 * reset, held-note changes, polyphony, velocity, gate timing, chance and muting, and MIDI-trigger
 * mode. A final check requires any block length to give the same events as one-sample blocks.
 */
#include "dsp/ArpeggiatorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

using namespace ArpTest;
using V = std::vector<int>;

namespace
{
// Kept ascending so that under "Up" the nth step plays kNotes[n], letting expected results be
// written as indices.
const V kNotes = {60, 62, 64, 65, 67};

// Pitch index of the first note a step started, or -1 when it was silent.
int stepIndexOf(const V& started)
{
    if (started.empty())
        return -1;
    // A pitch not in kNotes gives kNotes.size(), that is 5, not -1.
    return static_cast<int>(std::find(kNotes.begin(), kNotes.end(), started.front()) - kNotes.begin());
}

// Plays "Up" over the lowest `count` of kNotes.
void holdUp(Rig& rig, int count)
{
    rig.setMode("Up");
    rig.hold(V(kNotes.begin(), kNotes.begin() + count));
}

// The note-off time minus the note-on time of the first note played.
int64_t firstNoteLength(const Rig& rig)
{
    // Pairs the first note-on with the next note-off of the same pitch, ignoring channel; returns
    // -1 when no such pair was recorded.
    for (std::size_t i = 0; i < rig.events.size(); ++i)
        if (rig.events[i].on)
            for (std::size_t j = i + 1; j < rig.events.size(); ++j)
                if (!rig.events[j].on && rig.events[j].pitch == rig.events[i].pitch)
                    return rig.events[j].time - rig.events[i].time;
    return -1;
}
} // namespace

TEST(ArpeggiatorStepping, FirstTriggerOfAFreshEngineSounds)
{
    Rig rig;
    rig.setMode("Normal");
    rig.hold({64, 60});
    // Normal follows the held order, not pitch order: 64 was held first, so it sounds before 60.
    // The very first trigger of a fresh engine already plays.
    EXPECT_EQ(rig.step(), (V{64}));
    EXPECT_EQ(rig.step(), (V{60}));
}

TEST(ArpeggiatorStepping, RestartPlaysTheFirstStepNext)
{
    Rig rig;
    holdUp(rig, 3);
    rig.arp.setNoteRepeat(2);
    for (int i = 0; i < 3; ++i)
        rig.step();
    rig.arp.restart();
    EXPECT_EQ(rig.arp.getStepIndex(), 0);
    // After restart the index is 0 and the repeat count 99. The next two triggers still play step
    // 0, its two repeats, before moving to step 1.
    EXPECT_EQ(rig.arp.getNoteRepeatCount(), 99);
    EXPECT_EQ(stepIndexOf(rig.step()), 0);
    EXPECT_EQ(stepIndexOf(rig.step()), 0);
    EXPECT_EQ(stepIndexOf(rig.step()), 1);
}

TEST(ArpeggiatorStepping, StepControls)
{
    // Each row sets the four step controls over the lowest notes of kNotes in "Up". Jump 2 over
    // five notes gives 0, 2, 4, then 6 mod 5 = 1, 3, 0. Note repeat 2 with jump 2 over three gives
    // 0, 0, 2, 2, then 4 mod 3 = 1. Offset -1 over four starts at 3. Sequence repeats 1 stops
    // after one pass of four, and later triggers are silent.
    struct Row
    {
        const char* name;
        int notes, noteRepeat, jump, offset, sequenceRepeats;
        V expected; // pitch index per trigger, -1 for silence
    } rows[] = {
        {"note repeat 3", 3, 3, 1, 0, 0, {0, 0, 0, 1, 1, 1, 2, 2, 2, 0}},
        {"jump -1 wraps to the last step", 4, 1, -1, 0, 0, {0, 3, 2, 1, 0, 3}},
        {"jump 2", 5, 1, 2, 0, 0, {0, 2, 4, 1, 3, 0}},
        {"note repeat 2 with jump 2", 3, 2, 2, 0, 0, {0, 0, 2, 2, 1, 1}},
        {"offset 1", 4, 1, 1, 1, 0, {1, 2, 3, 0, 1}},
        {"offset -1", 4, 1, 1, -1, 0, {3, 0, 1, 2}},
        {"sequence repeats 1", 4, 1, 1, 0, 1, {0, 1, 2, 3, -1, -1, -1}},
        {"sequence repeats 2, jump -1: the first wrap is a pass", 4, 1, -1, 0, 2, {0, 3, 2, 1, 0, -1, -1}},
        {"sequence repeats 1 with note repeat 2", 2, 2, 1, 0, 1, {0, 0, 1, 1, -1, -1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rig rig;
        holdUp(rig, row.notes);
        rig.arp.setNoteRepeat(row.noteRepeat);
        rig.arp.setStepJump(row.jump);
        rig.arp.setSequenceOffset(row.offset);
        rig.arp.setSequenceRepeats(row.sequenceRepeats);
        V played;
        for (std::size_t i = 0; i < row.expected.size(); ++i)
            played.push_back(stepIndexOf(rig.step()));
        EXPECT_EQ(played, row.expected);
    }
}

TEST(ArpeggiatorStepping, ResetTakesEffectAtTheNextStep)
{
    Rig rig;
    holdUp(rig, 4);
    rig.arp.setSequenceRepeats(1);
    for (int i = 0; i < 5; ++i)
        rig.step();
    ASSERT_TRUE(rig.arp.isSequenceFinished());

    // A reset with no trigger starts nothing: note-ons stay at the four from the finished pass.
    // The next trigger plays index 0 and clears the finished state.
    rig.block(16, {}, {3}); // a reset alone plays nothing
    EXPECT_EQ(rig.noteOns().size(), 4u);
    EXPECT_EQ(stepIndexOf(rig.step()), 0);
    EXPECT_FALSE(rig.arp.isSequenceFinished());
    EXPECT_EQ(stepIndexOf(rig.step()), 1);

    // A reset at the sample of a trigger applies to that trigger.
    const std::size_t before = rig.events.size();
    // Trigger and reset share sample 0 of one block; the trigger plays index 0 instead of index 2,
    // which would otherwise follow.
    rig.block(1, {{0, Arpeggiator::kNoteOnValue}}, {0});
    ASSERT_GT(rig.events.size(), before);
    EXPECT_EQ(rig.events.back().pitch, kNotes[0]);
}

TEST(ArpeggiatorStepping, HeldNotesChangeKeepsTheIndex)
{
    Rig rig;
    holdUp(rig, 4);
    rig.step();
    rig.step();
    rig.step(); // index 2 played, the next is 3
    // Releasing the two lowest leaves 64 and 65; the stored next index 3 wraps as 3 mod 2 = 1, so
    // 65 plays rather than a restart at 64.
    rig.release({60, 62});
    // Two notes left: index 3 wraps to 1.
    EXPECT_EQ(rig.step(), (V{65}));
}

TEST(ArpeggiatorStepping, PolyphonyLooksUpNormallyOrMirrored)
{
    // With three voices and gap 2, the fifth step (index 4, pitch 67) adds 4 + 2 = 6 mod 5 = 1
    // (62) and 4 + 4 = 8 mod 5 = 3 (65). Lookup 1 expects the same three pitches with the added
    // voices started in the opposite order.
    struct Row
    {
        int lookup;
        V fifthStep;
    } rows[] = {{0, {67, 62, 65}}, {1, {67, 65, 62}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.lookup);
        Rig rig;
        holdUp(rig, 5);
        rig.arp.setPolyphonyCount(3);
        rig.arp.setPolyphonyGap(2);
        rig.arp.setPolyphonyNoteLookup(row.lookup);
        for (int i = 0; i < 4; ++i)
            rig.step();
        EXPECT_EQ(rig.step(), row.fifthStep);
    }
}

TEST(ArpeggiatorStepping, PolyphonyNeedsTwoStepsAndNoChordMode)
{
    Rig single;
    holdUp(single, 1);
    single.arp.setPolyphonyCount(3);
    EXPECT_EQ(single.step(), (V{60}));

    Rig chords;
    holdUp(chords, 2);
    chords.arp.setChordMode(true);
    chords.arp.setOctaveRange(2);
    // computeArpNotes rebuilds the steps after the chord-mode and octave-range changes. The first
    // step then starts both held pitches, and polyphony 3 adds no further voices.
    chords.arp.computeArpNotes();
    chords.arp.setPolyphonyCount(3);
    EXPECT_EQ(chords.step(), (V{60, 62}));

    // More voices than steps: one voice per step.
    Rig few;
    holdUp(few, 2);
    few.arp.setPolyphonyCount(4);
    // Four voices over two steps start each step once: 60 and 62, with no repeats.
    EXPECT_EQ(few.step(), (V{60, 62}));
}

TEST(ArpeggiatorStepping, APitchTwiceInOneStepSoundsAndEndsOnce)
{
    // Two notes, two voices, gap 2: both voices land on the same step.
    Rig rig;
    holdUp(rig, 2);
    // Voice two lands on 0 + 2 mod 2 = 0, the same step as voice one. The step lists 60 twice, but
    // only one 60 sounds, and allNotesOff adds exactly one note-off, for two events in all.
    rig.arp.setPolyphonyCount(2);
    rig.arp.setPolyphonyGap(2);
    EXPECT_EQ(rig.step(), (V{60}));
    EXPECT_EQ(rig.arp.getStepNotes().size(), 2u);
    EXPECT_EQ(rig.arp.getSoundingNotes().size(), 1u);
    rig.allNotesOff();
    EXPECT_EQ(rig.events.size(), 2u);
}

TEST(ArpeggiatorStepping, RandomDrawsEveryVoiceAnew)
{
    Rig rig;
    holdUp(rig, 4);
    rig.setMode("Random");
    rig.arp.setPolyphonyCount(2);
    std::set<int> first, second;
    int together = 0;
    // Over 400 draws each voice should reach all four pitches. At least one draw should pick the
    // same step for both voices and start a single note.
    for (int i = 0; i < 400; ++i)
    {
        const V started = rig.step();
        ASSERT_FALSE(started.empty());
        first.insert(started.front());
        if (started.size() == 2)
            second.insert(started.back());
        else
            ++together; // both voices drew the same step: it sounds once
    }
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(second.size(), 4u);
    EXPECT_GT(together, 0);
}

TEST(ArpeggiatorStepping, RandomOtherPlaysEveryNoteOncePerPassAndReshuffles)
{
    Rig rig;
    rig.setMode("Random Other");
    const V notes = {60, 62, 64, 65, 67, 69, 71, 72};
    rig.hold(notes);
    std::set<V> passes;
    // Six passes of eight triggers. Each pass, once sorted, must equal the held notes, and the
    // unsorted passes must show more than one order.
    for (int pass = 0; pass < 6; ++pass)
    {
        V played;
        for (std::size_t i = 0; i < notes.size(); ++i)
            played.push_back(rig.step().front());
        passes.insert(played);
        std::sort(played.begin(), played.end());
        EXPECT_EQ(played, notes);
    }
    EXPECT_GT(passes.size(), 1u);
}

TEST(ArpeggiatorStepping, VelocitiesFixedAndSpread)
{
    // Each row plays one step of up to three voices. Fixed 50 % with spread 100 % gives 127, 64,
    // 1, while fixed 0 % and 100 % give 1 and 127, so a started note never reaches 0, which the
    // rig would read as a note-off. With held 100 and spread 50 % over two voices, each moves by
    // 31.5, rounded away from zero to 32: 100 + 32 = 132 is held to 127, and 100 − 32 = 68.
    struct Row
    {
        const char* name;
        bool useFixed;
        float fixed;
        bool fromBuffer;
        float spread;
        int voices;
        V expected;
    } rows[] = {
        {"fixed 50 %, spread 100 %", true, 50.0f, false, 100.0f, 3, {127, 64, 1}},
        {"the same from the buffer", true, 50.0f, true, 100.0f, 3, {127, 64, 1}},
        {"fixed 0 %", true, 0.0f, false, 0.0f, 1, {1}},
        {"fixed 100 %", true, 100.0f, true, 0.0f, 1, {127}},
        {"held 100, spread 50 % over two: +-31.5 rounds away", false, 0.0f, false, 50.0f, 2, {127, 68}},
        {"negative spread turns the slope", false, 0.0f, false, -50.0f, 2, {68, 127}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rig rig;
        holdUp(rig, 5);
        std::array<float, 4096> fixedBuffer{};
        fixedBuffer.fill(row.fixed);
        rig.arp.setUseFixedVelocity(row.useFixed);
        if (row.fromBuffer)
        {
            // A value no row expects, so a velocity of 77 would show the scalar taking over from
            // the buffer.
            rig.arp.setFixedVelocity(77.0); // not used while a buffer is given
            rig.arp.setFixedVelocityBuffer(fixedBuffer.data());
        }
        else
        {
            rig.arp.setFixedVelocity(row.fixed);
        }
        rig.arp.setPolyphonyVelocitySpread(row.spread);
        rig.arp.setPolyphonyCount(row.voices);
        rig.step();
        V velocities;
        for (const Event& e : rig.noteOns())
            velocities.push_back(static_cast<int>(e.velocity));
        EXPECT_EQ(velocities, row.expected);
    }
}

TEST(ArpeggiatorStepping, VelocityRandomnessStaysWithinItsAmount)
{
    // 10 % gives +-13 (12.7 rounded); 100 % may reach both limits.
    struct Row
    {
        float randomness;
        int low, high;
    } rows[] = {{10.0f, 51, 77}, {100.0f, 1, 127}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.randomness);
        Rig rig;
        rig.setMode("Up");
        rig.hold({60}, 64);
        std::array<float, 4096> randomness{};
        randomness.fill(row.randomness);
        rig.arp.setVelocityRandomnessBuffer(randomness.data());
        int low = 1000, high = -1000;
        // With held velocity 64 and 10 %, the range is 64 − 13 = 51 to 64 + 13 = 77. 4000 steps
        // make it near certain that both limits appear.
        for (int i = 0; i < 4000; ++i)
            rig.step();
        for (const Event& e : rig.noteOns())
        {
            low = std::min(low, static_cast<int>(e.velocity));
            high = std::max(high, static_cast<int>(e.velocity));
        }
        EXPECT_EQ(low, row.low);
        EXPECT_EQ(high, row.high);
    }
}

TEST(ArpeggiatorStepping, GateEndsNotesAfterItsShareOfTheStep)
{
    // Each expected length is one sample under gate × samples per step. At 120 BPM, 48 kHz and
    // four steps a beat, 60 / 120 × 48000 / 4 = 6000, half is 3000, length 2999. At 44.1 kHz the
    // step is 5512.5, truncated to 5512; half is 2756, length 2755, and a free 125 ms period gives
    // the same 5512. At 90 BPM and two steps a beat the step is 16000; gate 1.5 gives 24000,
    // length 23999.
    struct Row
    {
        const char* name;
        double rate;
        bool synced;
        double tempo;
        double stepsPerBeat;
        float periodMs;
        double gate;
        uint64_t samplesPerStep;
        int64_t length;
    } rows[] = {
        {"synced 120 BPM, 16ths, 48 kHz", 48000.0, true, 120.0, 4.0, 250.0f, 0.5, 6000, 2999},
        {"synced 120 BPM, 16ths, 44.1 kHz", 44100.0, true, 120.0, 4.0, 250.0f, 0.5, 5512, 2755},
        {"free 125 ms, 44.1 kHz", 44100.0, false, 120.0, 4.0, 125.0f, 0.5, 5512, 2755},
        {"synced 90 BPM, 8ths, 48 kHz, gate 1.5", 48000.0, true, 90.0, 2.0, 250.0f, 1.5, 16000, 23999},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rig rig(row.rate);
        rig.setMode("Up");
        rig.hold({60});
        ZeloraDSP::MusicalContextStruct context;
        context.tempo = row.tempo;
        rig.arp.updateContext(context, {});
        rig.arp.setSynced(row.synced);
        rig.arp.setStepsPerBeat(row.stepsPerBeat);
        rig.arp.setStepPeriod(row.periodMs);
        rig.arp.setGate(row.gate);
        rig.block(512);
        rig.block(512, {{188, Arpeggiator::kNoteOnValue}}); // starts at sample 700
        // Running to sample 40000 outlasts the longest note, 700 + 23999, so every gate has ended
        // before the checks.
        while (rig.now < 40000)
            rig.block(512);
        EXPECT_EQ(rig.arp.getSamplesPerStep(), row.samplesPerStep);
        ASSERT_EQ(rig.noteOns().size(), 1u);
        EXPECT_EQ(rig.noteOns()[0].time, 700);
        EXPECT_EQ(firstNoteLength(rig), row.length);
        EXPECT_TRUE(rig.arp.getSoundingNotes().empty());
    }
}

TEST(ArpeggiatorStepping, ChanceDecidesWhetherAStepPlays)
{
    // Chance 100 passes every time.
    Rig always;
    holdUp(always, 1);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(always.step().size(), 1u);

    // Chance 0 still passes one draw in 1001.
    Rig rarely;
    holdUp(rarely, 1);
    rarely.arp.setChance(0.0);
    std::vector<std::pair<unsigned long, float>> everySample;
    // One trigger on every sample of 50 blocks of 4096 gives 204800 draws, enough to count the
    // pass rate.
    for (unsigned long i = 0; i < 4096; ++i)
        everySample.push_back({i, Arpeggiator::kNoteOnValue});
    for (int b = 0; b < 50; ++b)
        rarely.block(4096, everySample);
    const std::size_t passed = rarely.noteOns().size(); // about 205 of 204800
    EXPECT_GT(passed, 120u);
    EXPECT_LT(passed, 300u);
}

TEST(ArpeggiatorStepping, FailedStepsHoldOrAdvanceTheSequence)
{
    for (bool mute : {false, true})
    {
        SCOPED_TRACE(mute ? "mute failed steps" : "drop failed steps");
        Rig rig;
        holdUp(rig, 4);
        // At chance 50 over 400 triggers, about 200 should pass; the bounds 140 and 260 leave room
        // for random spread.
        rig.arp.setChance(50.0);
        rig.arp.setMuteFailedSteps(mute);
        int triggers = 0, passed = 0, played = 0;
        V order;
        for (int i = 0; i < 400; ++i)
        {
            const V started = rig.step();
            ++triggers;
            // The rig's trigger buffer is read back after processing; a step that failed its
            // chance no longer holds the note-on value there.
            const bool kept = rig.trigger[0] == Arpeggiator::kNoteOnValue;
            passed += kept ? 1 : 0;
            ASSERT_EQ(!started.empty(), kept) << "a failed step is rewritten to 0 and sounds nothing";
            if (!started.empty())
            {
                ++played;
                order.push_back(stepIndexOf(started));
            }
        }
        EXPECT_GT(passed, 140);
        EXPECT_LT(passed, 260);
        // Dropped steps leave the order intact; muted ones skip ahead.
        bool inOrder = true;
        for (std::size_t i = 1; i < order.size(); ++i)
            inOrder = inOrder && order[i] == (order[i - 1] + 1) % 4;
        // At chance 50 the muted run is near certain to skip an index somewhere, so inOrder comes
        // out false for it.
        EXPECT_EQ(inOrder, !mute);
        // Every trigger advanced the sequence when failed steps are muted.
        const int advanced = mute ? triggers : played;
        EXPECT_EQ(rig.arp.getStepIndex() % 4, advanced % 4);
    }
}

TEST(ArpeggiatorStepping, MutedStepAdvancesSilentlyAndEndsItsPitch)
{
    Rig rig;
    rig.setMode("Up");
    rig.hold({60, 64});
    // Gate 4 keeps both notes sounding across the next steps, so the muted step has a sounding 60
    // to end.
    rig.arp.setGate(4.0);
    EXPECT_EQ(rig.step(), (V{60}));
    EXPECT_EQ(rig.step(), (V{64}));
    // The muted step is 60's: the sounding 60 ends there, nothing starts.
    const std::size_t before = rig.events.size();
    EXPECT_TRUE(rig.step(Arpeggiator::kMuteValue).empty());
    ASSERT_EQ(rig.events.size(), before + 1);
    EXPECT_FALSE(rig.events.back().on);
    EXPECT_EQ(rig.events.back().pitch, 60);
    // block() has already moved now past the one-sample block, so the note-off sits at now − 1.
    EXPECT_EQ(rig.events.back().time, rig.now - 1);
    EXPECT_EQ(rig.step(), (V{64}));
}

TEST(ArpeggiatorStepping, MidiTriggerModeHoldsNotesUntilTheNoteOffPulse)
{
    Rig rig;
    rig.setMode("Up");
    rig.hold({60, 64});
    rig.arp.setMidiTriggerMode(true);
    // A gate of 0.01 would end the note within a few blocks in normal mode; here 60 silent blocks
    // leave it sounding.
    rig.arp.setGate(0.01);
    rig.block(512, {{10, Arpeggiator::kNoteOnValue}});
    for (int b = 0; b < 60; ++b)
        rig.block(512);
    EXPECT_EQ(rig.events.size(), 1u) << "the gate does not end notes in this mode";
    rig.block(512, {{37, Arpeggiator::kNoteOffValue}});
    ASSERT_EQ(rig.events.size(), 2u);
    EXPECT_FALSE(rig.events[1].on);
    // The note-off lands on the pulse: the start of the last block (now − 512) plus 37.
    EXPECT_EQ(rig.events[1].time, rig.now - 512 + 37);
    EXPECT_TRUE(rig.arp.getSoundingNotes().empty());
}

TEST(ArpeggiatorStepping, ChangingTheTriggerModeEndsSoundingNotes)
{
    for (bool intoTriggerMode : {true, false})
    {
        SCOPED_TRACE(intoTriggerMode ? "into MIDI-trigger mode" : "out of it");
        Rig rig;
        rig.setMode("Up");
        rig.hold({60});
        rig.arp.setMidiTriggerMode(!intoTriggerMode);
        rig.arp.setGate(4.0);
        rig.block(64, {{0, Arpeggiator::kNoteOnValue}});
        rig.block(64);
        ASSERT_EQ(rig.arp.getSoundingNotes().size(), 1u);

        rig.arp.setMidiTriggerMode(intoTriggerMode);
        rig.block(64);
        ASSERT_EQ(rig.events.size(), 2u);
        EXPECT_FALSE(rig.events[1].on);
        // The switch happens between blocks, so the note-off falls on the first sample of the
        // third block, 64 + 64 = 128.
        EXPECT_EQ(rig.events[1].time, 128);
        EXPECT_TRUE(rig.arp.getSoundingNotes().empty());
    }
}

TEST(ArpeggiatorStepping, RetriggeredPitchEndsBeforeItStartsAgain)
{
    // One held note with a gate above 100 %: each step replays a sounding pitch.
    Rig rig;
    rig.setMode("Up");
    rig.hold({60});
    rig.arp.setGate(1.5);
    // The note started at 0 with gate 1.5 is still sounding when the trigger at 100 + 50 = 150
    // arrives. Its note-off and the new note-on both fall at 150, off first, leaving one sounding
    // note.
    rig.block(100, {{0, Arpeggiator::kNoteOnValue}});
    rig.block(100, {{50, Arpeggiator::kNoteOnValue}});
    ASSERT_EQ(rig.events.size(), 3u);
    EXPECT_TRUE(rig.events[0].on);
    EXPECT_FALSE(rig.events[1].on);
    EXPECT_TRUE(rig.events[2].on);
    EXPECT_EQ(rig.events[1].time, 150);
    EXPECT_EQ(rig.events[2].time, 150);
    EXPECT_EQ(rig.arp.getSoundingNotes().size(), 1u);
}

TEST(ArpeggiatorStepping, AllNotesOffEndsEverySoundingNote)
{
    Rig rig;
    holdUp(rig, 3);
    // Gate 8 keeps all three voices sounding after the step, so allNotesOff has three to end.
    // noteBalanceFault with requireAllEnded then finds every note-on matched.
    rig.arp.setGate(8.0);
    rig.arp.setPolyphonyCount(3);
    rig.step();
    ASSERT_EQ(rig.arp.getSoundingNotes().size(), 3u);
    rig.allNotesOff();
    EXPECT_TRUE(rig.arp.getSoundingNotes().empty());
    EXPECT_EQ(noteBalanceFault(rig.events, true), "");

    rig.arp.trigNoteOff(nullptr, 0); // nothing to end
    EXPECT_TRUE(rig.arp.getOutputNotes().notes.empty());
}

TEST(ArpeggiatorStepping, OddBlocksAndTimingValuesStaySafe)
{
    Rig rig;
    holdUp(rig, 2);
    rig.arp.setGate(0.5);
    std::array<float, 4096> trigger{};
    trigger[0] = Arpeggiator::kNoteOnValue;
    // Longer than any buffer: only the first 4096 frames are read.
    rig.arp.process(trigger.data(), 100000, 0, nullptr);
    rig.arp.process(trigger.data(), 0, 0, nullptr);
    // No trigger buffer: gates still run.
    for (int i = 0; i < 10; ++i)
        rig.arp.process(nullptr, 4096, 0, nullptr);
    // With no trigger buffer for ten blocks, the gate alone has ended the note started at sample
    // 0.
    EXPECT_TRUE(rig.arp.getSoundingNotes().empty());

    ZeloraDSP::MusicalContextStruct context;
    for (double tempo :
         {0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        context.tempo = tempo;
        rig.arp.updateContext(context, {});
        // Zero, negative, NaN and infinite tempos all fall back to 120.
        EXPECT_EQ(rig.arp.getTempo(), 120.0) << tempo;
    }

    rig.arp.setSynced(true);
    for (double stepsPerBeat : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()})
    {
        rig.arp.setStepsPerBeat(stepsPerBeat);
        rig.arp.process(trigger.data(), 16, 0, nullptr);
        // Each invalid steps-per-beat value still yields at least one sample per step.
        EXPECT_GE(rig.arp.getSamplesPerStep(), 1u) << stepsPerBeat;
    }

    rig.arp.setSynced(false);
    rig.arp.setStepsPerBeat(4.0);
    rig.arp.setGate(std::numeric_limits<double>::quiet_NaN());
    rig.arp.process(trigger.data(), 16, 0, nullptr);
    EXPECT_TRUE(rig.arp.getSoundingNotes().empty()) << "a gate that is not a number ends notes at once";

    rig.arp.setUseFixedVelocity(true);
    rig.arp.setFixedVelocity(std::numeric_limits<double>::quiet_NaN());
    rig.arp.setVelocityRandomness(1e30);
    // NaN fixed velocity, huge randomness and infinite spread must still start notes, with
    // velocities of at most 127.
    rig.arp.setPolyphonyVelocitySpread(std::numeric_limits<float>::infinity());
    rig.arp.setPolyphonyCount(2);
    rig.arp.setGate(0.5);
    // Clears earlier output so the loop below sees only notes from the next process call.
    rig.arp.getOutputNotes().notesProcessed();
    rig.arp.process(trigger.data(), 16, 0, nullptr);
    int started = 0;
    for (const auto& n : rig.arp.getOutputNotes().notes)
        if (n.velocity > 0)
        {
            ++started;
            EXPECT_LE(n.velocity, 127u);
        }
    EXPECT_GT(started, 0);

    // Extreme jump, offset, gap and voice count must not grow the step list: with two held notes a
    // step holds at most two notes.
    rig.arp.setStepJump(std::numeric_limits<int>::max());
    rig.arp.setSequenceOffset(std::numeric_limits<int>::min());
    rig.arp.setPolyphonyGap(std::numeric_limits<int>::max());
    rig.arp.setPolyphonyCount(std::numeric_limits<int>::max());
    for (int i = 0; i < 4; ++i)
        rig.arp.trigNextNoteOn(0, false);
    EXPECT_LE(rig.arp.getStepNotes().size(), 2u);
}

// Runs without a trigger are passed over in one step; the notes must end on
// the same samples as when every sample is its own block. Gates are chosen to
// end notes inside blocks, on block edges and never; triggers and resets sit
// at block starts, ends and in between; MIDI-trigger mode ends notes on
// note-off values.
TEST(ArpeggiatorStepping, LongBlocksEndNotesOnTheSamplesOfSingleSampleBlocks)
{
    struct Case
    {
        double gate;
        bool midiTrigger;
    };
    // Gates 0.999 and 1.0 put note ends just before and at one full step, 2.5 overlaps later
    // steps, and 0.01 ends almost at once; the last case runs MIDI-trigger mode.
    const Case cases[] = {{0.5, false}, {0.999, false}, {1.0, false}, {2.5, false}, {0.01, false}, {0.5, true}};
    const std::vector<std::pair<int64_t, float>> pulses = {
        {0, Arpeggiator::kNoteOnValue},    {37, Arpeggiator::kNoteOnValue},   {95, Arpeggiator::kNoteOffValue},
        {96, Arpeggiator::kMuteValue},     {511, Arpeggiator::kNoteOnValue},  {512, Arpeggiator::kNoteOnValue},
        {700, Arpeggiator::kNoteOffValue}, {1100, Arpeggiator::kNoteOnValue}, {1500, Arpeggiator::kNoteOnValue}};
    const std::vector<int64_t> resets = {96, 600};
    constexpr int64_t kLength = 2600;

    for (const Case& c : cases)
    {
        const auto run = [&](Rig& rig, unsigned long blockLength) {
            rig.arp.setSynced(false);
            rig.arp.setStepPeriod(2.0f); // 96 samples at 48 kHz
            rig.arp.setGate(c.gate);
            rig.arp.setMidiTriggerMode(c.midiTrigger);
            holdUp(rig, 4);
            // Pulses and resets move from absolute samples to offsets within each block, each
            // falling in the block whose range [start, start + frames) holds it. The last block is
            // cut by min to end at kLength.
            for (int64_t start = 0; start < kLength; start += static_cast<int64_t>(blockLength))
            {
                const auto frames = static_cast<unsigned long>(std::min<int64_t>(blockLength, kLength - start));
                std::vector<std::pair<unsigned long, float>> inBlock;
                for (const auto& [at, value] : pulses)
                    if (at >= start && at < start + static_cast<int64_t>(frames))
                        inBlock.emplace_back(static_cast<unsigned long>(at - start), value);
                std::vector<unsigned long> resetsInBlock;
                for (const int64_t at : resets)
                    if (at >= start && at < start + static_cast<int64_t>(frames))
                        resetsInBlock.push_back(static_cast<unsigned long>(at - start));
                rig.block(frames, inBlock, resetsInBlock);
            }
        };
        // The one-sample run is the reference. Blocks of 512, 100, 4096 and 17 samples place their
        // edges at different points among the pulses and gate ends.
        Rig reference;
        run(reference, 1);
        ASSERT_FALSE(reference.events.empty());
        for (const unsigned long blockLength : {512ul, 100ul, 4096ul, 17ul})
        {
            Rig rig;
            run(rig, blockLength);
            ASSERT_EQ(rig.events.size(), reference.events.size()) << "gate " << c.gate << ", blocks of " << blockLength;
            for (std::size_t i = 0; i < rig.events.size(); ++i)
            {
                EXPECT_EQ(rig.events[i].on, reference.events[i].on) << i;
                EXPECT_EQ(rig.events[i].pitch, reference.events[i].pitch) << i;
                EXPECT_EQ(rig.events[i].time, reference.events[i].time)
                    << "event " << i << ", gate " << c.gate << ", blocks of " << blockLength;
            }
        }
    }
}
