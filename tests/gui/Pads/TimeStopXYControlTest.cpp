// The time-stop pad: the trigger held at 1 while pressed, the readout and
// curve while triggered, the square's two sizes, the speed pie over the
// spiral, the holding blink and the right click; and its picture pressed,
// at three window heights.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "support/MouseEvents.h"
#include "support/PadsRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace PadsRig;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

class TimeStop : public ::testing::Test
{
protected:
    TimeStop() { place(pad); }

    void place(TimeStopXYControlContainer& p)
    {
        p.setDisplayTitle(false);
        p.setUseMargins(false, false);
        p.setBounds(0, 0, kWidth, kHeight);
        p.setMainColor(Zelora::orange);
        p.attach(rig.tree());
        p.delegate = &delegate;
        rig.clearUndo();
    }

    TimeStopXYControlView& view() { return *pad.view; }

    juce::MouseEvent event(juce::Component& on, juce::Point<float> at,
                           juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(on, at, buttons, clock.next());
    }

    juce::Image refresh()
    {
        Rig::tick(pad);
        return Rig::paint(pad);
    }

    // A point `radius` design units from the spiral's centre, `degrees`
    // clockwise from twelve o'clock (design box H x H, centred).
    static juce::Point<float> onSpiral(float degrees, float radius = 38.0f)
    {
        const float a = juce::degreesToRadians(degrees);
        const float scale = kHeight / 100.0f;
        return {(kWidth - kHeight) / 2.0f + (50.0f + radius * std::sin(a)) * scale,
                (50.0f - radius * std::cos(a)) * scale};
    }

    TestSupport::ScopedWindowHeight size{720.0f};
    Rig rig;
    TimeStopXYControlContainer pad{rig.dspParameter(kTimeShape), rig.dspParameter(kTimeLength),
                                   rig.dspParameter(kTimeTrigger), "Time Stop"};
    ControlRig::RecordingDelegate delegate;
    TestSupport::EventClock clock;
};

TEST_F(TimeStop, APressTriggersWithReadoutAndCurveAndTheReleaseLetsGoKeepingXAndY)
{
    // The curve's middle: X at 0.5 draws the box's diagonal.
    const juce::Point<float> curve(0.015f * kWidth + 0.08f * kWidth, kHeight - 0.015f * kWidth - 0.05f * kHeight);
    view().mouseDown(event(view(), {0.3f * kWidth, 0.6f * kHeight}));
    view().mouseDrag(event(view(), {0.5f * kWidth, 0.5f * kHeight}));
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 1.0f);
    auto image = refresh();
    EXPECT_EQ(view().timeLabel->getText(), "1025ms");
    EXPECT_TRUE(TestSupport::pixelNear(image, curve, juce::Colours::white, 8));

    view().mouseUp(event(view(), {0.5f * kWidth, 0.5f * kHeight}));
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kTimeShape), 0.5f);
    EXPECT_FLOAT_EQ(rig.value(kTimeLength), 0.5f);
    image = refresh();
    EXPECT_EQ(view().timeLabel->getText(), "");
    EXPECT_EQ(image.getPixelAt(juce::roundToInt(curve.x), juce::roundToInt(curve.y)).getAlpha(), 0);
    rig.tree().copyState();
    EXPECT_EQ(rig.undoManager().getUndoDescriptions().size(), 1) << "press, drag and release";

    auto other = std::make_unique<TimeStopXYControlContainer>(rig.dspParameter(kTimeShape),
                                                              rig.dspParameter(kTimeLength),
                                                              rig.dspParameter(kTimeTrigger), "Other");
    place(*other);
    other->view->mouseDown(event(*other->view, {10.0f, 10.0f}));
    ASSERT_FLOAT_EQ(rig.value(kTimeTrigger), 1.0f);
    other.reset();
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 0.0f) << "gone while pressed: the effect is let go";
}

TEST_F(TimeStop, TheSquareGrowsWhileTriggered)
{
    const juce::Point<int> centre(kWidth / 2, kHeight / 2);
    const int between = 43; // half of H / 3.6 is 41.7, of H / 3.4 44.1
    auto image = refresh();
    EXPECT_TRUE(TestSupport::pixelNear(image, centre.x + 39, centre.y, juce::Colours::white, 8));
    EXPECT_EQ(image.getPixelAt(centre.x + between, centre.y).getAlpha(), 0);

    view().mouseDown(event(view(), {0.9f * kWidth, 0.1f * kHeight}));
    image = refresh();
    EXPECT_TRUE(TestSupport::pixelNear(image, centre.x + between, centre.y, juce::Colours::white, 8));
    view().mouseUp(event(view(), {0.9f * kWidth, 0.1f * kHeight}));

    rig.setValue(kTimeTrigger, 1.0f); // the trigger moved by someone else
    image = refresh();
    EXPECT_TRUE(TestSupport::pixelNear(image, centre.x + between, centre.y, juce::Colours::white, 8));
    pad.setIsGrey(true);
    image = refresh();
    EXPECT_TRUE(TestSupport::pixelNear(image, centre.x, centre.y, juce::Colours::white.withAlpha(0.4f), 8));
}

