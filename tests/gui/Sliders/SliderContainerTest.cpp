// Slider and knob containers: gestures and their undo steps, values that
// arrive from elsewhere, the modulation display, right clicks, reversal and
// layout.

#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "support/ControlRig.h"
#include "support/MouseEvents.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;
using TestSupport::EventClock;

// Presses, drags and releases delivered straight to a slider, as its window
// would deliver them.
class Hand
{
public:
    explicit Hand(juce::Slider& s) : slider(s) {}

    // Keeps only a reference, so the slider must outlive the hand.
    void press(juce::Point<float> at, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        // The down point and time recorded here are carried by every later drag and release event,
        // as JUCE's events report where and when the button went down.
        down = at;
        downTime = clock.next();
        // The handler is called directly, with no window or peer in between, so no hit test
        // decides whether the slider gets the event.
        slider.mouseDown(event(at, buttons, 1));
    }
    void drag(juce::Point<float> to, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        // The event is flagged as dragged and keeps the origin of the last press or double click.
        slider.mouseDrag(event(to, buttons, 1, true));
    }
    void release(juce::Point<float> at, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        slider.mouseUp(event(at, buttons, 1, true));
    }
    void doubleClick(juce::Point<float> at, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        down = at;
        downTime = clock.next();
        // The click count of 2 is what makes the slider treat it as a double click.
        slider.mouseDoubleClick(event(at, buttons, 2));
    }
    // Four events from one press; from (40, 60) to (40, 10) the middle drag passes (40, 35), so
    // the slider sees movement in two steps.
    void dragGesture(juce::Point<float> from, juce::Point<float> to)
    {
        press(from);
        drag((from + to) / 2.0f);
        drag(to);
        release(to);
    }

private:
    // The slider is both the event and the originating component, so positions are in its local
    // coordinates; each event takes a new time from the clock while the down time stays that of
    // the last press.
    juce::MouseEvent event(juce::Point<float> at, juce::ModifierKeys buttons, int clicks, bool dragged = false)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                juce::MouseInputSource::defaultTiltY, &slider, &slider, clock.next(), down, downTime,
                                clicks, dragged);
    }

    juce::Slider& slider;
    EventClock clock;
    // Until the first press or double click, these two hold their default values.
    juce::Point<float> down;
    juce::Time downTime;
};

// Builds a knob bound to kLevel and a vertical slider bound to kTranspose, both attached to the
// rig's tree.
class SliderBench : public ::testing::Test
{
protected:
    SliderBench()
    {
        // Bounds are set before attaching, so the first layout already has a real size.
        knob.setBounds(0, 0, 80, 100);
        knob.attach(rig.tree());
        slider.setBounds(0, 0, 40, 200);
        slider.attach(rig.tree());
        // Drops whatever attaching left in the undo history, so each test starts with none.
        rig.clearUndo();
    }

    // Declared first, so the 360 window height is set before the containers are built and lasts
    // until after they are destroyed.
    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    KnobContainer knob{rig.dspParameter(kLevel), "Level"};
    SliderContainer slider{rig.dspParameter(kTranspose), "Transpose"};
};

TEST_F(SliderBench, ADragIsOneUndoStepAndADoubleClickRestoresTheDefault)
{
    Hand hand(*knob.slider);
    // Counting starts here, after the fixture's attach, so only this test's calls are seen.
    HostCalls calls(*rig.processor);
    hand.dragGesture({40, 60}, {40, 10}); // upwards: more
    // The start at y 60 is on a 100 pixel high knob; moving 50 pixels up takes the value from its
    // 0.5 default to above 0.6.
    const float dragged = rig.value(kLevel);
    EXPECT_GT(dragged, 0.6f);
    // The press, two drags and release make exactly one gesture.
    EXPECT_EQ(calls.gestures.load(), 1);

    hand.doubleClick({40, 60});
    EXPECT_FLOAT_EQ(rig.value(kLevel), 0.5f) << "the default";
    EXPECT_EQ(calls.gestures.load(), 2);

    // Undo runs newest first: the double click, then the drag.
    ASSERT_TRUE(rig.undo());
    EXPECT_NEAR(rig.value(kLevel), dragged, 0.002f) << "undo reverts the double click alone";
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kLevel), 0.5f) << "then the whole drag at once";
    // No third step, since the fixture cleared the history before the test.
    EXPECT_FALSE(rig.undoManager().canUndo());
}

