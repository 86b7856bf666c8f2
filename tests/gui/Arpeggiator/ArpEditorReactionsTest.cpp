// The product editor's own reactions, after the ticks that apply them: the
// keyboard marks of the MIDI trigger note (red) and reset note (green), the
// motion sequencer's length, resolution, randomness and snap, and its
// "Reset" button. Changes are host parameter changes, as the host makes them.

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ArpParameterIndex.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/Buttons/SimpleButtonContainer.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "gui/Arpeggiator/ArpEditorRig.h"
#include "gui/Editor/EditorRig.h"

namespace
{
using namespace ArpParameterIndex;
using ArpEditorRig::Rig;
using Marks = std::map<int, juce::Colour>; // note -> colour of every marked key

Marks marksOf(Rig& rig)
{
    Marks marks;
    for (int note = 0; note < 128; ++note)
        if (rig.key(note).isSpecialKey)
            marks[note] = rig.key(note).specialColor;
    return marks;
}

std::string describe(const Marks& marks)
{
    std::string text;
    for (const auto& [note, colour] : marks)
        text += std::to_string(note) + ":" + colour.toDisplayString(false).toStdString() + " ";
    return text.empty() ? "none" : text;
}

struct MarkStep
{
    const char* what;
    std::vector<std::pair<int, float>> changes; // (index, plain value), in order
    Marks expected;
};

// One editor through a sequence of changes; each row's marks show after a
// tick, and not before it.
TEST(ArpEditorReactions, KeyboardMarksFollowTriggerAndResetNotes)
{
    const juce::Colour red = Zelora::red, green = Zelora::green;
    // clang-format off
    const std::vector<MarkStep> steps{
        {"trigger by MIDI note 60",        {{kTriggerMode, 3}, {kTriggerMidiNote, 60}},                 {{60, red}}},
        {"reset by note, but no target",   {{kResetMode, 1}, {kResetTarget, 0}, {kResetMidiNote, 48}}, {{60, red}}},
        {"a reset target",                 {{kResetTarget, 5}},                                         {{60, red}, {48, green}}},
        {"reset note moves",               {{kResetMidiNote, 50}},                                      {{60, red}, {50, green}}},
        {"both on one key: red wins",      {{kResetMidiNote, 60}},                                      {{60, red}}},
        {"trigger leaves MIDI note",       {{kTriggerMode, 1}},                                         {{60, green}}},
        {"reset by beat",                  {{kResetMode, 0}},                                           {}},
        {"reset by note again",            {{kResetMode, 1}},                                           {{60, green}}},
        {"target cleared",                 {{kResetTarget, 0}},                                         {}},
        {"trigger note at the top",        {{kTriggerMidiNote, 127}, {kTriggerMode, 3}},                {{127, red}}},
        {"trigger note at the bottom",     {{kTriggerMidiNote, 0}},                                     {{0, red}}},
    };
    // clang-format on

    Rig rig;
    rig.open();
    rig.tick();
    Marks shown = marksOf(rig);
    EXPECT_TRUE(shown.empty()) << describe(shown);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        for (const auto& [index, value] : step.changes)
            rig.set(index, value);
        EXPECT_EQ(describe(marksOf(rig)), describe(shown)) << "nothing is marked before the tick";
        rig.tick();
        shown = marksOf(rig);
        EXPECT_EQ(describe(shown), describe(step.expected));
    }
}

TEST(ArpEditorReactions, MarksAtOpening)
{
    Rig rig;
    rig.set(kTriggerMode, 3);
    rig.set(kTriggerMidiNote, 60);
    rig.set(kResetMode, 1);
    rig.set(kResetTarget, 0);
    rig.set(kResetMidiNote, 40);
    rig.open();
    EXPECT_EQ(describe(marksOf(rig)), describe({{60, Zelora::red}})) << "marked by the editor's construction";
    rig.set(kResetTarget, 3);
    rig.tick();
    EXPECT_EQ(describe(marksOf(rig)), describe({{60, Zelora::red}, {40, Zelora::green}}));
}

