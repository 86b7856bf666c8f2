// The step sequencer: a click toggles a step between its ends, a drag past
// the threshold sets it from the pointer's height, one undo step per
// gesture; the length, the colour groups, the blink and the right click.

#include <gtest/gtest.h>

#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "support/CompositeRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CompositeRig;
using ControlRig::RecordingDelegate;

// Members are built in declaration order, and the sequencer's initialiser reads `rig`. So
// `sequencer` must stay after `rig`, and after `size`, which sets the window height before
// construction.
class StepSequencer : public ::testing::Test
{
protected:
    // The undo history is cleared after `attach`, so each test counts only the steps made by its
    // own gestures.
    StepSequencer()
    {
        sequencer.setMainColor(Zelora::orange);
        sequencer.setBounds(0, 0, 340, 140);
        sequencer.delegate = &delegate;
        sequencer.attach(rig.tree());
        rig.clearUndo();
    }

    StepSequencerStep& step(int i) { return *sequencer.steps[(size_t)i]; }

    // Left-button gestures on a step, at heights given as shares of it.
    void press(StepSequencerStep& on, float share)
    {
        // The press time and position are kept. Every later drag or release event reports them as
        // its mouse-down, as one real gesture would.
        pressTime = clock.next();
        // x is fixed at 5 pixels. y is a share of the step's height, so 0.5 is the middle and
        // values below 0 or above 1 fall outside the step.
        pressAt = {5.0f, share * (float)on.getHeight()};
        on.mouseDown(gesture(on, pressAt, TestSupport::leftButton()));
    }
    void drag(StepSequencerStep& on, float share)
    {
        on.mouseDrag(gesture(on, {5.0f, share * (float)on.getHeight()}, TestSupport::leftButton()));
    }
    void release(StepSequencerStep& on, float share)
    {
        // The release carries no buttons, as a mouse-up reports once the button is let go.
        on.mouseUp(gesture(on, {5.0f, share * (float)on.getHeight()}, {}));
    }
    void click(StepSequencerStep& on)
    {
        press(on, 0.5f);
        release(on, 0.5f);
    }
    // An event of the gesture that started at the last press.
    juce::MouseEvent gesture(StepSequencerStep& on, juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // The event's component and originator are both the step, the click count is 1, and the
        // drag flag is false. Only the position, time and buttons vary.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                juce::MouseInputSource::defaultTiltY, &on, &on, clock.next(), pressAt, pressTime, 1,
                                false);
    }

    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    RecordingDelegate delegate;
    TestSupport::EventClock clock;
    juce::Time pressTime;
    juce::Point<float> pressAt;
    StepSequencerContainer sequencer{rig.dspParameter(kGate0), rig.furtherGates(), "Gates"};
};

TEST_F(StepSequencer, AClickTogglesAStepBetweenItsEnds)
{
    // A step starts at 0, so the first click sets it to 1 and the second returns it to 0.
    click(step(2));
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 1.0f);
    click(step(2));
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 0.0f);

    // Anything above the minimum counts as on.
    rig.setValue(kGate0 + 2, 0.3f);
    rig.clearUndo();
    // From 0.3, which counts as on, a click goes to 0. The next click goes to 1, and two undos
    // walk back through 0 to 0.3.
    click(step(2));
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 0.0f);
    click(step(2));
    EXPECT_EQ(undoSteps(), 2) << "one step per click";
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 0.0f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 2), 0.3f);
}

TEST_F(StepSequencer, ADragPastTheThresholdSetsTheHeightInsteadOfToggling)
{
    auto& s = step(0);
    const float threshold = 0.005f;

    // Within the threshold: nothing written, and the release still toggles.
    press(s, 0.5f);
    // A move of 0.8 × 0.005 = 0.004 of the height stays under the threshold, so the gesture is
    // still a click.
    drag(s, 0.5f + 0.8f * threshold);
    EXPECT_FLOAT_EQ(rig.value(kGate0), 0.0f);
    release(s, 0.5f + 0.8f * threshold);
    EXPECT_FLOAT_EQ(rig.value(kGate0), 1.0f);

    // Just beyond it: the pointer's height, not the distance moved; no toggle.
    press(s, 0.5f);
    drag(s, 0.5f + 1.5f * threshold);
    // Past the threshold the value is one minus the pointer's share. For example, share 0.5075
    // gives 0.4925, 0.4 gives 0.6 and 0.75 gives 0.25.
    EXPECT_NEAR(rig.value(kGate0), 0.5f - 1.5f * threshold, 1.0e-3f);
    drag(s, 0.4f);
    EXPECT_NEAR(rig.value(kGate0), 0.6f, 0.01f);
    drag(s, 0.75f);
    EXPECT_NEAR(rig.value(kGate0), 0.25f, 0.01f);
    release(s, 0.75f);
    EXPECT_NEAR(rig.value(kGate0), 0.25f, 0.01f);
    // There are two gestures here: the click that toggled, then the drag with all its moves.
    EXPECT_EQ(undoSteps(), 2) << "one step per gesture";

    // Past the ends: the range's ends.
    struct Case
    {
        float share, value;
    };
    // Shares are limited to the range. -0.5 (above the step) gives 1, 1.7 (below it) gives 0, and
    // 0.0 (the top edge) gives 1.
    for (const auto& c : {Case{-0.5f, 1.0f}, Case{1.7f, 0.0f}, Case{0.0f, 1.0f}})
    {
        press(s, 0.5f);
        drag(s, c.share);
        release(s, c.share);
        EXPECT_FLOAT_EQ(rig.value(kGate0), c.value) << c.share;
    }
}

