// Presses through a real window: the route from the window's peer, through
// the widget under the pointer, to the container. Needs a display (CI runs
// these under a virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "gui/ControlWindowRig.h"
#include "support/ControlRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace ControlRig;
using TestSupport::leftButton;
using TestSupport::rightButton;

using ControlWindow = ControlWindowRig<Rig>;

// Each test opens a control inside a DispatchWindow and clicks through the window at the centre of
// one of the control's widgets. It then checks three things: which button reaches the recording
// delegate, what the parameter becomes, and how many undo steps or host writes follow. The knob
// and toggle also get the container-level `delegate`. The list test swaps its own delegate for the
// UIContainer one.
TEST_F(ControlWindow, ARightClickOnAKnobReachesItsContainerOnceAndMovesNothing)
{
    KnobContainer knob(rig.dspParameter(kLevel), "Level");
    knob.setBounds(0, 0, 80, 100);
    knob.attach(rig.tree());
    knob.delegate = &delegate;
    DispatchWindow window(knob);
    ASSERT_TRUE(window.isOpen());
    // Cleared after attach, so that any write made while setting up does not count as an undo step
    // later.
    rig.clearUndo();

    const auto centre = knob.slider->getBounds().getCentre().toFloat();
    // Confirms that the press hits the child slider and not the container, so the route being
    // tested really passes through the widget under the pointer.
    ASSERT_EQ(knob.getComponentAt(centre.toInt()), knob.slider) << "the press lands on the slider";
    window.click(centre, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "LEVEL");
    // The right click leaves the level where it stood and opens no undo step.
    EXPECT_FLOAT_EQ(rig.value(kLevel), 0.5f);
    EXPECT_FALSE(rig.hasUndoStep());

    // A left click reaches no delegate.
    window.click(centre, leftButton());
    EXPECT_EQ(delegate.calls.size(), 1u);
    knob.removeFromDesktop();
}

TEST_F(ControlWindow, AClickOnAToggleFlipsItAsOneUndoStep)
{
    OnOffContainer toggle(rig.dspParameter(kActive), "Active", {});
    toggle.setBounds(0, 0, 80, 60);
    toggle.attach(rig.tree());
    toggle.delegate = &delegate;
    DispatchWindow window(toggle);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    // Clicked at the button's centre, in the container's coordinates, which are also the window's
    // because the toggle sits at 0, 0.
    const auto centre = toggle.button->getBounds().getCentre().toFloat();
    window.click(centre, leftButton());
    EXPECT_FLOAT_EQ(rig.value(kActive), 1.0f);
    window.click(centre, rightButton());
    EXPECT_FLOAT_EQ(rig.value(kActive), 1.0f) << "a right click does not toggle";
    EXPECT_EQ(delegate.calls.size(), 1u);
    // Undo brings the toggle back to 0. That shows the left click made exactly one undo step and
    // the right click added none.
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);
}

TEST_F(ControlWindow, ARadioButtonClickedWithTheMouseWritesItsValueOnce)
{
    RadioContainer radio(rig.dspParameter(kShape), "Shape", {"Sine", "Triangle", "Saw"});
    radio.setBounds(0, 0, 90, 120);
    radio.attach(rig.tree());
    radio.delegate = &delegate;
    // Ticked before the window opens, so button 0 already shows the current shape when the clicks
    // begin.
    Rig::tick(radio);
    DispatchWindow window(radio);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    // Selecting button 1 turns button 0 off, which clicks it too: one write
    // reaches the host.
    HostCalls calls(*rig.processor);
    const auto second = radio.buttons[1]->getBounds().getCentre().toFloat();
    window.click(second, leftButton());
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
    EXPECT_EQ(calls.count.load(), 1);
    Rig::tick(radio);
    EXPECT_TRUE(radio.buttons[1]->getToggleState());

    // A second click on the selected button must not write again; the count stays at 1.
    window.click(second, leftButton());
    EXPECT_EQ(calls.count.load(), 1) << "the selected button writes nothing";

    const auto third = radio.buttons[2]->getBounds().getCentre().toFloat();
    window.click(third, rightButton());
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f) << "a right click selects nothing";
    EXPECT_FALSE(radio.buttons[2]->getToggleState());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "SHAPE");

    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 0.0f);
}

TEST_F(ControlWindow, AListsArrowsTakeLeftClicksOnly)
{
    DropdownListContainer list(rig.parameter(kShape), "Shape", {"Sine", "Triangle", "Saw"}, {});
    list.setBounds(0, 0, 160, 80);
    list.attach(rig.tree());
    // DropdownListContainer has its own `delegate`. The list's one is cleared and UIContainer's is
    // set instead, so the recorded right click is the one routed through the base container.
    list.delegate = nullptr;
    list.UIContainer::delegate = &delegate;
    Rig::tick(list);
    DispatchWindow window(list);
    ASSERT_TRUE(window.isOpen());

    const auto next = list.nextButton->getBounds().getCentre().toFloat();
    // A right click on the next arrow leaves the shape at 0 and reaches the delegate once. The
    // left click after it steps the shape to 1.
    window.click(next, rightButton());
    EXPECT_FLOAT_EQ(rig.value(kShape), 0.0f);
    EXPECT_EQ(delegate.calls.size(), 1u);
    window.click(next, leftButton());
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
}
} // namespace