// What the sequencer view shows of its three parameters.
struct SequencerShown
{
    int length;
    float resolution;
    float randomness;
    bool operator==(const SequencerShown& o) const
    {
        return length == o.length && resolution == o.resolution && randomness == o.randomness;
    }
};

void PrintTo(const SequencerShown& s, std::ostream* os)
{
    *os << "{length " << s.length << ", resolution " << s.resolution << ", randomness " << s.randomness << "}";
}

SequencerShown shownBy(Rig& rig)
{
    auto& s = *rig.editor->sequencerContainer;
    return {s.sequencerLength, s.resolution, s.randomness};
}

TEST(ArpEditorReactions, StoredSequencerValuesShowWithinThreeTicksOfOpening)
{
    Rig rig;
    rig.set(kSequencerLength, 5);
    rig.set(kSequencerStepsPerBeat, 7); // 3 steps per beat
    rig.set(kSequencerRandomness, 40);
    rig.open();
    const SequencerShown built = shownBy(rig);
    rig.tick();
    EXPECT_EQ(shownBy(rig), (SequencerShown{5, built.resolution, built.randomness})) << "length first";
    rig.tick();
    EXPECT_EQ(shownBy(rig), (SequencerShown{5, 3.0f, built.randomness})) << "then the resolution";
    rig.tick();
    EXPECT_EQ(shownBy(rig), (SequencerShown{5, 3.0f, 0.4f})) << "then the randomness";
}

// The frame hands changes to the product editor from its first tick on; a
// change made before that, while the editor was being wired up, still shows.
TEST(ArpEditorReactions, ChangesBeforeTheFirstTickAreNotLost)
{
    Rig rig;
    rig.open();
    rig.set(kSequencerLength, 11);
    rig.set(kSequencerRandomness, 100);
    rig.set(kTriggerMode, 3);
    rig.set(kTriggerMidiNote, 72);
    rig.set(kSequencerSnap, 1);
    rig.tick(3);
    EXPECT_EQ(shownBy(rig), (SequencerShown{11, 0.5f, 1.0f}));
    EXPECT_EQ(describe(marksOf(rig)), describe({{72, Zelora::red}}));
    EXPECT_TRUE(rig.editor->sequencerContainer->grid->snap);
}

// A snap stored on, as a reopened editor finds it: the grid snaps.
TEST(ArpEditorReactions, StoredSnapIsAppliedAtOpening)
{
    Rig rig;
    rig.set(kSequencerSnap, 1);
    rig.open();
    rig.tick();
    EXPECT_TRUE(rig.editor->sequencerContainer->grid->snap);
}

TEST(ArpEditorReactions, ChangesWithinOneTickArriveOnePerTickInOrder)
{
    Rig rig;
    rig.open();
    rig.tick(3);
    const SequencerShown before = shownBy(rig);
    EXPECT_EQ(before, (SequencerShown{8, 0.5f, 0.0f})) << "the defaults";

    rig.set(kSequencerRandomness, 25);
    rig.set(kSequencerStepsPerBeat, 9); // 6 steps per beat
    rig.set(kSequencerLength, 4);
    rig.set(kSequencerLength, 13); // a second change: its value is the one applied
    rig.tick();
    EXPECT_EQ(shownBy(rig), (SequencerShown{13, 0.5f, 0.0f}));
    rig.tick();
    EXPECT_EQ(shownBy(rig), (SequencerShown{13, 6.0f, 0.0f}));
    rig.tick();
    EXPECT_EQ(shownBy(rig), (SequencerShown{13, 6.0f, 0.25f}));
    // Nothing left: the view is not touched again.
    rig.editor->sequencerContainer->setSequencerLength(3);
    rig.tick(2);
    EXPECT_EQ(shownBy(rig).length, 3);
}

struct SequencerCase
{
    int index;
    float plain;
    SequencerShown expected;
};

