// The motion sequencer's editor: footers, length and the ramp chain, the
// playhead, colour groups, editing values and curve modes with the mouse,
// snapping, the right click, reset and the grid's lines.

#include <gtest/gtest.h>

#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "gui/Curves/CurvesRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CurvesRig;
using ControlRig::RecordingDelegate;
using Mode = CurveSequencerStepFooter::CurveMode;

// Drives a CurveSequencerContainer over sixteen step values, with or without sixteen curve modes.
// It fills 320 by 200 pixels with no title or margins, so each step is 20 pixels wide and, with
// footers, the value area is the top 176 rows. The fixture attaches, ticks and clears undo in its
// constructor. Grid presses carry distinct times from an EventClock. Tests read the rig's
// parameters, the undo manager's descriptions and painted pixels. A picture helper renders an
// eight-step editor at a given window height, checks the footers' colours, and the last test saves
// it at three sizes.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// The footers take the remaining rows, 176 to 199, which is 24 pixels.
constexpr float kValueHeight = 0.88f * kHeight; // 176

class CurveSequencer : public ::testing::Test
{
protected:
    // `withCurves` picks the step list with or without curve-mode parameters; ValueOnlySequencer
    // passes false.
    explicit CurveSequencer(bool withCurves = true)
        : sequencer(rig.dspParameter(kStepValue0), rig.stepList(withCurves), "Motion")
    {
        // No title and no margins: the grid and steps fill the container.
        sequencer.setDisplayTitle(false);
        sequencer.setUseMargins(false, false);
        sequencer.setBounds(0, 0, kWidth, kHeight);
        sequencer.setMainColor(Zelora::green);
        sequencer.attach(rig.tree());
        // The tick makes the steps show the parameters' values. clearUndo then makes undo counts
        // in the tests start from zero.
        ControlRig::Rig::tick(sequencer);
        rig.clearUndo();
    }

    // `at` throws for an index past the grid's steps instead of reading out of range.
    CurveSequencerStep& step(int i) { return *sequencer.grid->steps.at((size_t)i); }
    CurveSequencerGrid& grid() { return *sequencer.grid; }
    float value(int i) { return rig.value(kStepValue0 + i); }
    // The mode parameter stores the enum's number as a float; it is read back as an int.
    int mode(int i) { return (int)rig.value(kStepCurve0 + i); }

    // Grid presses, one distinct time each; positions in grid pixels.
    void press(juce::Point<float> at) { grid().mouseDown(event(at)); }
    void drag(juce::Point<float> at) { grid().mouseDrag(event(at)); }
    void release(juce::Point<float> at) { grid().mouseUp(event(at)); }
    void click(juce::Point<float> at)
    {
        press(at);
        release(at);
    }
    juce::MouseEvent event(juce::Point<float> at, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(grid(), at, buttons, clock.next());
    }
    // The middle of step i's footer, and a point at `level` of its value area,
    // for the full length of 16 steps of 20 pixels.
    static juce::Point<float> footerOf(int i) { return {20.0f * (float)i + 10.0f, 190.0f}; }

    // Each undo description stands for one transaction, so a result of 1 after a whole press, drag
    // and release means it was one transaction.
    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    // Lines a few pixels wide, so that probes find them whole.
    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    CurveSequencerContainer sequencer;
    TestSupport::EventClock clock;
};

// The same fixture over value parameters only, with no footers.
class ValueOnlySequencer : public CurveSequencer
{
protected:
    ValueOnlySequencer() : CurveSequencer(false) {}
};

TEST_F(CurveSequencer, ThirtyTwoParametersGiveFootersInTheBottomTwelvePercent)
{
    EXPECT_FLOAT_EQ(sequencer.valueAreaRatio, 0.88f);
    // Step 4 spans x 80 to 99. Its footer sits below the value area, from row 176 for 24 rows.
    EXPECT_EQ(step(4).footer->getBounds(), juce::Rectangle<int>(0, 176, 20, 24));
    EXPECT_EQ(step(4).curveParameter, rig.dspParameter(kStepCurve0 + 4));
    const auto image = ControlRig::Rig::paint(sequencer);
    // The footer's fill, left of its pictogram, and the value area just above it.
    EXPECT_TRUE(TestSupport::pixelNear(image, 4 * 20 + 1, 186, Zelora::green, 12));
    EXPECT_LT(image.getPixelAt(4 * 20 + 1, 170).getAlpha(), 200) << "the value area is filled translucently";
    // The footer's bounds begin at row 176, but a touch counts as footer only from row 177 down.
    EXPECT_TRUE(grid().isTouchingFooter({10, 177}));
    EXPECT_FALSE(grid().isTouchingFooter({10, 176})) << "the bottom row of the value area is a value press";
}

