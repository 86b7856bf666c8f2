// Every generated note-on gets its note-off, whatever changes while notes
// sound: each case changes something mid-note, then every key is released
// and the output must end with nothing sounding.
#include "engine/ArpKernelRig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ArpRig;

namespace
{
constexpr int64_t kChange = 50400; // a block boundary while notes sound
constexpr int64_t kRelease = 100320;
constexpr int64_t kEnd = 400000;
constexpr int kChord[4] = {60, 64, 67, 71};

struct Case
{
    const char* name;
    bool midiTrigger; // steps come from trigger note 2, pressed every 12000 samples
    std::function<void(Host&)> change;
};

void releaseAll(Host& host, int64_t at)
{
    for (int pitch : kChord)
        host.noteOff(at, pitch);
    host.noteOff(at, 2);
}
} // namespace

TEST(ArpKernelNoteBalance, EveryNoteEndsWhateverChangesMidNote)
{
    const std::vector<Case> cases = {
        {"notes released", false, [](Host& h) { releaseAll(h, h.now); }},
        {"transport stops", false, [](Host& h) { h.playing = false; }},
        {"transport jumps back", false, [](Host& h) { h.ppq = 0.5; }},
        {"tempo halves", false, [](Host& h) { h.tempo = 60.0; }},
        {"play mode", false, [](Host& h) { h.set(kPlayMode, 17); }},
        {"rate faster", false, [](Host& h) { h.set(kTriggerSyncRate, 2); }},
        {"rate slower", false, [](Host& h) { h.set(kTriggerSyncRate, 8); }},
        {"rate multiplier", false, [](Host& h) { h.set(kTriggerRateMultiplier, 0); }},
        {"pattern", false, [](Host& h) { h.set(kPattern, 5); }},
        {"pattern mode", false,
         [](Host& h) {
             h.set(kPatternMode, 1);
             h.set(kPattern, 12);
         }},
        {"octave range", false, [](Host& h) { h.set(kOctaveRange, 3); }},
        {"octave range off", false, [](Host& h) { h.set(kOctaveRange, 0); }},
        {"octave offset", false, [](Host& h) { h.set(kOctaveOffset, -2); }},
        {"chord mode", false, [](Host& h) { h.set(kChordMode, 1); }},
        {"reversed", false,
         [](Host& h) {
             h.set(kReversed, 1);
             h.set(kForwardAndBackward, 1);
         }},
        {"bass note", false, [](Host& h) { h.set(kBassMode, 2); }},
        {"polyphony", false, [](Host& h) { h.set(kPolyphonyCount, 4); }},
        {"gate shortened", false, [](Host& h) { h.set(kGate, 5); }},
        {"sustain pedal over the release", false,
         [](Host& h) {
             h.send(h.now, 0xB0, 64, 127);
             releaseAll(h, h.now + 100);
             h.send(h.now + 20000, 0xB0, 64, 0);
         }},
        {"trigger mode free", false, [](Host& h) { h.set(kTriggerMode, 0); }},
        {"trigger mode sync", false, [](Host& h) { h.set(kTriggerMode, 1); }},
        {"trigger mode MIDI note (a preset load)", false, [](Host& h) { h.set(kTriggerMode, 3); }},
        {"panic", false, [](Host& h) { h.kernel->sendMidiPanic(); }},
        {"trigger mode beat while the trigger is held", true, [](Host& h) { h.set(kTriggerMode, 2); }},
        {"trigger note changed while held", true, [](Host& h) { h.set(kTriggerMidiNote, 5); }},
        {"panic while the trigger is held", true, [](Host& h) { h.kernel->sendMidiPanic(); }},
        {"chord released while the trigger is held", true,
         [](Host& h) {
             for (int pitch : kChord)
                 h.noteOff(h.now, pitch);
         }},
        {"play mode while the trigger is held", true, [](Host& h) { h.set(kPlayMode, 2); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host;
        host.set(kPlayMode, 1);
        host.set(kOctaveRange, 1);
        host.set(kGate, 300); // notes overlap three steps
        if (c.midiTrigger)
            host.set(kTriggerMode, 3);
        host.settle();
        for (int pitch : kChord)
            host.noteOn(0, pitch);
        if (c.midiTrigger)
            for (int64_t at = 100; at < kRelease; at += 12000)
            {
                host.noteOn(at, 2);
                host.noteOff(at + 8000, 2);
            }

        host.runTo(kChange, 480);
        ASSERT_GT(balanceOf(host.output).sounding, 0);
        c.change(host);
        host.runTo(kRelease, 480);
        releaseAll(host, host.now);
        host.runTo(kEnd, 480);

        const Balance balance = balanceOf(host.output);
        EXPECT_EQ(balance.sounding, 0) << describe(host.output);
        EXPECT_EQ(balance.unmatchedOffs, 0);
        EXPECT_EQ(balance.doubleOns, 0);
    }
}

TEST(ArpKernelNoteBalance, ChangingTheTriggerNoteEndsTheNotesAtOnce)
{
    Host host;
    host.set(kTriggerMode, 3);
    host.settle();
    host.noteOn(0, 60);
    host.noteOn(100, 2);
    host.runTo(960, 480);
    host.set(kTriggerMidiNote, 5);
    host.noteOff(2000, 2); // the old trigger key, now an ordinary key
    host.runTo(4800, 480);
    const std::vector<Event> expected = {{0x90, 60, 100, 100}, {0x90, 60, 0, 960}};
    EXPECT_EQ(host.output, expected) << describe(host.output);
}

TEST(ArpKernelNoteBalance, PanicEndsGeneratedNotesWithTheirNoteOffs)
{
    Host host;
    host.set(kTriggerMode, 3);
    host.settle();
    host.noteOn(0, 60);
    host.noteOn(0, 64);
    host.noteOn(100, 2);
    host.runTo(960, 480);
    host.kernel->sendMidiPanic();
    host.runTo(1440, 480);
    const std::vector<Event> expected = {{0x90, 60, 100, 100}, {0x90, 60, 0, 960}};
    EXPECT_EQ(host.output, expected) << describe(host.output);
    EXPECT_TRUE(host.kernel->notes.notes.empty());
}
