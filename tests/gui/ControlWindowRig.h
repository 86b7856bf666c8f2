#pragma once
// A control in a real window, for the fixtures that need the framework's own
// mouse dispatch (see DispatchWindow): skipped without a display, over a
// family's rig, in the size model of a window `windowHeight` high, with a
// delegate that records the right clicks.

#include <gtest/gtest.h>

#include "gui/DispatchWindow.h"
#include "support/ControlRig.h"
#include "support/ScopedWindowHeight.h"

template <class FamilyRig, int windowHeight = 360>
class ControlWindowRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DispatchWindow::hasDisplay())
            GTEST_SKIP() << "no display";
    }

    // Puts `control` at the window's top left without title or margins,
    // attached to the rig's tree and handing its right clicks to the delegate.
    template <typename Control>
    void place(Control& control, int width, int height)
    {
        control.setDisplayTitle(false);
        control.setUseMargins(false, false);
        control.setBounds(0, 0, width, height);
        control.attach(rig.tree());
        control.delegate = &delegate;
    }

    TestSupport::ScopedWindowHeight size{static_cast<float>(windowHeight)};
    FamilyRig rig;
    ControlRig::RecordingDelegate delegate;
};