// A click that sets the value, then at once a drag, while the tree's own
// timer has not yet copied the click into its state.
TEST_F(SliderBench, AClickThenADragAreTwoUndoSteps)
{
    Hand hand(*slider.slider);
    // The track is the slider's local area; a quarter of its height from the top lies above the
    // centre, where a vertical slider's values are positive.
    const auto track = slider.slider->getLocalBounds().toFloat();
    hand.press({track.getCentreX(), track.getHeight() * 0.25f});
    hand.release({track.getCentreX(), track.getHeight() * 0.25f});
    const float clicked = rig.value(kTranspose);
    // Clicking on the track jumps the value there instead of waiting for a drag.
    EXPECT_GT(clicked, 5.0f);
    // The drag ends nine tenths of the way down, well below the centre, hence the negative value.
    hand.dragGesture({track.getCentreX(), track.getHeight() * 0.25f}, {track.getCentreX(), track.getHeight() * 0.9f});
    EXPECT_LT(rig.value(kTranspose), -5.0f);

    ASSERT_TRUE(rig.undo());
    // The first undo removes the drag only and leaves the click's value.
    EXPECT_NEAR(rig.value(kTranspose), clicked, 0.1f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kTranspose), 0.0f);
}

TEST_F(SliderBench, AValueFromAnotherThreadShowsOnceTheLoopRuns)
{
    HostCalls calls(*rig.processor);
    // The host's thread is joined before checking, so its write has completed.
    std::thread host([this] { rig.setValue(kLevel, 0.9f); });
    host.join();
    // The parameter holds the value at once; the knob only shows it once the message loop has run.
    EXPECT_FLOAT_EQ(rig.value(kLevel), 0.9f);
    Rig::pump(30);
    EXPECT_NEAR(knob.slider->getValue(), 0.9, 1e-6);
    EXPECT_EQ(calls.count.load(), 1) << "showing the value wrote it back";
    // Showing the value opens no gesture.
    EXPECT_EQ(calls.gestures.load(), 0);
    rig.clearUndo(); // the host's change itself
    Rig::pump(30);
    // After the loop runs again, showing the value has added no undo step of its own.
    EXPECT_FALSE(rig.hasUndoStep());
}

TEST_F(SliderBench, ModulationShowsAfterATickAndOnlyOnAChange)
{
    // kLevel has a modulation cell, so the knob asks to be ticked; compare kAmount below.
    ASSERT_TRUE(knob.needsUpdate);
    EXPECT_FALSE(knob.lookAndFeel.isModulated);

    rig.writeFlag(kLevel, true);
    rig.writeCell(kLevel, 0.8f);
    EXPECT_FALSE(knob.lookAndFeel.isModulated) << "nothing before the tick";
    // The tick copies the flag and the cell into the look.
    Rig::tick(knob);
    EXPECT_TRUE(knob.lookAndFeel.isModulated);
    EXPECT_FLOAT_EQ(knob.lookAndFeel.modulatedValue, 0.8f);

    Rig::paint(knob); // builds the look's cached paths
    EXPECT_FALSE(knob.lookAndFeel.modulationPath.isEmpty());
    // Three ticks with the same flag and value change nothing, so the cached paths survive.
    Rig::tick(knob, 3);
    EXPECT_FALSE(knob.lookAndFeel.mainPath.isEmpty()) << "a tick without change leaves the drawing alone";

    // The flag turning off alone is not passed on: the arc stays until the
    // value next changes.
    rig.writeFlag(kLevel, false);
    Rig::tick(knob);
    EXPECT_TRUE(knob.lookAndFeel.isModulated);
    // A new value carries the current flag with it, which then turns the arc off.
    rig.writeCell(kLevel, 0.7f);
    Rig::tick(knob);
    EXPECT_FALSE(knob.lookAndFeel.isModulated);
    EXPECT_FLOAT_EQ(knob.lookAndFeel.modulatedValue, 0.7f);

    // NaN compares unequal to any value, itself included, so it always differs from the last one
    // stored.
    rig.writeCell(kLevel, std::nanf(""));
    Rig::tick(knob);
    EXPECT_TRUE(std::isnan(knob.lookAndFeel.modulatedValue)) << "a NaN counts as a change";
    Rig::paint(knob); // and draws without harm
}

