// The multi-oscilloscope: curves per delay line and channel by colour,
// equal depth, scrolling with rate and pause, and the container's delay
// time repaint.

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/Animated/MultiOscilloscopeContainer.h"
#include "support/ControlRig.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/RepaintCounter.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using ControlRig::Rig;

class ScopeCurves : public ::testing::Test
{
protected:
    // The bounds match the default area of `count`, so a call without an area scans the whole
    // component.
    ScopeCurves() { curves.setBounds(0, 0, 350, 100); }

    // Pixels of `colour` inside `area`, away from the frame.
    static int count(const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {0, 0, 350, 100})
    {
        // Pixels are only read, never written, so the image is opened read-only.
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
        // Each channel may differ by up to 6 from the wanted colour. This lets antialiased pixels
        // still count: a red of 250 matches a wanted 255, but 248 does not.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
        int n = 0;
        // Two pixels are trimmed off every side to skip the frame. The default (0, 0, 350, 100) is
        // scanned as x 2..347 and y 2..97.
        area = area.reduced(2);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = pixels.getPixelColour(x, y);
                // Only fully opaque pixels count, with the same tolerance, and each `bool` adds 0
                // or 1 to the total.
                n += near(c.getAlpha(), 255) && near(c.getRed(), colour.getRed())
                     && near(c.getGreen(), colour.getGreen()) && near(c.getBlue(), colour.getBlue());
            }
        return n;
    }

    // Members are built in declaration order, so the window height is set before `curves` exists
    // and is restored only after `curves` is destroyed.
    TestSupport::ScopedWindowHeight size{300.0f};
    MultiCurvesComponent curves;
};

TEST_F(ScopeCurves, OneDelayLineDrawsOnlyTheBluePair)
{
    curves.setDelayLinesCount(1);
    const auto image = Rig::paint(curves);
    // The two channels of the one delay line are plain blue and blue darkened by 0.4, and each
    // must cover more than 100 pixels.
    EXPECT_GT(count(image, Zelora::blue), 100);
    EXPECT_GT(count(image, Zelora::blue.darker(0.4f)), 100);
    for (const auto& other : {Zelora::green, Zelora::orange, Zelora::red})
        EXPECT_EQ(count(image, other), 0);

    // With four delay lines, every palette colour must appear, with the lower bar of 20 pixels
    // each.
    curves.setDelayLinesCount(4);
    const auto four = Rig::paint(curves);
    for (const auto& colour : {Zelora::blue, Zelora::green, Zelora::orange, Zelora::red})
        EXPECT_GT(count(four, colour), 20);
}

// The first channel's curve (plain blue, on top) is flat at depth 0 unless
// both channels take the right depth.
TEST_F(ScopeCurves, EqualDepthGivesBothChannelsTheRightDepth)
{
    curves.initCurves(1, 0.4f, 0.6f, 1.0f, 0.0f, false, 0.0f, 5.0f);
    // Rows 0 to 40 are scanned as rows 2 to 37, so a flat curve along the middle of the 100-pixel
    // height never counts.
    const juce::Rectangle<int> awayFromTheMiddle(0, 0, 350, 40);
    EXPECT_EQ(count(Rig::paint(curves), Zelora::blue, awayFromTheMiddle), 0);
    curves.setEqualDepth(true);
    EXPECT_GT(count(Rig::paint(curves), Zelora::blue, awayFromTheMiddle), 20);
}

TEST_F(ScopeCurves, RateZeroStopsTheScrollingWithoutPausing)
{
    // Setting `elapsedMs` directly, rather than letting time pass, makes both paints
    // deterministic.
    const auto at = [this](float ms) {
        curves.elapsedMs = ms;
        return Rig::paint(curves);
    };
    // At the default rate, 500 ms of elapsed time must change the picture.
    EXPECT_FALSE(TestSupport::sameImage(at(0.0f), at(500.0f))) << "rate 5 scrolls";
    curves.setRate(0.0f);
    EXPECT_TRUE(TestSupport::sameImage(at(0.0f), at(500.0f)));
    // Rate 0 freezes the curves but leaves `isPaused` false, so rate and pause stay separate
    // states.
    EXPECT_FALSE(curves.isPaused);
}

TEST_F(ScopeCurves, APressPausesAndASecondResumes)
{
    // The clock gives each synthetic press its own timestamp.
    TestSupport::EventClock clock;
    const auto press = [&] {
        curves.mouseDown(TestSupport::mouseEvent(curves, {10, 10}, TestSupport::rightButton(), clock.next()));
    };
    const auto frameLater = [&] {
        // The 5 ms sleep gives `update` real time to add to `elapsedMs`. While running, each call
        // must raise it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        curves.update();
        return curves.elapsedMs;
    };
    const float running = frameLater();
    EXPECT_GT(running, 0.0f);
    press();
    EXPECT_TRUE(curves.isPaused);
    // Exact equality holds because a paused `update` adds nothing.
    EXPECT_EQ(frameLater(), running) << "paused";
    press();
    EXPECT_FALSE(curves.isPaused);
    EXPECT_GT(frameLater(), running);
}

TEST(MultiOscilloscope, DelayTimeRepaintsOnTheNextTickOnChangeOnly)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    MultiOscilloscopeContainer scope(nullptr, "Chorus");
    scope.setBounds(0, 0, 300, 120);
    // The curves view is inset by the margins on every side, with each value truncated to `int`.
    // For example, margins of 10 and 8 would give (10, 8, 280, 104).
    const float L = scope.getLeftMargin(), T = scope.getTopMargin();
    EXPECT_EQ(scope.curvesView->getBounds(),
              juce::Rectangle<int>((int)L, (int)T, (int)(300 - 2 * L), (int)(120 - 2 * T)));
    EXPECT_TRUE(scope.titleLabel->getBounds().isEmpty()) << "no title shows";
    EXPECT_EQ(&scope.getCurvesView(), scope.curvesView);

    // The container is made visible so that its repaints reach the cached image that counts them.
    scope.setVisible(true);
    auto* counter = new TestSupport::RepaintCounter();
    // The raw `new` is not deleted here because the container takes ownership of the cached image.
    scope.setCachedComponentImage(counter); // owned by the container
    // The count is zeroed because setup may already have repainted.
    counter->count = 0;
    scope.setDelayTime(10.0f);
    // `setDelayTime` only records the value; the repaint waits for the timer tick.
    EXPECT_EQ(counter->count, 0) << "not before the tick";
    Rig::tick(scope);
    EXPECT_EQ(counter->count, 1);
    EXPECT_FLOAT_EQ(scope.curvesView->delayTime, 10.0f);
    // Setting the same value again must not repaint, even over two ticks.
    scope.setDelayTime(10.0f);
    Rig::tick(scope, 2);
    EXPECT_EQ(counter->count, 1);
}
} // namespace