TEST_F(ValueOnlySequencer, SixteenParametersGiveNoFooterAndFlatSteps)
{
    EXPECT_FLOAT_EQ(sequencer.valueAreaRatio, 1.0f);
    EXPECT_EQ(step(4).footer->getHeight(), 0);
    EXPECT_EQ(step(4).curveParameter, nullptr);
    // With no footers, even the last row of the container is a value press.
    EXPECT_FALSE(grid().isTouchingFooter({10, kHeight - 1}));
    const auto image = ControlRig::Rig::paint(sequencer);
    EXPECT_LT(image.getPixelAt(4 * 20 + 1, 190).getAlpha(), 200) << "no opaque footer band";
    // Mode 0: the level line runs flat at the value, 0.5.
    const auto alone = ControlRig::Rig::paint(step(4));
    // Value 0.5 on a 200-pixel step puts the level line near row 100, so the probe at row 99 finds
    // the colour and row 60 finds nothing.
    EXPECT_TRUE(TestSupport::pixelNear(alone, 10, 99, Zelora::green, 12));
    EXPECT_TRUE(TestSupport::pixelNear(alone, 10, 60, juce::Colours::transparentBlack, 0));
}

TEST_F(CurveSequencer, LengthEightShowsEightStepsOfAnEighthEach)
{
    sequencer.setSequencerLength(8);
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(step(i).isVisible(), i < 8);
        if (i < 8)
        {
            // Eight visible steps share 320 pixels, 40 each.
            EXPECT_EQ(step(i).getBounds(), juce::Rectangle<int>(40 * i, 0, 40, kHeight));
        }
    }
    EXPECT_EQ(grid().length, 8);
    EXPECT_EQ(grid().getTouchIndex({kWidth - 1, 10}), 7) << "the right edge is the last visible step";
    // Touches outside the grid are clamped to the first or last visible step.
    EXPECT_EQ(grid().getTouchIndex({kWidth + 30, 10}), 7);
    EXPECT_EQ(grid().getTouchIndex({-30, 10}), 0);
}

// Only shown steps feed the ramp chain: a refresh of hidden step 8 (preset,
// undo, automation) must not bend step 7's ramp, which leads into step 0.
TEST_F(CurveSequencer, TheLastShownStepRampsIntoStepZeroEvenAfterAHiddenStepChanges)
{
    // Step 7 ramps into the next step. With length 8 the next step wraps round to step 0, so
    // nextValue is 0.2.
    rig.setValue(kStepCurve0 + 7, (float)Mode::kRamp);
    rig.setValue(kStepValue0 + 0, 0.2f);
    rig.setValue(kStepValue0 + 7, 0.8f);
    sequencer.setSequencerLength(8);
    ControlRig::Rig::tick(sequencer);
    EXPECT_FLOAT_EQ(step(7).nextValue, 0.2f);

    // Step 8 is hidden; changing it and ticking must leave step 7's end where it was.
    rig.setValue(kStepValue0 + 8, 0.9f);
    ControlRig::Rig::tick(sequencer);
    EXPECT_FLOAT_EQ(step(7).nextValue, 0.2f);
    rig.setValue(kStepValue0 + 0, 0.3f);
    ControlRig::Rig::tick(sequencer);
    EXPECT_FLOAT_EQ(step(7).nextValue, 0.3f);

    // Seen: step 7's ramp runs from its own level (0.8) down to step 0's
    // (0.3), not up to step 8's (0.9).
    const auto image = ControlRig::Rig::paint(step(7));
    // The ramp is linear from step 7's level at x 0 to the end level at x 40, sampled at 38.5. For
    // an end of 0.3: a = 35.2, b = 123.2, giving 35.2 + 88 × 0.9625 ≈ 119.9, which rounds to 120.
    // For 0.9 it gives about 18.
    auto rampY = [](float end) {
        const float a = (1.0f - 0.8f) * kValueHeight, b = (1.0f - end) * kValueHeight;
        return juce::roundToInt(a + (b - a) * 38.5f / 40.0f);
    };
    EXPECT_TRUE(TestSupport::pixelNear(image, 38, rampY(0.3f), step(7).color, 12));
    EXPECT_TRUE(TestSupport::pixelNear(image, 38, rampY(0.9f), juce::Colours::transparentBlack, 0));

    // Back to 16 steps, the chain reaches step 8 again.
    sequencer.setSequencerLength(16);
    EXPECT_FLOAT_EQ(step(7).nextValue, 0.9f);
    EXPECT_FLOAT_EQ(step(15).nextValue, 0.3f);
}