TEST_F(SliderBench, AParameterWithoutCellIsNeverUpdated)
{
    SliderContainer plain(rig.dspParameter(kAmount), "Amount");
    plain.attach(rig.tree());
    // Without a cell there is nothing to tick, so the container never asks for it.
    EXPECT_FALSE(plain.needsUpdate);
    EXPECT_FALSE(plain.modulation.hasCell());
    plain.update(); // harmless all the same
}

TEST_F(SliderBench, ARightClickLeavesTheValueAndReachesTheDelegateOnce)
{
    RecordingDelegate delegate;
    knob.delegate = &delegate;
    rig.setValue(kLevel, 0.2f); // away from the default, which a double click restores
    // The loop must run so the knob shows 0.2 before the clicks, and the undo step of that set is
    // then cleared.
    Rig::pump(10);
    rig.clearUndo();
    Hand hand(*knob.slider);
    const auto right = TestSupport::rightButton();
    hand.press({40, 60}, right);
    hand.drag({40, 0}, right);
    hand.release({40, 0}, right);
    // A right double click does not restore the default either.
    hand.doubleClick({40, 60}, right);
    EXPECT_FLOAT_EQ(rig.value(kLevel), 0.2f);
    EXPECT_FALSE(rig.hasUndoStep());

    // A right drag after a left press must not move it either.
    hand.press({40, 60});
    hand.release({40, 60});
    // The left press has been released, so this drag is right-button only.
    hand.drag({40, 0}, right);
    hand.release({40, 0}, right);
    EXPECT_FLOAT_EQ(rig.value(kLevel), 0.2f);

    // The container's own handler (the route through a window is tested
    // with a real window).
    TestSupport::EventClock clock;
    // A fresh time from a new clock, delivered to the container itself rather than to its slider.
    knob.mouseDown(TestSupport::mouseEvent(knob, {40, 60}, right, clock.next()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 1u);
    // The name is the title upper-cased.
    EXPECT_EQ(delegate.calls[0][0].name, "LEVEL");
    EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(kLevel));
    EXPECT_FALSE(delegate.calls[0][0].customControl);
}

TEST_F(SliderBench, AReversedSliderRunsTheOtherWay)
{
    // The third argument asks for the reversed slider.
    SliderContainer reversed(rig.dspParameter(kTranspose), "Transpose", true);
    reversed.setBounds(0, 0, 40, 200);
    reversed.attach(rig.tree());
    auto* plainSlider = slider.slider;
    auto* reversedSlider = reversed.slider;
    EXPECT_NE(dynamic_cast<ReverseSlider*>(reversedSlider), nullptr);
    // 24 is the top of the range: the plain slider puts it at the full length, the reversed one at
    // zero, and the full length maps back to -24.
    EXPECT_NEAR(plainSlider->valueToProportionOfLength(24.0), 1.0, 1e-6);
    EXPECT_NEAR(reversedSlider->valueToProportionOfLength(24.0), 0.0, 1e-6);
    EXPECT_NEAR(reversedSlider->proportionOfLengthToValue(1.0), -24.0, 1e-6);

    // A vertical slider's maximum is at the top; reversed, its minimum is:
    // dragging towards the top lowers the value.
    Hand hand(*reversedSlider);
    const auto track = reversedSlider->getLocalBounds().toFloat();
    // From the centre to 2 pixels from the top; reversed, that is close to the minimum.
    hand.dragGesture({track.getCentreX(), track.getCentreY()}, {track.getCentreX(), 2.0f});
    EXPECT_LT(rig.value(kTranspose), -20.0f);
}

