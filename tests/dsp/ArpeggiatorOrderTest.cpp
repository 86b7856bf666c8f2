/*
 * Checks the step orders the arpeggiator builds from held notes, using a rig that sets a mode,
 * holds notes and reads back step pitches. The tables give expected steps as indices into the
 * pitch-sorted notes, for four, five and small note counts. Further tests cover entry versus pitch
 * order, the reverse settings, octave copies, chord and bass groups, and signed pitches outside
 * 0..127. They also cover empty input, out-of-range mode indices, the Random Once shuffle,
 * clampIndex wrapping and mirroring, and the two built-in mode lists.
 */
#include "dsp/ArpeggiatorRig.h"

#include "Instrument/MidiEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ArpTest;
using V = std::vector<int>;

namespace
{
// Entered out of pitch order, so that the pitch-ordered rules must sort.
const V kFiveNotes = {60, 64, 67, 72, 76};
const V kEntryOrder = {72, 60, 76, 64, 67};

// Steps of `mode` for the lowest `count` of the five notes, as indices into
// their pitch order.
V orderFor(const std::string& mode, int count)
{
    Rig rig;
    rig.setMode(mode);
    V entered;
    // Keeps entry order but drops the notes above the lowest count. With count 4, the rig holds
    // 72, 60, 64, 67.
    for (int p : kEntryOrder)
        if (std::find(kFiveNotes.begin(), kFiveNotes.begin() + count, p) != kFiveNotes.begin() + count)
            entered.push_back(p);
    rig.hold(entered);
    V indices;
    // Each step pitch maps back to its index in kFiveNotes. A pitch not in the list would give 5.
    for (int p : rig.stepPitches())
        indices.push_back(static_cast<int>(std::find(kFiveNotes.begin(), kFiveNotes.end(), p) - kFiveNotes.begin()));
    return indices;
}

// The lists hold expected step indices with the lowest four notes and with all five held. A list's
// length is the mode's step count, not the note count: Walk Up has six steps for five notes.
struct OrderRow
{
    const char* mode;
    V four;
    V five;
};

const OrderRow kOrderTable[] = {
    {"Converge", {0, 3, 1, 2}, {0, 4, 1, 3, 2}},
    {"Walk Up", {0, 2, 1, 3}, {0, 2, 1, 3, 2, 4}},
    {"Climb Up", {0, 1, 2, 1, 2, 3}, {0, 1, 2, 1, 2, 3, 2, 3, 4}},
    {"Pinky", {0, 3, 1, 3, 2, 3}, {0, 4, 1, 4, 2, 4, 3, 4}},
    {"Thumb", {0, 1, 0, 2, 0, 3}, {0, 1, 0, 2, 0, 3, 0, 4}},
    {"Trance 3", {0, 1, 2, 0, 1, 3}, {0, 1, 2, 0, 1, 3, 0, 1, 4}},
    {"Trance 4", {0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 4}},
    {"Trance 3 Up", {0, 1, 2, 0, 2, 3}, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
    {"Trance 4 Up", {0, 2, 3}, {0, 2, 3, 4}},
    {"Vastrello", {2, 3, 1, 0}, {2, 3, 1, 0, 3, 4, 2, 1}},
    {"Brakkon", {0, 1, 0, 1, 3, 1}, {0, 1, 0, 1, 3, 1, 4, 2}},
    {"Continue", {0, 2}, {0, 2, 4}},
    {"Lunerai", {0, 3, 2, 3, 1, 3}, {0, 4, 2, 4, 1, 4, 3, 4, 2, 4}},
    {"Gratitude", {1, 3}, {1, 3, 4, 1, 2, 0, 2, 4}},
    {"Ternarium", {0, 1}, {0, 1, 4, 3, 2, 4, 1, 2}},
    {"Diverge", {2, 1, 3, 0}, {2, 3, 1, 4, 0}},
    // The simple pitch rules, for completeness of the same path.
    {"Up", {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
    {"Down", {3, 2, 1, 0}, {4, 3, 2, 1, 0}},
    {"Up & Down", {0, 1, 2, 3, 2, 1}, {0, 1, 2, 3, 4, 3, 2, 1}},
    {"Down & Up", {3, 2, 1, 0, 1, 2}, {4, 3, 2, 1, 0, 1, 2, 3}},
    {"Converge & Diverge", {0, 3, 1, 2, 1, 3}, {0, 4, 1, 3, 2, 3, 1, 4}},
};

// Expected step indices when only count notes are held. Several modes repeat or skip notes here,
// as Vastrello plays one note four times.
struct SmallRow
{
    const char* mode;
    int count;
    V order;
};

const SmallRow kSmallLists[] = {
    {"Walk Up", 2, {0}},
    {"Continue", 2, {0}},
    {"Continue", 3, {0, 2}},
    {"Gratitude", 2, {1}},
    {"Gratitude", 3, {1}},
    {"Ternarium", 3, {0, 1}},
    {"Vastrello", 1, {0, 0, 0, 0}},
    {"Vastrello", 2, {1, 1, 1, 0}},
    {"Brakkon", 1, {0, 0}},
    {"Brakkon", 2, {0, 1, 1}},
    {"Brakkon", 3, {0, 1, 0, 2, 0}},
    // Trance rules with no more notes than repeated steps keep pitch order.
    {"Trance 3", 2, {0, 1}},
    {"Trance 4", 3, {0, 1, 2}},
    {"Trance 3 Up", 2, {0, 1}},
    {"Trance 4 Up", 3, {0, 1, 2}},
    // Rules that need two notes leave a single one alone.
    {"Pinky", 1, {0}},
    {"Thumb", 1, {0}},
    {"Lunerai", 1, {0}},
    {"Gratitude", 1, {0}},
};
} // namespace

TEST(ArpeggiatorOrder, EveryRowOfTheOrderTable)
{
    for (const OrderRow& row : kOrderTable)
    {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(orderFor(row.mode, 4), row.four);
        EXPECT_EQ(orderFor(row.mode, 5), row.five);
    }
}

TEST(ArpeggiatorOrder, SmallLists)
{
    for (const SmallRow& row : kSmallLists)
    {
        SCOPED_TRACE(std::string(row.mode) + " with " + std::to_string(row.count));
        EXPECT_EQ(orderFor(row.mode, row.count), row.order);
    }
}

TEST(ArpeggiatorOrder, EntryOrderAndPitchOrder)
{
    struct Row
    {
        const char* mode;
        V steps;
    } rows[] = {{"Normal", {67, 60, 64}}, {"Reversed", {64, 60, 67}}, {"Up", {60, 64, 67}}, {"Down", {67, 64, 60}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        Rig rig;
        rig.setMode(row.mode);
        rig.hold({67, 60, 64});
        EXPECT_EQ(rig.stepPitches(), row.steps);
    }
}

TEST(ArpeggiatorOrder, SettingsReverseAndComeBackLikeTheFlags)
{
    Rig rig;
    rig.setMode("Normal");
    rig.hold({67, 60, 64, 72});
    rig.arp.setReversed(true);
    rig.arp.computeArpNotes();
    EXPECT_EQ(rig.stepPitches(), (V{72, 64, 60, 67}));
    // Going forward and backward walks back without repeating either end. After 72 64 60 67 comes
    // 60 64, giving six steps for four notes.
    rig.arp.setForwardAndBackward(true);
    rig.arp.computeArpNotes();
    EXPECT_EQ(rig.stepPitches(), (V{72, 64, 60, 67, 60, 64}));
    // Both settings on a mode that already reverses: reversed once.
    rig.setMode("Down");
    EXPECT_EQ(rig.stepPitches(), (V{72, 67, 64, 60, 64, 67}));
}

TEST(ArpeggiatorOrder, OctaveRangeAppendsWholeCopiesOfTheList)
{
    Rig rig;
    rig.setMode("Up");
    rig.hold({77, 60});
    rig.arp.setOctaveRange(1);
    rig.arp.computeArpNotes();
    // With Up, the held pair is ordered as 60, 77 and the copy 72, 89 follows it, rather than all
    // four being sorted.
    EXPECT_EQ(rig.stepPitches(), (V{60, 77, 72, 89}));

    // The copies are ordered with the rest: Down & Up over the whole list.
    rig.setMode("Down & Up");
    // Down & Up walks the four-entry list 60 77 72 89 backwards, then forwards again without its
    // ends.
    EXPECT_EQ(rig.stepPitches(), (V{89, 72, 77, 60, 77, 72}));

    // Copies are new notes: no offset, arrival or release of their own.
    const auto copy = rig.arp.getGroup(0).front();
    EXPECT_EQ(copy.arrival, 0);
    EXPECT_EQ(copy.offset, 0);
}

TEST(ArpeggiatorOrder, ChordModeMakesOneStepPerOctave)
{
    Rig rig;
    rig.setMode("Up");
    rig.hold({64, 60});
    rig.arp.setChordMode(true);
    rig.arp.setOctaveRange(2);
    rig.arp.computeArpNotes();
    // Range 2 gives the held chord plus two copies, each one 12 higher, so three groups. Each
    // group is in pitch order even though 64 was entered first.
    ASSERT_EQ(rig.arp.getGroupCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto group = rig.arp.getGroup(i);
        ASSERT_EQ(group.size(), 2u);
        EXPECT_EQ(group[0].pitch, 60 + 12 * static_cast<int>(i));
        EXPECT_EQ(group[1].pitch, 64 + 12 * static_cast<int>(i));
    }
}

TEST(ArpeggiatorOrder, BassNoteBelowTheLowestNoteFollowsTheOctaveOffset)
{
    Rig rig;
    rig.setMode("Normal");
    rig.hold({67, 60, 64});
    rig.arp.setBassMode(2);
    rig.arp.setOctaveOffset(1);
    rig.arp.setChordMode(true);
    rig.arp.computeArpNotes();
    ASSERT_EQ(rig.arp.getBassGroup().size(), 1u);
    // Both bass expectations in this file fit the lowest shifted note minus bassMode octaves. Here
    // that is 72 - 24 = 48; in the signed-pitch test it is 8 - 36 = -28.
    EXPECT_EQ(rig.arp.getBassGroup()[0].pitch, 48);
    ASSERT_EQ(rig.arp.getGroupCount(), 1u);
    V chord;
    for (const auto& n : rig.arp.getGroup(0))
        chord.push_back(n.pitch);
    // The chord keeps entry order, with every pitch one octave up from 67, 60, 64.
    EXPECT_EQ(chord, (V{79, 72, 76}));

    rig.arp.setBassMode(0);
    rig.arp.computeArpNotes();
    // Bass mode 0 leaves the bass group empty after the next rebuild.
    EXPECT_TRUE(rig.arp.getBassGroup().empty());
}

// Pitches are signed and never wrap: what lies outside 0..127 stays visible
// as such and produces no MIDI message.
TEST(ArpeggiatorOrder, PitchesBeyondTheMidiRangeStaySigned)
{
    Rig rig;
    rig.setMode("Up");
    rig.hold({120});
    rig.arp.setOctaveRange(2);
    rig.arp.computeArpNotes();
    // 132 and 144 stay as they are, beyond 127, instead of wrapping or being clamped.
    EXPECT_EQ(rig.stepPitches(), (V{120, 132, 144}));

    Rig low;
    low.setMode("Up");
    low.hold({20});
    low.arp.setBassMode(3);
    low.arp.setOctaveOffset(-1);
    low.arp.computeArpNotes();
    EXPECT_EQ(low.arp.getBassGroup()[0].pitch, -28);
    EXPECT_EQ(low.stepPitches(), (V{8}));

    // The step sounds the in-range note; the bass note exists but has no byte.
    low.step();
    ASSERT_FALSE(low.arp.getSoundingNotes().empty());
    bool sawBass = false;
    for (const Event& e : low.events)
        if (e.pitch == -28)
        {
            sawBass = true;
            ZeloraDSP::Note n;
            n.pitch = e.pitch;
            n.velocity = e.velocity;
            // forNote returns no value for a pitch outside the MIDI range, so no message is built
            // for the bass note.
            EXPECT_FALSE(ZeloraDSP::MidiEvent::forNote(n, e.time).has_value());
        }
    EXPECT_TRUE(sawBass);
}

TEST(ArpeggiatorOrder, NoHeldNotesGiveNoSteps)
{
    Rig rig;
    rig.setMode("Up");
    rig.arp.setBassMode(1);
    rig.hold({60, 64});
    rig.releaseAll();
    // Releasing every held note leaves no groups, no bass note and no step to play.
    EXPECT_EQ(rig.arp.getGroupCount(), 0u);
    EXPECT_TRUE(rig.arp.getBassGroup().empty());
    EXPECT_TRUE(rig.step().empty());

    // The arpeggiator has no notes state bound. Rebuilding and triggering must still produce no
    // groups and no output notes.
    ZeloraDSP::Arpeggiator unbound(allPlayModes());
    unbound.computeArpNotes();
    unbound.trigNextNoteOn(0, false);
    EXPECT_EQ(unbound.getGroupCount(), 0u);
    EXPECT_TRUE(unbound.getOutputNotes().notes.empty());
}

TEST(ArpeggiatorOrder, PlayModeBeyondTheListPlaysTheNearestMode)
{
    Rig rig;
    rig.hold({67, 60, 64});
    rig.arp.setPlayMode(1000);
    rig.arp.computeArpNotes();
    // The last mode, Ternarium, plays 0 1 of three notes.
    EXPECT_EQ(rig.stepPitches(), (V{60, 64}));
    // Negative indices play the first mode, Normal, so the steps follow entry order.
    rig.arp.setPlayMode(-3);
    rig.arp.computeArpNotes();
    EXPECT_EQ(rig.stepPitches(), (V{67, 60, 64}));
}

TEST(ArpeggiatorOrder, RandomOnceKeepsOneShuffleUntilTheNextRebuild)
{
    Rig rig;
    rig.setMode("Random Once");
    const V notes = {60, 62, 64, 65, 67, 69, 71, 72};
    rig.hold(notes);
    const V first = rig.stepPitches();
    V sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorting the shuffled steps gives back the held notes, so the shuffle only reorders: no note
    // is lost or repeated.
    EXPECT_EQ(sorted, notes);

    // Stepping through two passes plays that one order twice.
    V played;
    // Sixteen steps cover two passes over the eight notes. Both passes must match the first order
    // read.
    for (std::size_t i = 0; i < 2 * notes.size(); ++i)
        played.push_back(rig.step().front());
    V twice = first;
    twice.insert(twice.end(), first.begin(), first.end());
    EXPECT_EQ(played, twice);

    // A rebuild draws again (8! orders: a repeat five times over is no chance).
    std::set<V> orders{first};
    for (int i = 0; i < 5; ++i)
    {
        rig.arp.computeArpNotes();
        orders.insert(rig.stepPitches());
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST(ArpeggiatorOrder, ClampIndexWrapsOrMirrors)
{
    ZeloraDSP::Arpeggiator arp(allPlayModes());
    struct Row
    {
        int index, count;
        bool mirror;
        int lookup, expected;
    } rows[] = {
        {0, 0, false, 0, 0}, {5, 0, true, 1, 0},  {-1, 4, false, 0, 3}, {-5, 4, false, 0, 3},
        {9, 4, false, 0, 1}, {6, 5, true, 0, 1},  {6, 5, false, 1, 1},  {6, 5, true, 1, 3},
        {8, 5, true, 1, 1},  {-6, 5, true, 1, 3}, {0, 1, true, 1, 0},   {7, 1, true, 1, 0},
    };
    for (const Row& r : rows)
    {
        arp.setPolyphonyNoteLookup(r.lookup);
        EXPECT_EQ(arp.clampIndex(r.index, r.count, r.mirror), r.expected)
            << r.index << " of " << r.count << " mirror " << r.mirror << " lookup " << r.lookup;
    }
    arp.setPolyphonyNoteLookup(1);
    V walk;
    for (int i = 0; i <= 8; ++i)
        walk.push_back(arp.clampIndex(i, 3, true));
    // A mirrored walk repeats each end, so its period is 2 × 3 = 6. By the same rule, index 6 of
    // count 5 lands on 3, as in the rows above.
    EXPECT_EQ(walk, (V{0, 1, 2, 2, 1, 0, 0, 1, 2}));
}

TEST(ArpeggiatorOrder, BuiltInModeLists)
{
    auto names = [](const ZeloraDSP::Arpeggiator& arp) {
        std::vector<std::string> n;
        for (const auto& m : arp.getPlayModes())
            n.push_back(m.name);
        return n;
    };
    // The boolean constructor builds one of two built-in lists: five modes with true and sixteen
    // with false.
    EXPECT_EQ(names(ZeloraDSP::Arpeggiator(true)),
              (std::vector<std::string>{"Normal", "Up", "Down", "Up & Down", "Random"}));
    EXPECT_EQ(names(ZeloraDSP::Arpeggiator(false)),
              (std::vector<std::string>{"Normal", "Up", "Down", "Up & Down", "Down & Up", "Walk Up", "Climb Up",
                                        "Trance 3", "Converge", "Diverge", "Converge & Diverge", "Pinky", "Thumb",
                                        "Random", "Random Other", "Random Once"}));
}
