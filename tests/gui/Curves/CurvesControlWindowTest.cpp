// Curves and the sequencer in a real window: presses enter at the
// window's peer and the framework decides which child gets them (the grid
// over the steps, the view inside the container), with its own double-click
// detection. Needs a display (CI runs these under a virtual one); without
// one they are skipped.

#include <gtest/gtest.h>

#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "gui/ControlWindowRig.h"
#include "gui/Curves/CurvesRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace CurvesRig;
using TestSupport::leftButton;
using TestSupport::rightButton;

using CurvesControlWindow = ControlWindowRig<CurvesRig::Rig>;

TEST_F(CurvesControlWindow, TheGridOverTheStepsTakesPressesDragsAndRightClicks)
{
    CurveSequencerContainer sequencer(rig.dspParameter(kStepValue0), rig.stepList(true), "Motion");
    sequencer.setDisplayTitle(false);
    sequencer.setUseMargins(false, false);
    sequencer.setBounds(0, 0, 320, 200);
    sequencer.attach(rig.tree());
    sequencer.delegate = &delegate;
    DispatchWindow window(sequencer);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    ASSERT_EQ(sequencer.getComponentAt(50, 44), sequencer.grid);
    window.press({50.0f, 44.0f}); // step 2 at 3/4
    window.drag({70.0f, 44.0f});
    window.drag({90.0f, 132.0f});
    window.release({90.0f, 132.0f});
    EXPECT_FLOAT_EQ(rig.value(kStepValue0 + 2), 0.75f);
    EXPECT_FLOAT_EQ(rig.value(kStepValue0 + 3), 0.75f);
    EXPECT_FLOAT_EQ(rig.value(kStepValue0 + 4), 0.25f);
    EXPECT_EQ(rig.undoSteps(), 1);

    window.press({130.0f, 190.0f}); // step 6's footer
    window.release({130.0f, 190.0f});
    EXPECT_FLOAT_EQ(rig.value(kStepCurve0 + 6), 1.0f);

    window.click({90.0f, 190.0f}, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "Step05Curve");
    EXPECT_FLOAT_EQ(rig.value(kStepCurve0 + 4), 0.0f) << "a right click cycles nothing";
}

TEST_F(CurvesControlWindow, ACurveBendsWithADragAndADoubleClickRestoresItsDefault)
{
    SimpleCurveContainer curve(rig.dspParameter(kCurve), "Shape", nullptr, nullptr);
    curve.setBounds(0, 0, 140, 160);
    curve.attach(rig.tree());
    curve.delegate = &delegate;
    DispatchWindow window(curve);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    const auto view = curve.view->getBounds().toFloat();
    const auto start = view.getCentre();
    window.press(start);
    window.drag(start + juce::Point<float>(10.0f, 10.0f));
    window.release(start + juce::Point<float>(10.0f, 10.0f));
    const float diagonal = std::sqrt(view.getWidth() * view.getWidth() + view.getHeight() * view.getHeight());
    EXPECT_NEAR(rig.value(kCurve), 0.7071f * 20.0f / (0.5f * diagonal), 1e-3f);

    // Two quick clicks: the framework's double click.
    window.click(start, leftButton());
    window.click(start, leftButton(), 50);
    EXPECT_FLOAT_EQ(rig.value(kCurve), 0.0f);
    EXPECT_EQ(rig.undoSteps(), 2) << "the drag, then the double click's second press";

    window.click(start, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "SHAPE");
}
} // namespace