TEST_F(SliderBench, MarginsAdaptationAndTheKnobsOwnRule)
{
    const float L = slider.getLeftMargin(), R = slider.getRightMargin();
    const float T = slider.getTopMargin(), B = slider.getBottomMargin();
    const float label = slider.getLabelHeight();
    // Expected slider bounds: the width loses the side margins and, when adapting, a further label
    // height less 6; the height loses top and bottom margins, truncated, then the label, truncated
    // again; centred across, below the label and top margin. With no margins, a 16.67 label and 61
    // by 200: x 0, y 16, width 61, height 183.
    auto expected = [&](int W, int H, bool adapt, float l, float r, float t, float b) {
        int w = (int)((float)W - (l + r));
        if (adapt)
            w = (int)((float)w - label + 6.0f);
        const int h = (int)((float)(int)((float)H - (b + t)) - label);
        return juce::Rectangle<int>((W - w) / 2, (int)(label + t), w, h);
    };
    // The odd width makes (W - w) / 2 round down whenever the remaining gap is odd.
    slider.setBounds(0, 0, 61, 200);
    EXPECT_EQ(slider.slider->getBounds(), expected(61, 200, false, L, R, T, B));
    slider.setForceAdapt(true);
    EXPECT_EQ(slider.slider->getBounds(), expected(61, 200, true, L, R, T, B));
    slider.setForceAdapt(false);
    // The two-argument form turns off the left and right margins with its first value and the top
    // and bottom ones with its second.
    slider.setUseMargins(false, false);
    EXPECT_EQ(slider.slider->getBounds(), expected(61, 200, false, 0, 0, 0, 0));
    slider.setDisplayTitle(false);
    // Without the title, the label height is zero and the slider fills the whole container.
    EXPECT_EQ(slider.slider->getBounds(), juce::Rectangle<int>(0, 0, 61, 200));

    // Every knob ignores the margins.
    knob.setUseMargins(true, true);
    // Margins were just turned on, yet the knob's bounds match the no-margin case.
    knob.setBounds(0, 0, 81, 100);
    EXPECT_EQ(knob.slider->getBounds(), expected(81, 100, false, 0, 0, 0, 0));

    slider.setIsHorizontal(true, true);
    EXPECT_EQ(slider.slider->getSliderStyle(), juce::Slider::LinearHorizontal);
    // The second argument is what makes the look draw from the centre.
    EXPECT_TRUE(slider.lookAndFeel.fromCentre);
}

TEST_F(SliderBench, ValueNamesReplaceTheValueByIndex)
{
    // The names replace the value by index: 0, 1, 2.
    KnobContainer shape(rig.dspParameter(kShape), "Shape", false, {"Sine", "Triangle", "Saw"});
    shape.setBounds(0, 0, 80, 100);
    shape.attach(rig.tree());
    // The loop must run before the knob shows value 2, that is "Saw".
    rig.setValue(kShape, 2.0f);
    Rig::pump(10);
    EXPECT_EQ(shape.lookAndFeel.textValue(*shape.slider), "Saw");

    // A set value text takes precedence over the names; an empty one hands back to them.
    shape.setValueText("HOLD");
    EXPECT_EQ(shape.lookAndFeel.textValue(*shape.slider), "HOLD");
    shape.setValueText({});
    EXPECT_EQ(shape.lookAndFeel.textValue(*shape.slider), "Saw");
}

TEST_F(SliderBench, ColourGreyAndLateParameter)
{
    knob.setMainColor(Zelora::mauve);
    knob.setIsGrey(true);
    EXPECT_EQ(knob.lookAndFeel.mainColor, Zelora::mauve);
    EXPECT_TRUE(knob.lookAndFeel.isGrey);

    KnobContainer late("Late");
    // A knob built with no parameter is already rotary.
    EXPECT_EQ(late.slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    late.attach(rig.tree()); // no parameter yet: nothing to bind
    EXPECT_EQ(late.attachment, nullptr);
    // kActivity is display-only and gives the look no parameter, unlike kTime next.
    late.setParameter(rig.parameter(kActivity));
    EXPECT_EQ(late.lookAndFeel.parameter, nullptr) << "a display-only parameter has no texts";
    late.setParameter(rig.parameter(kTime));
    EXPECT_EQ(late.lookAndFeel.parameter, rig.dspParameter(kTime));
    // Attaching again, now with a parameter, creates the binding.
    late.attach(rig.tree());
    ASSERT_NE(late.attachment, nullptr);
    EXPECT_TRUE(late.needsUpdate);
}
} // namespace
