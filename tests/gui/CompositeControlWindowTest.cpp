// The composite controls in a real window: presses enter at the window's
// peer and the framework decides which child gets them, and which mouse
// listeners hear them too. A step toggles once per click, a right click on
// any child reaches its container once, and a press over the ADSR preview
// moves the slider below it. Needs a display (CI runs these under a
// virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "CompositeBench.h"
#include "DispatchWindow.h"
#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace CompositeBench;
using ControlBench::RecordingDelegate;

class CompositeControlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DispatchWindow::hasDisplay())
            GTEST_SKIP() << "no display";
    }

    // A click at `at` within the window, `milliseconds` after the last event.
    void click(juce::Component& control, juce::Point<float> at, juce::ModifierKeys button, int milliseconds = 500)
    {
        send(control, at, {}, milliseconds);
        send(control, at, button, 5);
        send(control, at, {}, 5);
        ControlBench::Bench::pump(10);
    }
    void send(juce::Component& control, juce::Point<float> at, juce::ModifierKeys buttons, int milliseconds)
    {
        time += milliseconds;
        juce::ModifierKeys::currentModifiers = buttons;
        control.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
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

TEST_F(CompositeControlWindow, AStepTogglesOncePerClickAndRightClicksReachTheDelegateOnce)
{
    StepSequencerContainer sequencer(bench.dspParameter(kGate0), bench.furtherGates(), "Gates");
    sequencer.setBounds(0, 0, 340, 140);
    sequencer.delegate = &delegate;
    sequencer.attach(bench.tree());
    DispatchWindow window(sequencer);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    const auto centre = sequencer.steps[2]->getBounds().getCentre().toFloat();
    click(sequencer, centre, left());
    EXPECT_FLOAT_EQ(bench.value(kGate0 + 2), 1.0f);
    click(sequencer, centre, left());
    EXPECT_FLOAT_EQ(bench.value(kGate0 + 2), 0.0f);
    EXPECT_EQ(undoSteps(), 2);

    // A drag sets the height under the pointer and does not toggle.
    const auto top = sequencer.steps[2]->getBounds().toFloat();
    window.press(top.getRelativePoint(0.5f, 0.5f));
    window.drag(top.getRelativePoint(0.5f, 0.25f));
    window.release(top.getRelativePoint(0.5f, 0.25f));
    EXPECT_NEAR(bench.value(kGate0 + 2), 0.75f, 0.02f);

    click(sequencer, centre, right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).parameter, bench.dspParameter(kGate0 + 2));
    EXPECT_NEAR(bench.value(kGate0 + 2), 0.75f, 0.02f) << "a right click toggles nothing";

    click(sequencer, {100.0f, 5.0f}, right()); // the title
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
    MutableContainer macro(bench.list({kMacro1, kMacro2, kMacro3}), "Macro");
    macro.setConfigurations(&table);
    macro.setBounds(0, 0, 90, 200);
    macro.delegate = &delegate;
    macro.attach(bench.tree());
    macro.setMutation("Split");
    DispatchWindow window(macro);
    ASSERT_TRUE(window.isOpen());
    ASSERT_EQ(macro.slider2->getBounds(), juce::Rectangle<int>(0, 100, 90, 100)) << "laid out by the window's paint";

    click(macro, {45.0f, 150.0f}, right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "Depth");
    EXPECT_EQ(delegate.calls[0].at(0).parameter, bench.dspParameter(kMacro2));
    EXPECT_FLOAT_EQ(bench.value(kMacro2), 0.0f);
}

TEST_F(CompositeControlWindow, APressOverTheADSRPreviewMovesTheSliderBelow)
{
    ADSRContainer adsr(bench.dspParameter(kAttack), bench.list({kDecay, kSustain, kRelease}), "Envelope");
    adsr.setBounds(0, 0, 400, 200);
    adsr.delegate = &delegate;
    adsr.attach(bench.tree());
    DispatchWindow window(adsr);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    const auto decay = adsr.sliders[1]->getBounds().toFloat();
    ASSERT_TRUE(adsr.shape->getBounds().toFloat().contains(decay.getCentre()));
    const float before = bench.value(kDecay);
    window.press(decay.getCentre());
    window.drag(decay.getCentre().translated(0.0f, -40.0f));
    window.release(decay.getCentre().translated(0.0f, -40.0f));
    EXPECT_GT(bench.value(kDecay), before);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_NEAR(adsr.shape->decay, adsr.getValueForParameter(1), 1.0e-6f) << "the preview follows";

    click(adsr, decay.getCentre(), right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).parameter, bench.dspParameter(kDecay));
}

TEST_F(CompositeControlWindow, TheDoubleSlidersViewTakesPressesAndItsRightClickListsBothEdgesOnce)
{
    DoubleSliderContainer band(bench.dspParameter(kLowCut), bench.dspParameter(kHighCut), "Band", {});
    band.setBounds(0, 0, 220, 80);
    band.delegate = &delegate;
    band.attach(bench.tree());
    DispatchWindow window(band);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    const auto view = band.view->getBounds().toFloat();
    window.press(view.getRelativePoint(0.1f, 0.5f));
    window.release(view.getRelativePoint(0.1f, 0.5f));
    EXPECT_NEAR(DoubleSliderView::locationOf(bench.value(kLowCut), *band.view->lowSettings), 0.1f, 0.01f);
    EXPECT_EQ(undoSteps(), 1);

    click(band, view.getRelativePoint(0.5f, 0.5f), right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "LOW CUT");
    EXPECT_EQ(delegate.calls[0][1].name, "HIGH CUT");
}
} // namespace