TEST_F(TimeStop, TheSpeedRevealsTheSpiralAsAPieSliceFromTwelveOClock)
{
    struct Case
    {
        float speed;
        bool shown[4]; // at 45, 135, 225 and 315 degrees
    };
    const Case cases[] = {
        {-1.0f, {true, true, true, true}},    // as built: all of it
        {0.25f, {true, false, false, false}}, // twelve to three o'clock
        {0.0f, {false, false, false, false}},
        {0.75f, {true, true, true, false}},
    };
    for (const auto& c : cases)
    {
        if (c.speed != -1.0f)
            pad.setSpeed(c.speed);
        const auto image = refresh();
        for (int q = 0; q < 4; ++q)
        {
            const auto p = onSpiral(45.0f + 90.0f * (float)q);
            if (c.shown[q])
                EXPECT_TRUE(TestSupport::pixelNear(image, p, Zelora::orange, 8)) << c.speed << " at " << q;
            else
                EXPECT_EQ(image.getPixelAt(juce::roundToInt(p.x), juce::roundToInt(p.y)).getAlpha(), 0)
                    << c.speed << " at " << q;
        }
    }
    // The band narrows from its start to its tip, both at twelve o'clock.
    pad.setSpeed(-1.0f);
    const auto image = refresh();
    EXPECT_TRUE(TestSupport::pixelNear(image, onSpiral(-20.0f, 32.0f), Zelora::orange, 8));
    EXPECT_EQ(image.getPixelAt(juce::roundToInt(onSpiral(20.0f, 32.0f).x), juce::roundToInt(onSpiral(20.0f, 32.0f).y))
                  .getAlpha(),
              0);
}

TEST_F(TimeStop, HoldingBlinksBetweenTwoAndSixTenthsAndSaysSo)
{
    const juce::Point<int> background(kWidth - 40, 25);
    pad.setIsTriggerHolding(true);
    EXPECT_EQ(view().holdingLabel->getText(), "HOLDING...");
    int lowest = 255, highest = 0;
    for (int tick = 0; tick < 20; ++tick)
    {
        const auto pixel = refresh().getPixelAt(background.x, background.y);
        EXPECT_GE(pixel.getRed(), 250);
        lowest = std::min(lowest, (int)pixel.getAlpha());
        highest = std::max(highest, (int)pixel.getAlpha());
    }
    EXPECT_GE(lowest, 50);
    EXPECT_LE(lowest, 56) << "down to about 0.2";
    EXPECT_GE(highest, 147) << "up to about 0.6";
    EXPECT_LE(highest, 154);

    pad.setIsTriggerHolding(false);
    EXPECT_EQ(view().holdingLabel->getText(), "");
    EXPECT_EQ(refresh().getPixelAt(background.x, background.y).getAlpha(), 0);
}

TEST_F(TimeStop, ARightPressHandsXAndYButNotTheTrigger)
{
    view().mouseDown(event(view(), {100.0f, 100.0f}, TestSupport::rightButton()));
    pad.mouseDown(event(view(), {100.0f, 100.0f}, TestSupport::rightButton()));
    EXPECT_FLOAT_EQ(rig.value(kTimeTrigger), 0.0f);
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "TIME STOP SHAPE");
    EXPECT_EQ(delegate.calls[0][1].name, "TIME STOP TIME");
}

// Pressed at 0.7 across and 0.6 up, holding, the speed pie at 0.6, as a
// musician sees it at one window height.
juce::Image pressedAndHolding(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float scale = windowHeight / 590.0f;
    Rig rig;
    TimeStopXYControlContainer pad(rig.dspParameter(kTimeShape), rig.dspParameter(kTimeLength),
                                   rig.dspParameter(kTimeTrigger), "Time Stop");
    pad.setMainColor(Zelora::mauve);
    pad.attach(rig.tree());
    pad.setBounds(0, 0, juce::roundToInt(200 * scale), juce::roundToInt(200 * scale));
    auto& view = *pad.view;
    view.mouseDown(TestSupport::mouseEvent(view, {0.7f * view.getWidth(), 0.4f * view.getHeight()},
                                           TestSupport::leftButton(), juce::Time(1000)));
    pad.setSpeed(0.6f);
    pad.setIsTriggerHolding(true);
    Rig::tick(pad);
    const auto image = TestSupport::render(pad, Zelora::background);

    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    // Pressed: the white square in the middle, a third of the height wide,
    // over the pulsing fill.
    const auto area = TestSupport::areaOf(pad, view);
    const int side = area.getHeight() / 4;
    EXPECT_TRUE(TestSupport::somePixelNear(image, area.withSizeKeepingCentre(side, side), juce::Colours::white));
    EXPECT_FALSE(TestSupport::pixelNear(image, TestSupport::pointIn(area, 0.1f, 0.9f), Zelora::background))
        << "the pulse fills the pad";
    // Pressed at 0.7 across and 0.6 up, the pad is filled with its colour at
    // 0.7 x 0.7 and white at 0.7 x 0.6, under the holding blink's white; at
    // rest only the blink shows. Probed in the upper right corner, clear of
    // the spiral, the square and the readouts.
    const float blink = 0.2f + 0.2f * (std::cos(0.4f * (float)view.frameCount) + 1.0f);
    const auto pressed = Zelora::background.overlaidWith(Zelora::mauve.withAlpha(0.49f))
                             .overlaidWith(juce::Colours::white.withAlpha(0.42f))
                             .overlaidWith(juce::Colours::white.withAlpha(blink));
    EXPECT_TRUE(TestSupport::pixelNear(image, TestSupport::pointIn(area, 0.9f, 0.1f), pressed, 12))
        << "the press fills the pad";
    return image;
}

TEST(TimeStopPictures, PressedAndHoldingAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(pressedAndHolding), "time-stop-pressed"));
}
} // namespace
