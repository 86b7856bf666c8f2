// The wave displays in a real window: presses enter at the window's peer
// and the framework decides which child gets them; a right click reaches the
// control editor once, a left click on the mode button switches the view.
// Needs a display (CI runs these under a virtual one); without one they are
// skipped.

#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "gui/ControlWindowRig.h"
#include "support/DynamicsRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace DynamicsRig;
using TestSupport::rightButton;

using ShapersControlWindow = ControlWindowRig<DynamicsRig::Rig>;

TEST_F(ShapersControlWindow, TheWavetableToggleSwitchesOnALeftClickOnly)
{
    rig.writeCell(kTablePosition, 0.0f);
    std::vector<float> table(800, 0.0f);
    int count = 2;
    bool changed = true, stacked = true;
    WavetableViewContainer wavetable(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal), "Wavetable");
    wavetable.setBounds(0, 0, 300, 240);
    wavetable.delegate = &delegate;
    wavetable.attach(rig.tree());
    wavetable.setWavetableData(table.data(), &count, &changed, &stacked);
    DispatchWindow window(wavetable);
    ASSERT_TRUE(window.isOpen());

    const auto toggle = wavetable.modeButton->getBounds().toFloat().getCentre();
    window.click(toggle, rightButton());
    EXPECT_TRUE(stacked) << "the right button never switches";
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "TABLE POSITION");
    EXPECT_EQ(delegate.calls[0][1].name, "TABLE HORIZONTAL");

    window.press(toggle);
    window.release(toggle);
    ControlRig::Rig::pump(10);
    EXPECT_FALSE(stacked);
    EXPECT_FALSE(wavetable.window->is3D);
}
} // namespace
