// The composite controls in a real window: presses enter at the window's
// peer and the framework decides which child gets them, and which mouse
// listeners hear them too. A step toggles once per click, a right click on
// any child reaches its container once, and a press over the ADSR preview
// moves the slider below it. Needs a display (CI runs these under a
// virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "gui/ControlWindowRig.h"
#include "support/CompositeRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace CompositeRig;
using TestSupport::leftButton;
using TestSupport::rightButton;

using CompositeControlWindow = ControlWindowRig<CompositeRig::Rig>;

TEST_F(CompositeControlWindow, AStepTogglesOncePerClickAndRightClicksReachTheDelegateOnce)
{
    StepSequencerContainer sequencer(rig.dspParameter(kGate0), rig.furtherGates(), "Gates");
    sequencer.setBounds(0, 0, 340, 140);
    sequencer.delegate = &delegate;
    sequencer.attach(rig.tree());
    DispatchWindow window(sequencer);
    ASSERT_TRUE(window.isOpen());
    // Undo is cleared after attaching, so the counts below cover the clicks only.
    rig.clearUndo();

    const auto centre = sequencer.steps[2]->getBounds().getCentre().toFloat();
    // Two left clicks at the centre of step 2 set its gate to 1, then back to 0, one undo step
    // each.
    window.click(centre, leftButton());
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 1.0f);
    window.click(centre, leftButton());
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 0.0f);
    EXPECT_EQ(rig.undoSteps(), 2);

    // A drag sets the height under the pointer and does not toggle.
    const auto top = sequencer.steps[2]->getBounds().toFloat();
    window.press(top.getRelativePoint(0.5f, 0.5f));
    window.drag(top.getRelativePoint(0.5f, 0.25f));
    window.release(top.getRelativePoint(0.5f, 0.25f));
    // The pointer ends a quarter of the way down the step, so its height is 1 − 0.25 = 0.75,
    // within 0.02.
    EXPECT_NEAR(rig.value(kGate0 + 2), 0.75f, 0.02f);

    // A right click on the step reports the step's own gate parameter to the delegate, in one
    // call.
    window.click(centre, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).parameter, rig.dspParameter(kGate0 + 2));
    EXPECT_NEAR(rig.value(kGate0 + 2), 0.75f, 0.02f) << "a right click toggles nothing";

    window.click({100.0f, 5.0f}, rightButton()); // the title
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(CompositeControlWindow, ARightClickOnAMutablesKnobHandsItsBandOnce)
{
    MutableConfiguration::ValueSettings percent;
    percent.max = 100.0f;
    percent.unit = "%";
    MutableConfiguration::Control amount{MutableConfiguration::kKnob, 1, "Amount", &percent};
    MutableConfiguration::Control depth{MutableConfiguration::kSlider, 1, "Depth", &percent};
    MutableConfiguration::Table table{{"Split", {&amount, &depth}}};
    // The container spans three parameters; under "Split" the "Depth" slider is the one tied to
    // kMacro2.
    MutableContainer macro(rig.list({kMacro1, kMacro2, kMacro3}), "Macro");
    macro.setConfigurations(&table);
    macro.setBounds(0, 0, 90, 200);
    macro.delegate = &delegate;
    macro.attach(rig.tree());
    macro.setMutation("Split");
    DispatchWindow window(macro);
    ASSERT_TRUE(window.isOpen());
    // The slider takes the lower half of the 200-high container, so (45, 150) is its centre.
    ASSERT_EQ(macro.slider2->getBounds(), juce::Rectangle<int>(0, 100, 90, 100)) << "laid out by the window's paint";

    window.click({45.0f, 150.0f}, rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "Depth");
    EXPECT_EQ(delegate.calls[0].at(0).parameter, rig.dspParameter(kMacro2));
    // The right click reports "Depth" and kMacro2 once and leaves the value at 0.
    EXPECT_FLOAT_EQ(rig.value(kMacro2), 0.0f);
}

TEST_F(CompositeControlWindow, APressOverTheADSRPreviewMovesTheSliderBelow)
{
    ADSRContainer adsr(rig.dspParameter(kAttack), rig.list({kDecay, kSustain, kRelease}), "Envelope");
    adsr.setBounds(0, 0, 400, 200);
    adsr.delegate = &delegate;
    adsr.attach(rig.tree());
    DispatchWindow window(adsr);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    const auto decay = adsr.sliders[1]->getBounds().toFloat();
    // The decay slider's centre lies inside the preview's bounds, so the press lands where the two
    // overlap and must still reach the slider.
    ASSERT_TRUE(adsr.shape->getBounds().toFloat().contains(decay.getCentre()));
    const float before = rig.value(kDecay);
    window.press(decay.getCentre());
    window.drag(decay.getCentre().translated(0.0f, -40.0f));
    window.release(decay.getCentre().translated(0.0f, -40.0f));
    // Dragging up 40 pixels raises the decay in a single undo step.
    EXPECT_GT(rig.value(kDecay), before);
    EXPECT_EQ(rig.undoSteps(), 1);
    // After the drag the preview holds the same decay as the container's parameter 1.
    EXPECT_NEAR(adsr.shape->decay, adsr.getValueForParameter(1), 1.0e-6f) << "the preview follows";

    window.click(decay.getCentre(), rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).parameter, rig.dspParameter(kDecay));
}

TEST_F(CompositeControlWindow, TheDoubleSlidersViewTakesPressesAndItsRightClickListsBothEdgesOnce)
{
    DoubleSliderContainer band(rig.dspParameter(kLowCut), rig.dspParameter(kHighCut), "Band", {});
    band.setBounds(0, 0, 220, 80);
    band.delegate = &delegate;
    band.attach(rig.tree());
    DispatchWindow window(band);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    const auto view = band.view->getBounds().toFloat();
    window.press(view.getRelativePoint(0.1f, 0.5f));
    window.release(view.getRelativePoint(0.1f, 0.5f));
    // A press and release at a tenth of the view's width moves the low edge there, as one undo
    // step.
    EXPECT_NEAR(DoubleSliderView::locationOf(rig.value(kLowCut), *band.view->lowSettings), 0.1f, 0.01f);
    EXPECT_EQ(rig.undoSteps(), 1);

    window.click(view.getRelativePoint(0.5f, 0.5f), rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    // One right click yields one delegate call that lists both edges, low before high.
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "LOW CUT");
    EXPECT_EQ(delegate.calls[0][1].name, "HIGH CUT");
}
} // namespace