TEST_F(CurveSequencer, ARampDownStepMakesTheRampBeforeItEndAtOne)
{
    rig.setValue(kStepCurve0 + 2, (float)Mode::kRamp);
    rig.setValue(kStepValue0 + 3, 0.3f);
    ControlRig::Rig::tick(sequencer);
    // A ramp into step 3 normally ends at step 3's value. Once step 3 is a ramp-down, the ramp
    // before it ends at 1.
    EXPECT_FLOAT_EQ(step(2).nextValue, 0.3f);
    rig.setValue(kStepCurve0 + 3, (float)Mode::kRampDown);
    ControlRig::Rig::tick(sequencer);
    EXPECT_FLOAT_EQ(step(2).nextValue, 1.0f);
    rig.setValue(kStepCurve0 + 2, (float)Mode::kSCurve);
    ControlRig::Rig::tick(sequencer);
    // The S-curve ends flat at the top of step 2's right edge.
    const auto image = ControlRig::Rig::paint(step(2));
    EXPECT_TRUE(TestSupport::pixelNear(image, 19, 1, Zelora::green, 12));
}

TEST_F(CurveSequencer, PlayheadFollowsTheTwoCellsOnTheNextTick)
{
    // The playhead cell holds two channels: channel 0 is the position in steps and channel 1 the
    // value. So 3.25 is step 3 at a quarter across, with the dot at 0.6.
    auto* cell = rig.kernel().feedbackCells.at(kSequencerFeedback);
    sequencer.playheadCell = cell;
    rig.writeCell(kSequencerFeedback, 3.25f, 0);
    rig.writeCell(kSequencerFeedback, 0.6f, 1);
    ControlRig::Rig::tick(sequencer);
    EXPECT_FLOAT_EQ(step(3).playheadPosition, 0.25f);
    EXPECT_FLOAT_EQ(step(3).playheadValue, 0.6f);

    auto image = ControlRig::Rig::paint(sequencer);
    const int lineX = 3 * 20 + 5; // a quarter of step 3
    // (1 − 0.6) × 176 = 70.4, which rounds to row 70.
    const int dotY = juce::roundToInt((1.0f - 0.6f) * kValueHeight);
    EXPECT_TRUE(TestSupport::pixelNear(image, lineX, 20, Zelora::white, 40)) << "the playhead line";
    EXPECT_TRUE(TestSupport::pixelNear(image, lineX + 3, dotY, Zelora::white, 12)) << "the dot at 60 %";
    // Twenty rows above the dot there is no white, so the dot is drawn only at the value.
    EXPECT_FALSE(TestSupport::pixelNear(image, lineX + 3, dotY - 20, Zelora::white, 40));

    // A position of exactly 4.0 moves the playhead to the start of step 4 and leaves step 3 with a
    // negative position.
    rig.writeCell(kSequencerFeedback, 4.0f, 0);
    ControlRig::Rig::tick(sequencer);
    EXPECT_LT(step(3).playheadPosition, 0.0f);
    EXPECT_FLOAT_EQ(step(4).playheadPosition, 0.0f);
    image = ControlRig::Rig::paint(sequencer);
    EXPECT_FALSE(TestSupport::pixelNear(image, lineX, 20, Zelora::white, 40)) << "gone from step 3";

    // Outside the sixteen steps nothing moves.
    for (float outside : {-0.5f, 16.0f, 99.0f})
    {
        // Positions below 0 or from 16 up change nothing; step 4 keeps 0.
        rig.writeCell(kSequencerFeedback, outside, 0);
        ControlRig::Rig::tick(sequencer);
        EXPECT_FLOAT_EQ(step(4).playheadPosition, 0.0f) << outside;
    }
}

