// Zoom and pan by mouse drags: the content stays 1 to 10 view widths wide
// and always covers the view.

#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Samples/ZoomAndPanView.h"
#include "support/MouseEvents.h"

namespace
{
using TestSupport::leftButton;
using TestSupport::mouseEvent;
using TestSupport::rightButton;

// Records the hooks and the pointer moves instead of moving the real
// pointer (which needs a display).
class RecordingView : public ZoomAndPanView
{
public:
    void onInteractionStarted() override { ++started; }
    void onInteractionEnded() override { ++ended; }
    void onZoomAndPanChanged(float start, float end, float anchor) override { changes.push_back({start, end, anchor}); }
    void warpPointer(juce::Point<int> screenPosition) override { warps.push_back(screenPosition); }

    struct Change
    {
        float start, end, anchor;
    };
    int started = 0;
    int ended = 0;
    std::vector<Change> changes;
    std::vector<juce::Point<int>> warps;
};

class ZoomAndPanViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.initContentView(&content);
        view.setBounds(0, 0, kWidth, kHeight);
    }

    void press(float x, float y) { view.mouseDown(mouseEvent(view, {x, y}, leftButton(), clock.next())); }
    void drag(float x, float y) { view.mouseDrag(mouseEvent(view, {x, y}, leftButton(), clock.next())); }
    void release(float x, float y) { view.mouseUp(mouseEvent(view, {x, y}, leftButton(), clock.next())); }

    // The content must cover the view: its left edge at or before 0, its
    // right edge at or after the view's width.
    void expectCovered()
    {
        const auto b = content.getBounds();
        EXPECT_LE(b.getX(), 0) << b.toString();
        EXPECT_GE(b.getRight(), kWidth) << b.toString();
        EXPECT_GE(view.visibleArea.getWidth(), 1.0f);
        EXPECT_LE(view.visibleArea.getWidth(), view.zoomLimit + 1e-4f);
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    RecordingView view;
    juce::Component content;
    TestSupport::EventClock clock;
};

TEST_F(ZoomAndPanViewTest, StartsWithTheWholeContent)
{
    EXPECT_EQ(content.getParentComponent(), &view);
    EXPECT_TRUE(content.isVisible());
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, kWidth, kHeight));
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    ASSERT_FALSE(view.changes.empty());
    EXPECT_FLOAT_EQ(view.changes.back().start, 0.0f);
    EXPECT_FLOAT_EQ(view.changes.back().end, 1.0f);
}

TEST_F(ZoomAndPanViewTest, ZoomStopsAtItsLimits)
{
    struct Case
    {
        const char* name;
        float toY;
        float expectedWidth;
    };
    for (auto c :
         {Case{"far down zooms in to the limit", 1.0e5f, 10.0f}, Case{"far up zooms out to one view", -1.0e5f, 1.0f}})
    {
        SCOPED_TRACE(c.name);
        press(100, 50);
        for (int step = 1; step <= 20; ++step)
        {
            drag(100, 50 + (c.toY - 50) * (float)step / 20.0f);
            expectCovered();
        }
        EXPECT_NEAR(view.visibleArea.getWidth(), c.expectedWidth, 1e-4f);
        EXPECT_EQ(content.getWidth(), (int)(c.expectedWidth * kWidth));
        release(100, 60);
    }
}

TEST_F(ZoomAndPanViewTest, ZoomKeepsThePointUnderThePress)
{
    press(50, 50); // a quarter of the content
    drag(50, 60);  // down by a tenth of the height: 30 % wider
    EXPECT_NEAR(view.visibleArea.getWidth(), 1.3f, 1e-4f);
    EXPECT_NEAR(view.changes.back().anchor, 0.25f, 1e-5f);
    // The content point at 25 % is still at x 50.
    EXPECT_NEAR((float)content.getX() + 0.25f * (float)content.getWidth(), 50.0f, 1.0f);
    const auto last = view.changes.back();
    EXPECT_NEAR(last.start, -view.visibleArea.getX() / 1.3f, 1e-5f);
    EXPECT_NEAR(last.end, (1.0f - view.visibleArea.getX()) / 1.3f, 1e-5f);
}

TEST_F(ZoomAndPanViewTest, PanningNeverUncoversAnEdge)
{
    press(100, 10);
    drag(100, 60); // zoom in first: 2.5 view widths
    for (float x : {400.0f, 2000.0f, -3000.0f, -10.0f, 150.0f, 1.0e6f, -1.0e6f})
    {
        drag(x, 60);
        expectCovered();
    }
    drag(1.0e6f, 60);
    EXPECT_EQ(content.getX(), 0); // panned right as far as it goes
    drag(-1.0e6f, 60);
    EXPECT_EQ(content.getRight(), kWidth); // and left
}

TEST_F(ZoomAndPanViewTest, PressDragReleaseCycle)
{
    view.setTopLeftPosition(30, 40); // screen position of the view
    press(100, 50);
    EXPECT_EQ(view.started, 1);
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));
    EXPECT_EQ(view.pressScreenPosition, juce::Point<int>(130, 90));
    drag(120, 70);
    release(140, 80);
    EXPECT_EQ(view.ended, 1);
    ASSERT_EQ(view.warps.size(), 1u);
    EXPECT_EQ(view.warps[0], juce::Point<int>(170, 90)); // x of now, y of the press
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
}

TEST_F(ZoomAndPanViewTest, OtherButtonsAndStrayEventsDoNothing)
{
    const auto before = content.getBounds();
    const auto changes = view.changes.size();
    view.mouseDown(mouseEvent(view, {100, 50}, rightButton(), clock.next()));
    view.mouseDrag(mouseEvent(view, {100, 90}, rightButton(), clock.next()));
    view.mouseUp(mouseEvent(view, {100, 90}, rightButton(), clock.next()));
    drag(100, 90);    // no press before it
    release(100, 90); // a release alone never moves the pointer
    EXPECT_EQ(view.started, 0);
    EXPECT_EQ(view.ended, 0);
    EXPECT_TRUE(view.warps.empty());
    EXPECT_EQ(content.getBounds(), before);
    EXPECT_EQ(view.changes.size(), changes);
}

TEST_F(ZoomAndPanViewTest, ResetAndOddSizes)
{
    press(100, 10);
    drag(100, 90);
    view.resetBounds();
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, kWidth, kHeight));

    // A view without size takes no presses (no division by zero).
    view.setBounds(0, 0, 0, 0);
    press(0, 0);
    EXPECT_EQ(view.started, 1);
    // A limit below one view width: one view width wins.
    view.setBounds(0, 0, kWidth, kHeight);
    view.zoomLimit = 0.5f;
    press(100, 50);
    drag(100, 100);
    EXPECT_FLOAT_EQ(view.visibleArea.getWidth(), 1.0f);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, kWidth, kHeight));
    // A content laid out narrower than the view by someone else is taken
    // back to the whole view on the next press.
    content.setBounds(0, 0, 0, kHeight);
    press(100, 50);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, kWidth, kHeight));
}
} // namespace
