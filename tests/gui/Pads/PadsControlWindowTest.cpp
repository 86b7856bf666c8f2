// The pads in a real window: presses enter at the window's peer and the
// framework decides which child gets them (the view inside the container,
// readouts that let presses through). Needs a display (CI runs these under
// a virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "gui/ControlWindowRig.h"
#include "support/MouseEvents.h"
#include "support/PadsRig.h"

namespace
{
using namespace PadsRig;
using TestSupport::rightButton;

using PadsControlWindow = ControlWindowRig<PadsRig::Rig>;
using TimeStopControlWindow = ControlWindowRig<PadsRig::Rig, 720>;

TEST_F(PadsControlWindow, APadFollowsADragAndItsRightClickListsXAndYOnce)
{
    XYMidiContainer pad(rig.dspParameter(kXAxis), rig.dspParameter(kYAxis), rig.dspParameter(kHold), "XY-1");
    pad.setBounds(0, 0, 200, 220);
    pad.attach(rig.tree());
    pad.delegate = &delegate;
    DispatchWindow window(pad);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    const auto view = pad.view->getBounds().toFloat();
    window.press(view.getRelativePoint(0.25f, 0.25f));
    window.drag(view.getRelativePoint(0.75f, 0.5f));
    EXPECT_NEAR(rig.value(kXAxis), 0.5f, 0.02f);
    EXPECT_NEAR(rig.value(kYAxis), 0.0f, 0.02f);
    EXPECT_EQ(rig.undoSteps(), 1);
    window.release(view.getRelativePoint(0.75f, 0.5f));
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.0f) << "hold off: back to the centre";
    rig.clearUndo();

    window.click(view.getRelativePoint(0.8f, 0.2f), rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u) << "the view's press reaches the container once";
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "X AXIS1");
    EXPECT_EQ(delegate.calls[0][1].name, "Y AXIS1");
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.0f);
    EXPECT_EQ(rig.undoSteps(), 0);
}

TEST_F(TimeStopControlWindow, APressHoldsTheTriggerUntilItsRelease)
{
    TimeStopXYControlContainer pad(rig.dspParameter(kTimeShape), rig.dspParameter(kTimeLength),
                                   rig.dspParameter(kTimeTrigger), "Time Stop");
    place(pad, 200, 200);
    DispatchWindow window(pad);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    // On the readouts' corner: they let presses through to the pad.
    ASSERT_EQ(pad.getComponentAt(10, 190), pad.view);
    window.press({10.0f, 190.0f});
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 1.0f);
    window.drag({150.0f, 50.0f});
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 1.0f);
    window.release({150.0f, 50.0f});
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 0.0f);
    EXPECT_NEAR(rig.value(kTimeShape), 0.75f, 0.01f);
    EXPECT_NEAR(rig.value(kTimeLength), 0.75f, 0.01f);

    window.click({100.0f, 100.0f}, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 0.0f);
}
} // namespace
