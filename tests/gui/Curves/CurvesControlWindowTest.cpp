// Curves, pads and the sequencer in a real window: presses enter at the
// window's peer and the framework decides which child gets them (the grid
// over the steps, the view inside the container), with its own double-click
// detection. Needs a display (CI runs these under a virtual one); without
// one they are skipped.

#include <gtest/gtest.h>

#include "CurvesBench.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "gui/DispatchWindow.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace CurvesBench;
using ControlBench::RecordingDelegate;

class CurvesControlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DispatchWindow::hasDisplay())
            GTEST_SKIP() << "no display";
    }

    // Mouse events at the peer of `control`'s window, `milliseconds` after the last.
    void send(juce::Component& control, juce::Point<float> at, juce::ModifierKeys buttons, int milliseconds = 500)
    {
        time += milliseconds;
        juce::ModifierKeys::currentModifiers = buttons;
        control.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }
    void click(juce::Component& control, juce::Point<float> at, juce::ModifierKeys button, int milliseconds = 500)
    {
        send(control, at, {}, milliseconds);
        send(control, at, button, 5);
        send(control, at, {}, 5);
        ControlBench::Bench::pump(10);
    }
    static juce::ModifierKeys left() { return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier); }

    int undoSteps()
    {
        bench.tree().copyState();
        return bench.undoManager().getUndoDescriptions().size();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Bench bench;
    RecordingDelegate delegate;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F(CurvesControlWindow, APadFollowsADragAndItsRightClickListsXAndYOnce)
{
    XYMidiContainer pad(bench.dspParameter(kXAxis), bench.dspParameter(kYAxis), bench.dspParameter(kHold), "XY-1");
    pad.setBounds(0, 0, 200, 220);
    pad.attach(bench.tree());
    pad.delegate = &delegate;
    DispatchWindow window(pad);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    const auto view = pad.view->getBounds().toFloat();
    window.press(view.getRelativePoint(0.25f, 0.25f));
    window.drag(view.getRelativePoint(0.75f, 0.5f));
    EXPECT_NEAR(bench.value(kXAxis), 0.5f, 0.02f);
    EXPECT_NEAR(bench.value(kYAxis), 0.0f, 0.02f);
    EXPECT_EQ(undoSteps(), 1);
    window.release(view.getRelativePoint(0.75f, 0.5f));
    EXPECT_FLOAT_EQ(bench.value(kXAxis), 0.0f) << "hold off: back to the centre";
    bench.clearUndo();

    click(pad, view.getRelativePoint(0.8f, 0.2f), right());
    ASSERT_EQ(delegate.calls.size(), 1u) << "the view's press reaches the container once";
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "X AXIS1");
    EXPECT_EQ(delegate.calls[0][1].name, "Y AXIS1");
    EXPECT_FLOAT_EQ(bench.value(kXAxis), 0.0f);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CurvesControlWindow, TheGridOverTheStepsTakesPressesDragsAndRightClicks)
{
    CurveSequencerContainer sequencer(bench.dspParameter(kStepValue0), bench.stepList(true), "Motion");
    sequencer.setDisplayTitle(false);
    sequencer.setUseMargins(false, false);
    sequencer.setBounds(0, 0, 320, 200);
    sequencer.attach(bench.tree());
    sequencer.delegate = &delegate;
    DispatchWindow window(sequencer);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    ASSERT_EQ(sequencer.getComponentAt(50, 44), sequencer.grid);
    window.press({50.0f, 44.0f}); // step 2 at 3/4
    window.drag({70.0f, 44.0f});
    window.drag({90.0f, 132.0f});
    window.release({90.0f, 132.0f});
    EXPECT_FLOAT_EQ(bench.value(kStepValue0 + 2), 0.75f);
    EXPECT_FLOAT_EQ(bench.value(kStepValue0 + 3), 0.75f);
    EXPECT_FLOAT_EQ(bench.value(kStepValue0 + 4), 0.25f);
    EXPECT_EQ(undoSteps(), 1);

    window.press({130.0f, 190.0f}); // step 6's footer
    window.release({130.0f, 190.0f});
    EXPECT_FLOAT_EQ(bench.value(kStepCurve0 + 6), 1.0f);

    click(sequencer, {90.0f, 190.0f}, right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "Step05Curve");
    EXPECT_FLOAT_EQ(bench.value(kStepCurve0 + 4), 0.0f) << "a right click cycles nothing";
}

TEST_F(CurvesControlWindow, ACurveBendsWithADragAndADoubleClickRestoresItsDefault)
{
    SimpleCurveContainer curve(bench.dspParameter(kCurve), "Shape", nullptr, nullptr);
    curve.setBounds(0, 0, 140, 160);
    curve.attach(bench.tree());
    curve.delegate = &delegate;
    DispatchWindow window(curve);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    const auto view = curve.view->getBounds().toFloat();
    const auto start = view.getCentre();
    window.press(start);
    window.drag(start + juce::Point<float>(10.0f, 10.0f));
    window.release(start + juce::Point<float>(10.0f, 10.0f));
    const float diagonal = std::sqrt(view.getWidth() * view.getWidth() + view.getHeight() * view.getHeight());
    EXPECT_NEAR(bench.value(kCurve), 0.7071f * 20.0f / (0.5f * diagonal), 1e-3f);

    // Two quick clicks: the framework's double click.
    click(curve, start, left());
    click(curve, start, left(), 50);
    EXPECT_FLOAT_EQ(bench.value(kCurve), 0.0f);
    EXPECT_EQ(undoSteps(), 2) << "the drag, then the double click's second press";

    click(curve, start, right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "SHAPE");
}
} // namespace
