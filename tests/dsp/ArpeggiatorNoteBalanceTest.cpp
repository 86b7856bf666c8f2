#include "dsp/ArpeggiatorRig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ArpTest;
using V = std::vector<int>;
using Pulses = std::vector<std::pair<unsigned long, float>>;

// An arpeggiator's worst failure is a stuck note. Every scenario below plays
// for a while, then either ends everything with allNotesOff or stops
// triggering and lets the notes end by themselves; in both cases each
// note-on must have been ended exactly once before its pitch started again,
// and nothing may be left sounding.

namespace
{
constexpr unsigned long kBlock = 512;
constexpr int kPlayBlocks = 90;       // about 0.96 s at 48 kHz
constexpr int kTailBlocks = 120;      // longer than the longest gate below
constexpr int64_t kStepLength = 3000; // the free step period below, in samples

// Value at absolute sample t of the trigger signal, 0 for none.
using TriggerShape = std::function<float(int64_t t)>;

float everyStep(int64_t t)
{
    return t % kStepLength == 0 ? Arpeggiator::kNoteOnValue : 0.0f;
}

struct Scenario
{
    std::string name;
    std::function<void(Rig&)> setup;
    // Called before block b of the playing phase.
    std::function<void(Rig&, int b)> during = [](Rig&, int) {};
    TriggerShape trigger = everyStep;
    // In MIDI-trigger mode the tail releases the trigger note, unless no
    // trigger note is played at all.
    bool releaseTriggerNote = true;
};

void play(Rig& rig, const Scenario& s)
{
    rig.arp.setStepPeriod(62.5f); // 3000 samples at 48 kHz
    rig.hold({60, 64, 67, 72, 76});
    s.setup(rig);
    for (int b = 0; b < kPlayBlocks; ++b)
    {
        s.during(rig, b);
        Pulses pulses;
        for (unsigned long i = 0; i < kBlock; ++i)
            if (const float v = s.trigger(rig.now + static_cast<int64_t>(i)); v != 0.0f)
                pulses.push_back({i, v});
        rig.block(kBlock, pulses);
    }
}

void runScenario(const Scenario& s)
{
    SCOPED_TRACE(s.name);
    {
        // Ended at once.
        Rig rig;
        play(rig, s);
        ASSERT_GE(rig.noteOns().size(), 3u) << "the scenario must play";
        EXPECT_EQ(noteBalanceFault(rig.events, false), "");
        rig.allNotesOff();
        EXPECT_TRUE(rig.arp.getSoundingNotes().empty());
        EXPECT_EQ(noteBalanceFault(rig.events, true), "") << "after allNotesOff";
    }
    {
        // Left to end by itself: the gates run out, or in MIDI-trigger mode
        // the trigger note is released.
        Rig rig;
        play(rig, s);
        const bool release = rig.arp.getMidiTriggerMode() && s.releaseTriggerNote;
        rig.block(kBlock, release ? Pulses{{0, Arpeggiator::kNoteOffValue}} : Pulses{});
        for (int b = 0; b < kTailBlocks; ++b)
            rig.block(kBlock);
        EXPECT_EQ(noteBalanceFault(rig.events, true), "") << "after the tail";
    }
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> list;

    // Every play mode, overlapping gates, and an octave range whose copies
    // repeat held pitches (60 + 12 and 64 + 12 are held too).
    for (const auto& mode : allPlayModes())
        list.push_back({"mode " + mode.name, [name = mode.name](Rig& r) {
                            r.setMode(name);
                            r.arp.setGate(1.5);
                            r.arp.setOctaveRange(1);
                            r.arp.computeArpNotes();
                        }});

    list.push_back({"play mode changes mid-pattern", [](Rig& r) { r.arp.setGate(2.0); },
                    [](Rig& r, int b) {
                        if (b % 7 == 3)
                        {
                            r.arp.setPlayMode((b / 7) % static_cast<int>(allPlayModes().size()));
                            r.arp.setReversed(b % 2 == 0);
                            r.arp.setChordMode(b % 3 == 0);
                            r.arp.computeArpNotes();
                        }
                    }});

    list.push_back({"chord changes", [](Rig& r) { r.arp.setGate(2.5); },
                    [](Rig& r, int b) {
                        if (b == 20)
                        {
                            r.releaseAll();
                            r.hold({62, 65, 69});
                        }
                        if (b == 40)
                        {
                            r.release({62});
                            r.hold({72, 60});
                        }
                    }});

    list.push_back({"all released, then played again", [](Rig& r) { r.arp.setGate(1.2); },
                    [](Rig& r, int b) {
                        if (b == 30)
                            r.releaseAll();
                        if (b == 50)
                            r.hold({61, 66});
                    }});

    list.push_back({"sustain pedal", [](Rig& r) { r.arp.setGate(1.5); },
                    [](Rig& r, int b) {
                        if (b == 10)
                            r.sustain(true);
                        if (b == 15)
                            r.release({60, 64, 67});
                        if (b == 25)
                            r.hold({59, 62});
                        if (b == 35)
                            r.sustain(false);
                    }});

    list.push_back({"gate 4: four overlapping steps", [](Rig& r) { r.arp.setGate(4.0); }});

    list.push_back({"one held note, gate 1.5", [](Rig& r) {
                        r.releaseAll();
                        r.hold({60});
                        r.arp.setGate(1.5);
                    }});

    // Swing 0.5 on the step grid: steps come long, short, long...; a gate of
    // 1 - swing just fills the short interval, a longer one outlasts it, so
    // the repeated pitch is retriggered while it sounds.
    for (const double gate : {0.5, 0.75})
        list.push_back({"swing with gate " + std::to_string(gate),
                        [gate](Rig& r) {
                            r.releaseAll();
                            r.hold({60});
                            r.arp.setGate(gate);
                        },
                        [](Rig&, int) {},
                        [](int64_t t) {
                            const int64_t pair = t % (2 * kStepLength);
                            return pair == 0 || pair == kStepLength + kStepLength / 2 ? Arpeggiator::kNoteOnValue
                                                                                      : 0.0f;
                        }});

    list.push_back({"polyphony 3, gap 2, mirrored", [](Rig& r) {
                        r.arp.setPolyphonyCount(3);
                        r.arp.setPolyphonyGap(2);
                        r.arp.setPolyphonyNoteLookup(1);
                        r.arp.setGate(2.0);
                    }});

    list.push_back({"polyphony picking one step twice", [](Rig& r) {
                        r.releaseAll();
                        r.hold({60, 64});
                        r.arp.setPolyphonyCount(2);
                        r.arp.setPolyphonyGap(2);
                        r.arp.setGate(1.5);
                    }});

    list.push_back({"polyphony with an octave range", [](Rig& r) {
                        r.setMode("Up");
                        r.arp.setOctaveRange(2);
                        r.arp.computeArpNotes();
                        r.arp.setPolyphonyCount(4);
                        r.arp.setPolyphonyGap(5);
                        r.arp.setGate(3.0);
                    }});

    list.push_back({"random with polyphony", [](Rig& r) {
                        r.setMode("Random");
                        r.arp.setPolyphonyCount(4);
                        r.arp.setGate(2.0);
                    }});

    list.push_back({"note repeat 3", [](Rig& r) {
                        r.arp.setNoteRepeat(3);
                        r.arp.setGate(2.0);
                    }});

    list.push_back({"jump -1, offset 3, note repeat 2", [](Rig& r) {
                        r.arp.setStepJump(-1);
                        r.arp.setSequenceOffset(3);
                        r.arp.setNoteRepeat(2);
                        r.arp.setGate(1.7);
                    }});

    list.push_back({"chord mode with bass", [](Rig& r) {
                        r.arp.setChordMode(true);
                        r.arp.setBassMode(1);
                        r.arp.setOctaveRange(1);
                        r.arp.computeArpNotes();
                        r.arp.setGate(3.0);
                    }});

    list.push_back({"sequence repeats, then reset",
                    [](Rig& r) {
                        r.arp.setSequenceRepeats(1);
                        r.arp.setGate(3.0);
                    },
                    [](Rig& r, int b) {
                        if (b == 60)
                            r.block(1, {}, {0});
                    }});

    list.push_back({"chance 90 with muted steps",
                    [](Rig& r) {
                        r.arp.setChance(90.0); // high enough that the run always plays, low enough to fail some steps
                        r.arp.setMuteFailedSteps(true);
                        r.arp.setGate(2.0);
                    },
                    [](Rig&, int) {},
                    [](int64_t t) {
                        if (t % kStepLength != 0)
                            return 0.0f;
                        return (t / kStepLength) % 3 == 2 ? Arpeggiator::kMuteValue : Arpeggiator::kNoteOnValue;
                    }});

    list.push_back({"same pitch on another channel", [](Rig& r) { r.arp.setGate(3.0); },
                    [](Rig& r, int b) {
                        if (b == 20)
                        {
                            r.releaseAll();
                            r.hold({60, 64}, 90, 3);
                        }
                    }});

    list.push_back({"allNotesOff mid-pattern", [](Rig& r) { r.arp.setGate(2.0); },
                    [](Rig& r, int b) {
                        if (b == 33)
                        {
                            r.allNotesOff();
                            EXPECT_TRUE(r.arp.getSoundingNotes().empty());
                        }
                    }});

    // MIDI-trigger mode: steps on the trigger note, ends on its release.
    list.push_back({"MIDI-trigger mode", [](Rig& r) { r.arp.setMidiTriggerMode(true); }, [](Rig&, int) {},
                    [](int64_t t) {
                        const int64_t phase = t % kStepLength;
                        if (phase == 0)
                            return Arpeggiator::kNoteOnValue;
                        // Every third step the trigger note is not released
                        // before the next one.
                        if (phase == kStepLength / 2 && (t / kStepLength) % 3 != 1)
                            return Arpeggiator::kNoteOffValue;
                        return 0.0f;
                    }});

    list.push_back({"switch into MIDI-trigger mode while notes sound", [](Rig& r) { r.arp.setGate(4.0); },
                    [](Rig& r, int b) {
                        if (b == 40)
                            r.arp.setMidiTriggerMode(true);
                    },
                    // From the switch on, no trigger note comes at all.
                    [](int64_t t) { return t < 40 * static_cast<int64_t>(kBlock) ? everyStep(t) : 0.0f; }, false});

    list.push_back({"switch out of MIDI-trigger mode while notes sound",
                    [](Rig& r) {
                        r.arp.setMidiTriggerMode(true);
                        r.arp.setGate(4.0);
                    },
                    [](Rig& r, int b) {
                        if (b == 40)
                            r.arp.setMidiTriggerMode(false);
                    }});

    return list;
}
} // namespace

TEST(ArpeggiatorNoteBalance, EveryNoteOnGetsItsNoteOff)
{
    for (const Scenario& s : scenarios())
        runScenario(s);
}