TEST_F(CurveSequencer, StepsAreColouredInRunsThatFollowTheResolution)
{
    struct Case
    {
        float resolution;
        int run;
    };
    const auto dark = Zelora::green.darker(0.3f);
    // The resolution sets the run length of the colour groups: 4→4, 3→3, 0.5→2, 0.25→1, and 0
    // gives one run of all 16. Runs alternate between the main colour and its darker shade by (i /
    // run) % 2; for example, with a run of 3, steps 3 to 5 are dark.
    for (const auto& c : {Case{4.0f, 4}, Case{3.0f, 3}, Case{0.5f, 2}, Case{0.25f, 1}, Case{0.0f, 16}})
    {
        SCOPED_TRACE(c.resolution);
        sequencer.setResolution(c.resolution);
        const auto image = ControlRig::Rig::paint(sequencer);
        for (int i = 0; i < 16; ++i)
        {
            const auto expected = (i / c.run) % 2 == 0 ? Zelora::green : dark;
            EXPECT_EQ(step(i).color, expected) << "step " << i;
            EXPECT_TRUE(TestSupport::pixelNear(image, 20 * i + 2, 186, expected, 12)) << "footer of step " << i;
        }
    }
    // The colour follows a new main colour too.
    sequencer.setResolution(4.0f);
    // With a resolution of 4, step 0 takes the new colour and step 4 its darker shade.
    sequencer.setMainColor(Zelora::red);
    EXPECT_EQ(step(0).color, Zelora::red);
    EXPECT_EQ(step(4).color, Zelora::red.darker(0.3f));
}

TEST_F(CurveSequencer, APressSetsTheValueAtOnceAndADragEditsEveryStepPassed)
{
    // x 50 is step 2, and y 88 gives (176 − 88) / 176 = 0.5.
    press({50.0f, 88.0f}); // step 2, half way up
    EXPECT_NEAR(value(2), 0.5f, 0.01f);
    // Dragging through x 70 sets step 3, passing y 0 gives it 1.
    drag({70.0f, 0.0f});
    drag({90.0f, 176.0f});  // the bottom row of the value area: 0
    drag({110.0f, 400.0f}); // far below: limited to 0
    release({110.0f, 400.0f});
    EXPECT_FLOAT_EQ(value(3), 1.0f);
    EXPECT_FLOAT_EQ(value(4), 0.0f);
    EXPECT_FLOAT_EQ(value(5), 0.0f);
    EXPECT_EQ(undoSteps(), 1) << "one transaction per press";

    // x 250 is step 12, and y 44 gives (176 − 44) / 176 = 0.75.
    press({250.0f, 44.0f});
    release({250.0f, 44.0f});
    EXPECT_FLOAT_EQ(value(12), 0.75f);
    EXPECT_EQ(undoSteps(), 2);
    // Undo takes back only the second press: step 12 returns to 0.5, while step 4 keeps the 0 from
    // the first press.
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(value(12), 0.5f);
    EXPECT_FLOAT_EQ(value(4), 0.0f) << "the first press is its own step";

    // The right button edits nothing.
    grid().mouseDown(event({50.0f, 10.0f}, TestSupport::rightButton()));
    grid().mouseDrag(event({90.0f, 10.0f}, TestSupport::rightButton()));
    EXPECT_NEAR(value(2), 0.5f, 0.01f);
}

