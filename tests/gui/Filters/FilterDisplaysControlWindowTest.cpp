// The double filter and the phaser in a real window:
// presses enter at the window's peer and the framework decides which child
// gets them (a button over the view, a label that lets presses through, the
// container that hears its own area twice). Needs a display (CI runs these
// under a virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "gui/ControlWindowRig.h"
#include "support/FilterRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace FilterRig;
using TestSupport::leftButton;
using TestSupport::rightButton;

using FilterDisplaysControlWindow = ControlWindowRig<FilterRig::Rig, 720>;

TEST_F(FilterDisplaysControlWindow, TheButtonsTakeTheirPressesAndTheLabelsLetThemThroughToTheDiscs)
{
    DoubleFilterContainer filters(rig.group(0), rig.group(1), "Filters");
    place(filters, 440, 240);
    DispatchWindow window(filters);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();
    auto& view = *filters.view;
    const auto button = view.lowPassButton->getBoundsInParent().toFloat().getCentre();

    window.click(button, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u) << "the button's right press reaches the container once";
    EXPECT_EQ(delegate.calls[0].at(0).name, "FILTER2 FREQUENCY");
    EXPECT_FLOAT_EQ(rig.value(kOn1), 1.0f) << "and switches nothing";

    window.click(button, leftButton());
    EXPECT_FLOAT_EQ(rig.value(kOn1), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kFrequency1), 1000.0f) << "a press on the button moves no disc";
    EXPECT_EQ(rig.undoSteps(), 1);
    rig.setValue(kOn1, 1.0f);
    Rig::tick(filters);
    rig.clearUndo();

    // Filter 1's value label lies over the view's upper right: a press there
    // picks the nearer disc, filter 1's.
    const auto label = view.lowPassLabel->getBoundsInParent().toFloat().getCentre();
    ASSERT_EQ(filters.getComponentAt(label.toInt()), &view);
    window.press(label);
    window.release(label);
    EXPECT_NEAR(rig.value(kFrequency1), std::pow(30000.0f, label.x / 440.0f), 0.5f);
    EXPECT_FLOAT_EQ(rig.value(kFrequency2), 100.0f);
    EXPECT_EQ(rig.undoSteps(), 1);
}

TEST_F(FilterDisplaysControlWindow, AFilterDragMayStartOnItsLabel)
{
    FilterContainer filter(rig.dspParameter(kFrequency1), rig.dspParameter(kResonance1), "Filter");
    place(filter, 440, 240);
    DispatchWindow window(filter);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();
    const auto label = filter.view->descriptionLabel->getBoundsInParent().toFloat().getCentre();
    ASSERT_EQ(filter.getComponentAt(label.toInt()), filter.view);
    window.press(label);
    window.drag({440.0f, label.y});
    window.release({440.0f, label.y});
    EXPECT_NEAR(rig.value(kFrequency1), 30000.0f, 0.1f);
    EXPECT_NEAR(rig.value(kResonance1), 30.0f - 60.0f * label.y / 240.0f, 0.3f);
    EXPECT_EQ(rig.undoSteps(), 1);
}

TEST_F(FilterDisplaysControlWindow, APhaserDragMovesItsFrequencyOnceAndARightClickDoesNothing)
{
    PhaserViewContainer phaser(rig.dspParameter(kPhaserDepth), rig.dspParameter(kPhaserFrequency), "Phaser");
    place(phaser, 400, 120);
    DispatchWindow window(phaser);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    window.press({100.0f, 60.0f});
    window.drag({150.0f, 60.0f});
    window.drag({200.0f, 40.0f});
    window.release({200.0f, 40.0f});
    // A quarter of the width: 31.75 semitones up from 200 Hz.
    EXPECT_NEAR(rig.value(kPhaserFrequency), 200.0f * std::exp2(31.75f / 12.0f), 0.05f);
    EXPECT_EQ(rig.undoSteps(), 1);

    window.click({300.0f, 60.0f}, rightButton());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(rig.undoSteps(), 1);
}

} // namespace