TEST_F(StepSequencer, ALengthShowsTheFirstStepsAcrossTheInnerWidth)
{
    sequencer.setSequencerLength(8);
    const float L = sequencer.getLeftMargin(), R = sequencer.getRightMargin();
    // Each visible step's width is the inner width shared among 8. Step i starts at i × w + L, and
    // both values are truncated to whole pixels.
    const float w = (340.0f - (L + R)) / 8.0f;
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(step(i).isVisible(), i < 8);
        if (i < 8)
        {
            EXPECT_EQ(step(i).getX(), (int)((float)i * w + L));
            EXPECT_EQ(step(i).getWidth(), (int)w);
            EXPECT_EQ(step(i).getY(), (int)(sequencer.titleHeight + sequencer.getTopMargin()));
        }
    }
}

TEST_F(StepSequencer, ResolutionsGroupTheStepsInAlternatingColours)
{
    EXPECT_EQ(step(0).colour, Zelora::blue) << "blue until a resolution is set";
    struct Case
    {
        float resolution;
        int group;
    };
    // Each case pairs a resolution with the expected group size. For example, group 4 makes steps
    // 0–3 white, 4–7 orange, 8–11 white and 12–15 orange; group 16 makes all steps white.
    for (const auto& c : {Case{4.0f, 4}, Case{0.5f, 2}, Case{0.1f, 1}, Case{0.05f, 16}, Case{1.0f, 1}})
    {
        sequencer.setResolution(c.resolution);
        for (int i = 0; i < 16; ++i)
        {
            const bool white = (i / c.group) % 2 == 0;
            EXPECT_EQ(step(i).colour, white ? juce::Colours::white : Zelora::orange)
                << "resolution " << c.resolution << ", step " << i + 1;
        }
    }

    // The frames as drawn.
    sequencer.setResolution(4.0f);
    const auto image = ControlRig::Rig::paint(sequencer);
    // The frame's left edge, halfway down.
    const auto frameOf = [this](int i) { return step(i).getBounds().getCentre().withX(step(i).getX()); };
    // At resolution 4, step 3 ends the first white group and step 4 starts the orange one.
    EXPECT_TRUE(TestSupport::pixelNear(image, frameOf(3).x, frameOf(3).y, juce::Colours::white, 8));
    EXPECT_TRUE(TestSupport::pixelNear(image, frameOf(4).x, frameOf(4).y, Zelora::orange, 8));
}

TEST_F(StepSequencer, ABlinkFlashesWhiteAndFadesOverTenTicks)
{
    sequencer.blinkStep(5);
    // Index 99 is past the sixteen steps and must change nothing, including step 5's blink.
    sequencer.blinkStep(99); // outside the steps: nothing
    for (int tick = 0; tick <= 10; ++tick)
    {
        ControlRig::Rig::tick(sequencer);
        // The alpha starts at 0.8 and drops by 0.08 per tick, reaching 0 on the eleventh tick
        // while the step still counts as blinking.
        EXPECT_NEAR(step(5).blinkAlpha, 0.8f - 0.08f * (float)tick, 1.0e-5f) << "tick " << tick + 1;
        EXPECT_TRUE(step(5).isBlinking);
        if (tick == 0)
        {
            const auto image = ControlRig::Rig::paint(sequencer);
            const auto centre = step(5).getBounds().getCentre();
            EXPECT_TRUE(TestSupport::pixelNear(image, centre.x, centre.y, juce::Colours::white.withAlpha(0.8f), 3));
            // The second blink request comes mid-fade, and the alpha checks on the following ticks
            // show it was ignored.
            sequencer.blinkStep(5); // does not restart it
        }
    }
    ControlRig::Rig::tick(sequencer);
    EXPECT_FALSE(step(5).isBlinking) << "over on the twelfth tick";
    EXPECT_FLOAT_EQ(step(5).blinkAlpha, 0.0f);
    EXPECT_FALSE(step(4).isBlinking);
}

TEST_F(StepSequencer, ARightClickOnAStepNamesItsParameterAndTheTitleNothing)
{
    // Sends a right-button press and release to the given component at a point in its own
    // coordinates.
    const auto right = [this](juce::Component& on, juce::Point<float> at) {
        on.mouseDown(TestSupport::mouseEvent(on, at, TestSupport::rightButton(), clock.next()));
        on.mouseUp(TestSupport::mouseEvent(on, at, TestSupport::rightButton(), clock.next()));
    };
    right(step(3), {5.0f, 5.0f});
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(kGate0 + 3));
    EXPECT_FLOAT_EQ(rig.value(kGate0 + 3), 0.0f) << "a right click toggles nothing";
    EXPECT_FALSE(rig.hasUndoStep());

    // This point lies in the title strip above the steps; the call count must stay at one.
    right(sequencer, {100.0f, 5.0f});
    EXPECT_EQ(delegate.calls.size(), 1u);
}
} // namespace