TEST_F(CurveSequencer, SnapWritesTheNearestLine)
{
    std::vector<CurveSequencerGrid::Line> lines;
    // Twenty-five lines, one every 1/24, from 0 to 1.
    for (int i = 0; i <= 24; ++i)
        lines.push_back({(float)i / 24.0f, "", false, 0.4f});
    sequencer.setLines(lines);
    sequencer.setReferecenceValues(0.5f, 0.0f);
    sequencer.setSnap(true);

    click({30.0f, 80.0f}); // (176 - 80) / 176 = 0.545: nearest is 13/24
    EXPECT_NEAR(value(1), 13.0f / 24.0f, 1e-5f);
    // Here the nearest line is 12/24 = 0.5.
    click({30.0f, 86.0f}); // 0.511
    EXPECT_FLOAT_EQ(value(1), 0.5f);

    sequencer.setSnap(false);
    click({30.0f, 86.0f});
    // Unsnapped, the value is the raw (176 − 86) / 176.
    EXPECT_NEAR(value(1), 90.0f / 176.0f, 1e-5f);

    sequencer.setLines({});
    sequencer.setSnap(true);
    click({30.0f, 150.0f});
    EXPECT_FLOAT_EQ(value(1), 1.0f) << "no line to snap to";
}

TEST_F(CurveSequencer, FooterClicksCycleAndDragsCopyThePressedMode)
{
    rig.setValue(kStepCurve0 + 1, (float)Mode::kSCurve);
    ControlRig::Rig::tick(sequencer);
    // Footer clicks cycle the modes in enum order, wrapping at the last. Two clicks take step 6
    // from kHold through kRamp to kRampUp.
    click(footerOf(1));
    EXPECT_EQ(mode(1), Mode::kHold) << "mode 4 cycles to 0";
    click(footerOf(1));
    EXPECT_EQ(mode(1), Mode::kRamp);

    // A double click is two presses and two releases: two steps forward.
    click(footerOf(6));
    click(footerOf(6));
    EXPECT_EQ(mode(6), Mode::kRampUp);

    // Set directly and then undo is cleared, so step 2's kRampDown is not part of the drag's
    // transaction.
    rig.setValue(kStepCurve0 + 2, (float)Mode::kRampDown);
    ControlRig::Rig::tick(sequencer);
    rig.clearUndo();
    // A press on a footer chooses the footer band, and the drag copies the pressed step's mode to
    // every step it passes.
    press(footerOf(2));
    drag(footerOf(3));
    drag(footerOf(4) + juce::Point<float>(0.0f, -100.0f)); // the band was chosen at the press
    drag(footerOf(5));
    release(footerOf(5));
    for (int i : {2, 3, 4, 5})
        EXPECT_EQ(mode(i), Mode::kRampDown) << i;
    EXPECT_FLOAT_EQ(value(4), 0.5f) << "a footer drag writes no value";
    EXPECT_EQ(undoSteps(), 1);
    // Undo returns step 4 to kHold, while step 2 keeps the mode it was given before the press.
    ASSERT_TRUE(rig.undo());
    EXPECT_EQ(mode(4), Mode::kHold);
    EXPECT_EQ(mode(2), Mode::kRampDown);

    // Released over another step, a press on a footer cycles nothing.
    press(footerOf(8));
    release(footerOf(9));
    EXPECT_EQ(mode(8), Mode::kHold);
    EXPECT_EQ(mode(9), Mode::kHold);
}

