// The double filter, the phaser and the time-stop pad in a real window:
// presses enter at the window's peer and the framework decides which child
// gets them (a button over the view, a label that lets presses through, the
// container that hears its own area twice). Needs a display (CI runs these
// under a virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "FilterBench.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "gui/DispatchWindow.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace FilterBench;
using ControlBench::RecordingDelegate;

class FilterDisplaysControlWindow : public ::testing::Test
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
    void click(juce::Component& control, juce::Point<float> at, juce::ModifierKeys button)
    {
        send(control, at, {});
        send(control, at, button, 5);
        send(control, at, {}, 5);
        Bench::pump(10);
    }
    static juce::ModifierKeys left() { return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier); }

    int undoSteps()
    {
        bench.tree().copyState();
        return bench.undoManager().getUndoDescriptions().size();
    }

    template <typename Control>
    void place(Control& control, int width, int height)
    {
        control.setDisplayTitle(false);
        control.setUseMargins(false, false);
        control.setBounds(0, 0, width, height);
        control.attach(bench.tree());
        control.delegate = &delegate;
    }

    TestSupport::ScopedWindowHeight size{720.0f};
    Bench bench;
    RecordingDelegate delegate;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F(FilterDisplaysControlWindow, TheButtonsTakeTheirPressesAndTheLabelsLetThemThroughToTheDiscs)
{
    DoubleFilterContainer filters(bench.group(0), bench.group(1), "Filters");
    place(filters, 440, 240);
    DispatchWindow window(filters);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();
    auto& view = *filters.view;
    const auto button = view.lowPassButton->getBoundsInParent().toFloat().getCentre();

    click(filters, button, right());
    ASSERT_EQ(delegate.calls.size(), 1u) << "the button's right press reaches the container once";
    EXPECT_EQ(delegate.calls[0].at(0).name, "FILTER2 FREQUENCY");
    EXPECT_FLOAT_EQ(bench.value(kOn1), 1.0f) << "and switches nothing";

    click(filters, button, left());
    EXPECT_FLOAT_EQ(bench.value(kOn1), 0.0f);
    EXPECT_FLOAT_EQ(bench.value(kFrequency1), 1000.0f) << "a press on the button moves no disc";
    EXPECT_EQ(undoSteps(), 1);
    bench.setValue(kOn1, 1.0f);
    Bench::tick(filters);
    bench.clearUndo();

    // Filter 1's value label lies over the view's upper right: a press there
    // picks the nearer disc, filter 1's.
    const auto label = view.lowPassLabel->getBoundsInParent().toFloat().getCentre();
    ASSERT_EQ(filters.getComponentAt(label.toInt()), &view);
    window.press(label);
    window.release(label);
    EXPECT_NEAR(bench.value(kFrequency1), std::pow(30000.0f, label.x / 440.0f), 0.5f);
    EXPECT_FLOAT_EQ(bench.value(kFrequency2), 100.0f);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(FilterDisplaysControlWindow, AFilterDragMayStartOnItsLabel)
{
    FilterContainer filter(bench.dspParameter(kFrequency1), bench.dspParameter(kResonance1), "Filter");
    place(filter, 440, 240);
    DispatchWindow window(filter);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();
    const auto label = filter.view->descriptionLabel->getBoundsInParent().toFloat().getCentre();
    ASSERT_EQ(filter.getComponentAt(label.toInt()), filter.view);
    window.press(label);
    window.drag({440.0f, label.y});
    window.release({440.0f, label.y});
    EXPECT_NEAR(bench.value(kFrequency1), 30000.0f, 0.1f);
    EXPECT_NEAR(bench.value(kResonance1), 30.0f - 60.0f * label.y / 240.0f, 0.3f);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(FilterDisplaysControlWindow, APhaserDragMovesItsFrequencyOnceAndARightClickDoesNothing)
{
    PhaserViewContainer phaser(bench.dspParameter(kPhaserDepth), bench.dspParameter(kPhaserFrequency), "Phaser");
    place(phaser, 400, 120);
    DispatchWindow window(phaser);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    window.press({100.0f, 60.0f});
    window.drag({150.0f, 60.0f});
    window.drag({200.0f, 40.0f});
    window.release({200.0f, 40.0f});
    // A quarter of the width: 31.75 semitones up from 200 Hz.
    EXPECT_NEAR(bench.value(kPhaserFrequency), 200.0f * std::exp2(31.75f / 12.0f), 0.05f);
    EXPECT_EQ(undoSteps(), 1);

    click(phaser, {300.0f, 60.0f}, right());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(FilterDisplaysControlWindow, ATimeStopPressHoldsTheTriggerUntilItsRelease)
{
    TimeStopXYControlContainer pad(bench.dspParameter(kTimeShape), bench.dspParameter(kTimeLength),
                                   bench.dspParameter(kTimeTrigger), "Time Stop");
    place(pad, 200, 200);
    DispatchWindow window(pad);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    // On the readouts' corner: they let presses through to the pad.
    ASSERT_EQ(pad.getComponentAt(10, 190), pad.view);
    window.press({10.0f, 190.0f});
    EXPECT_FLOAT_EQ(bench.value(kTimeTrigger), 1.0f);
    window.drag({150.0f, 50.0f});
    EXPECT_FLOAT_EQ(bench.value(kTimeTrigger), 1.0f);
    window.release({150.0f, 50.0f});
    EXPECT_FLOAT_EQ(bench.value(kTimeTrigger), 0.0f);
    EXPECT_NEAR(bench.value(kTimeShape), 0.75f, 0.01f);
    EXPECT_NEAR(bench.value(kTimeLength), 0.75f, 0.01f);

    click(pad, {100.0f, 100.0f}, right());
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_FLOAT_EQ(bench.value(kTimeTrigger), 0.0f);
}
} // namespace