TEST(ArpEditorReactions, SequencerValuesAsTheViewTakesThem)
{
    // clang-format off
    const SequencerCase cases[] = {
        {kSequencerStepsPerBeat, 0,   {8, 0.0f,     0.0f}}, // "Off"
        {kSequencerStepsPerBeat, 1,   {8, 0.0625f,  0.0f}},
        {kSequencerStepsPerBeat, 11,  {8, 16.0f,    0.0f}},
        {kSequencerRandomness,   100, {8, 0.5f,     1.0f}},
        {kSequencerRandomness,   0,   {8, 0.5f,     0.0f}},
        {kSequencerLength,       2,   {2, 0.5f,     0.0f}},
        {kSequencerLength,       16,  {16, 0.5f,    0.0f}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.index) + " = " + std::to_string(c.plain));
        Rig rig;
        rig.open();
        rig.tick(3);
        rig.set(c.index, c.plain);
        rig.tick();
        EXPECT_EQ(shownBy(rig), c.expected);
    }
}

TEST(ArpEditorReactions, SnapFollowsItsParameterOnTheNextTick)
{
    Rig rig;
    rig.open();
    rig.tick();
    auto& grid = *rig.editor->sequencerContainer->grid;
    EXPECT_FALSE(grid.snap);
    rig.set(kSequencerSnap, 1);
    EXPECT_FALSE(grid.snap) << "written on the timer only";
    rig.tick();
    EXPECT_TRUE(grid.snap);
    rig.set(kSequencerSnap, 0);
    rig.tick();
    EXPECT_FALSE(grid.snap);
}

// Ticks repaint only what changed: nothing on an idle tick, only the keys
// whose mark changed when a mark moves.
TEST(ArpEditorReactions, TicksRepaintOnlyWhatChanged)
{
    Rig rig;
    auto& editor = rig.open();
    editor.setVisible(true);
    auto* dirty = new ArpEditorRig::DirtyRegion();
    editor.setCachedComponentImage(dirty); // the editor owns it
    rig.tick(10);
    dirty->clear();
    rig.tick(5);
    EXPECT_TRUE(dirty->isEmpty()) << dirty->region.getBounds().toString();

    rig.set(kTriggerMode, 3);
    rig.set(kTriggerMidiNote, 64);
    rig.tick(3);
    dirty->clear();
    rig.set(kTriggerMidiNote, 65); // the mark moves one key up
    rig.tick();
    ASSERT_FALSE(dirty->all);
    // The two keys and the list that shows the note, nothing else.
    juce::RectangleList<int> expected;
    for (juce::Component* c : {(juce::Component*)&rig.key(64), (juce::Component*)&rig.key(65),
                               (juce::Component*)editor.containers.at(kTriggerMidiNote)})
        expected.add(c->getScreenBounds() - editor.getScreenPosition());
    for (int note : {64, 65})
        EXPECT_TRUE(dirty->region.containsRectangle(rig.key(note).getScreenBounds() - editor.getScreenPosition()));
    for (const auto& area : dirty->region)
        EXPECT_TRUE(expected.containsRectangle(area)) << area.toString();
}

TEST(ArpEditorReactions, ResetButtonSetsEveryStepToTheMiddle)
{
    Rig rig;
    rig.open();
    rig.tick(3);
    for (int step = 0; step < 16; ++step)
        rig.set(kStep01Value + 2 * step, step % 2 == 0 ? 0.1f : 0.9f);
    rig.tick();

    auto* reset = rig.control<SimpleButtonContainer>(kSequencerReset);
    ASSERT_NE(reset, nullptr);
    reset->button->triggerClick(); // delivered as a click from the message loop
    EditorRig::pump(50);
    rig.tick();
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_FLOAT_EQ(rig.get(kStep01Value + 2 * step), 0.5f) << "step " << step + 1;
        EXPECT_FLOAT_EQ(rig.editor->sequencerContainer->grid->steps[(size_t)step]->value.load(), 0.5f);
    }
}
} // namespace