TEST_F(CurveSequencer, ARightClickNamesTheParameterUnderThePointer)
{
    RecordingDelegate delegate;
    sequencer.delegate = &delegate;
    struct Case
    {
        juce::Point<float> at;
        const char* name;
    };
    for (const auto& c :
         {Case{footerOf(4), "Step05Curve"}, Case{{90.0f, 50.0f}, "Step05Value"}, Case{{315.0f, 10.0f}, "Step16Value"}})
    {
        delegate.calls.clear();
        sequencer.mouseDown(event(c.at, TestSupport::rightButton()));
        ASSERT_EQ(delegate.calls.size(), 1u) << c.name;
        ASSERT_EQ(delegate.calls[0].size(), 1u);
        EXPECT_EQ(delegate.calls[0][0].name, c.name);
        EXPECT_EQ(delegate.calls[0][0].parameter->name, c.name);
    }
    // The right clicks changed no mode or value and left no undo step.
    EXPECT_EQ(mode(4), Mode::kHold);
    EXPECT_FLOAT_EQ(value(4), 0.5f);
    EXPECT_FALSE(rig.hasUndoStep());

    // The same press heard twice (as the container and as its own listener) counts once.
    delegate.calls.clear();
    // One event object with one time, delivered twice.
    const auto twice = TestSupport::mouseEvent(sequencer, {90.0f, 50.0f}, TestSupport::rightButton(), clock.next());
    sequencer.mouseDown(twice);
    sequencer.mouseDown(twice);
    EXPECT_EQ(delegate.calls.size(), 1u);
    // A left press reaches no delegate.
    sequencer.mouseDown(event({90.0f, 50.0f}));
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(ValueOnlySequencer, ARightClickFindsOnlyValuesWithoutCurveModes)
{
    RecordingDelegate delegate;
    sequencer.delegate = &delegate;
    // Without footers, even a press at row 195 names the step's value.
    sequencer.mouseDown(event({90.0f, 195.0f}, TestSupport::rightButton()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].name, "Step05Value");
}

TEST_F(CurveSequencer, ResetWritesEveryStepIntoTheTransactionAlreadyOpen)
{
    sequencer.setReferecenceValues(0.5f, 0.0f);
    // y 0 sets step 0 to 1 and opens a transaction. The write to step 9 that follows lands in the
    // same transaction, as the single undo step shows.
    click({10.0f, 0.0f}); // step 0 to 1: opens a transaction
    rig.setValue(kStepValue0 + 9, 0.1f);
    ASSERT_EQ(undoSteps(), 1);
    // reset writes every step to 0.5, the first reference value. It opens no transaction of its
    // own, so a single undo restores step 0 and step 9 and leaves nothing more to undo.
    sequencer.reset();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(value(i), 0.5f) << i;
    EXPECT_EQ(undoSteps(), 1) << "no transaction of its own";
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(value(0), 0.5f);
    EXPECT_FLOAT_EQ(value(9), 0.5f);
    EXPECT_FALSE(rig.undoManager().canUndo());
}

TEST_F(CurveSequencer, DefaultGridHasSevenLabelledLinesAtTheirValues)
{
    const char* texts[] = {"1", "3/4", "2/3", "1/2", "1/3", "1/4", "0"};
    const float values[] = {1.0f, 0.75f, 2.0f / 3.0f, 0.5f, 1.0f / 3.0f, 0.25f, 0.0f};
    ASSERT_EQ(grid().lines.size(), 7u);
    ASSERT_EQ(grid().labels.size(), 7u);
    // The label height unit: 0.06 × 200 = 12. Each label starts 18 above its line and is 24 tall.
    // For example, the 3/4 line at y 44 has its label from row 26 to row 50.
    const float fh = 0.06f * kHeight;
    const auto image = ControlRig::Rig::paint(sequencer);
    for (size_t i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(texts[i]);
        EXPECT_FLOAT_EQ(grid().lines[i].value, values[i]);
        EXPECT_EQ(grid().labels[i]->getText(), texts[i]);
        EXPECT_TRUE(grid().labels[i]->isVisible());
        const float y = (1.0f - values[i]) * kValueHeight;
        EXPECT_EQ(grid().labels[i]->getY(), (int)(y - 1.5f * fh)) << "just above its line";
        EXPECT_EQ(grid().labels[i]->getBottom(), (int)(y - 1.5f * fh) + (int)(2.0f * fh));
        EXPECT_EQ(grid().labels[i]->getJustificationType(), juce::Justification::centredRight);
    }
    // The 3/4 line halfway across step 5, above the fill (the steps stand at
    // 0.5): a faint white line with nothing around it.
    const auto onLine = image.getPixelAt(5 * 20 + 10, 44);
    EXPECT_GT(onLine.getAlpha(), 0);
    EXPECT_EQ(onLine.getRed(), 255);
    EXPECT_EQ(image.getPixelAt(5 * 20 + 10, 48).getAlpha(), 0);

    // A smaller amount spreads the lines around the reference; one pushed
    // below the value area loses its label.
    sequencer.setReferecenceValues(1.0f, 0.0f);
    // With reference values 1 and 0 and an amount of 0.5, the 1/2 line moves to 0 and stays
    // labelled, while 1/3 goes below the area and its label is hidden.
    sequencer.setAmount(0.5f);
    EXPECT_TRUE(grid().labels[3]->isVisible()) << "1/2 stands at 0";
    EXPECT_FALSE(grid().labels[4]->isVisible()) << "1/3 falls below the area";
}

TEST_F(CurveSequencer, ABlinkFadesOverOneBeatOfTicks)
{
    sequencer.setResolution(4.0f); // 12 / 4 = 3 ticks
    sequencer.blinkStep(2);
    // The blink starts at 0.8 and loses 0.8 / 3 per tick, reaching 0 on the third tick and staying
    // there.
    const float expected[] = {0.8f, 0.8f * 2.0f / 3.0f, 0.8f / 3.0f, 0.0f, 0.0f};
    for (float alpha : expected)
    {
        ControlRig::Rig::tick(sequencer);
        EXPECT_NEAR(step(2).blinkAlpha, alpha, 1e-5f);
    }
    EXPECT_FALSE(step(2).isBlinking);
}
} // namespace

// ---- Pictures ----

namespace
{
// Renders an eight-step editor scaled to the window: u = windowHeight / 590, so at a height of 590
// the editor is 560 by 260. It sets one value and one mode per step and a playhead, and checks two
// footers' colours on the sheet.
juce::Image sequencerSheet(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    Rig rig;
    const float values[] = {0.2f, 0.8f, 0.5f, 1.0f, 0.35f, 0.6f, 0.1f, 0.9f};
    // Each of the five curve modes appears at least once.
    const int modes[] = {0, 1, 2, 3, 4, 1, 4, 0};
    for (int i = 0; i < 8; ++i)
    {
        rig.setValue(kStepValue0 + i, values[i]);
        rig.setValue(kStepCurve0 + i, (float)modes[i]);
    }
    CurveSequencerContainer sequencer(rig.dspParameter(kStepValue0), rig.stepList(true), "Motion");
    sequencer.setBounds(0, 0, juce::roundToInt(560 * u), juce::roundToInt(260 * u));
    sequencer.setMainColor(Zelora::mauve);
    sequencer.attach(rig.tree());
    sequencer.setSequencerLength(8);
    sequencer.setResolution(2.0f);
    sequencer.setRandomness(0.2f);
    sequencer.playheadCell = rig.kernel().feedbackCells.at(kSequencerFeedback);
    // The playhead stands in step 5, 0.4 across, with its dot at 0.64.
    rig.writeCell(kSequencerFeedback, 5.4f, 0);
    rig.writeCell(kSequencerFeedback, 0.64f, 1);
    ControlRig::Rig::tick(sequencer);
    auto sheet = TestSupport::makeCanvas(sequencer.getWidth(), sequencer.getHeight(), Zelora::background);
    juce::Graphics g(sheet);
    sequencer.paintEntireComponent(g, true);

    // Two steps per beat: the footers run in pairs of the main colour and its
    // darker shade, filled left of their pictograms.
    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    // Steps 0 and 2 begin adjacent pairs, so one shows the main colour and the other its darker
    // shade.
    for (int i : {0, 2})
    {
        auto& footer = *sequencer.grid->steps[(size_t)i]->footer;
        const auto area = sequencer.getLocalArea(&footer, footer.getLocalBounds());
        // Probed at 8 % across and 40 % down the footer, left of its pictogram.
        EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(area, 0.08f, 0.4f),
                                           i == 0 ? Zelora::mauve : Zelora::mauve.darker(0.3f), 12))
            << "step " << i;
    }
    return sheet;
}
} // namespace

TEST(CurveSequencerPictures, LengthEightWithFootersAndPlayheadAtThreeSizes)
{
    // atThreeSizes calls sequencerSheet for three window heights. The result is saved under
    // "curve-sequencer", and the test fails if saving fails.
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(sequencerSheet), "curve-sequencer"));
}
