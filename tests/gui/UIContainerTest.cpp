// The container base: title strip, margins, connectors, lazy grey state and
// right clicks.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/RepaintCounter.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using TestSupport::pixelNear;

// Gives attach an empty body, so the tests exercise the base's own behaviour without a tree.
class TestContainer : public UIContainer
{
public:
    using UIContainer::UIContainer;
    void attach(juce::AudioProcessorValueTreeState&) override {}
};

class RecordingDelegate : public UIContainerDelegate
{
public:
    // Each right click is kept as its own list, in the order of the calls.
    void onRightClickOnControl(std::vector<ControlParameter> parameters) override { calls.push_back(parameters); }
    std::vector<std::vector<ControlParameter>> calls;
};

class UIContainerTest : public ::testing::Test
{
protected:
    TestSupport::ScopedWindowHeight size{360.0f};
    // A parameter bound to id 7, whose name the containers convert for display.
    ZeloraDSP::Parameter rate{7, "Lfo1SyncRate", 0.0f, 1.0f, 0.0f, ZeloraDSP::kUnitNumber, {}, 1.0f};
    // A display-only parameter: its right click reports no parameter.
    ZeloraDSP::ParameterUI meter{8, "Lfo1Meter", 1};
    // One clock per test, so every event gets its own time.
    TestSupport::EventClock clock;
};

TEST_F(UIContainerTest, ConstructionState)
{
    TestContainer container(&rate, "Sync rate");
    // The title is stored and shown upper-cased.
    EXPECT_EQ(container.title, "SYNC RATE");
    EXPECT_EQ(container.titleLabel->getText(), "SYNC RATE");
    EXPECT_EQ(container.parameter, &rate);
    EXPECT_EQ(container.mainColor, Zelora::blue);
    EXPECT_EQ(container.connectors, (std::vector<bool>{false, false}));
    EXPECT_TRUE(container.displayTitle);
    EXPECT_TRUE(container.displaysModulation);
    EXPECT_FALSE(container.needsUpdate);
    // 24 before any layout; the first resized replaces it with a height from the font.
    EXPECT_FLOAT_EQ(container.titleHeight, 24.0f);
    EXPECT_TRUE(container.titleLabel->isVisible());
    EXPECT_EQ(container.titleLabel->getParentComponent(), &container);

    // A title alone leaves the parameter null until setParameter.
    TestContainer unbound("later");
    EXPECT_EQ(unbound.parameter, nullptr);
    unbound.setParameter(&rate);
    EXPECT_EQ(unbound.parameter, &rate);
    unbound.setTitle("Rate");
    EXPECT_EQ(unbound.titleLabel->getText(), "RATE");

    UIView view;
    EXPECT_FALSE(view.isGrey);
    EXPECT_EQ(view.mainColor, Zelora::blue);
}

TEST_F(UIContainerTest, TitleHeightFollowsTheWindowHeight)
{
    TestContainer container(&rate, "Rate");
    for (float windowHeight : {360.0f, 720.0f})
    {
        // A static setting, so it changes the font every container uses.
        CommonLookAndFeel::setCurrentWindowHeight(windowHeight);
        container.setBounds(0, 0, 100, 80);
        container.resized();
        // The strip is 1.2 value-font heights: 16.67 pixels at 360, 33.33 at 720.
        const float expected = CommonLookAndFeel::getValueFont().getHeight() * 1.2f;
        EXPECT_NEAR(container.titleHeight, expected, 1e-4f) << windowHeight;
        EXPECT_NEAR(expected, 16.6667f * windowHeight / 360.0f, 1e-3f);
        // The label's height is truncated: 16 at 360, 33 at 720.
        EXPECT_EQ(container.titleLabel->getBounds(), juce::Rectangle<int>(0, 0, 100, (int)expected));
        // The title's font is 0.8 of the strip: 13.33 pixels at 360.
        EXPECT_NEAR(container.titleLabel->getFont().getHeight(), expected * 0.8f, 1e-3f);
    }
}

TEST_F(UIContainerTest, HiddenTitleStaysHiddenThroughResizes)
{
    TestContainer container(&rate, "Rate");
    container.setBounds(0, 0, 100, 80);
    container.setDisplayTitle(false);
    // Hiding the title zeroes the label height.
    EXPECT_FLOAT_EQ(container.getLabelHeight(), 0.0f);
    EXPECT_FLOAT_EQ(container.titleHeight, 0.0f);
    EXPECT_FALSE(container.titleLabel->isVisible());
    // Resizing while hidden does not measure the title again.
    container.setBounds(0, 0, 120, 90);
    EXPECT_FLOAT_EQ(container.titleHeight, 0.0f);

    // Shown again, the layout that setDisplayTitle runs sizes it from the font.
    container.setDisplayTitle(true);
    EXPECT_TRUE(container.titleLabel->isVisible());
    // 16.67 at the fixture's 360 window height.
    EXPECT_NEAR(container.titleHeight, 16.6667f, 1e-3f);
}

TEST_F(UIContainerTest, MarginsPerSide)
{
    TestContainer container(&rate, "Rate");
    const float h = CommonLookAndFeel::getHorizontalMargin();
    const float v = CommonLookAndFeel::getVerticalMargin();
    struct Case
    {
        bool left, right, top, bottom;
    };
    for (auto c : {Case{true, true, true, true}, Case{false, true, false, true}, Case{true, false, true, false},
                   Case{false, false, false, false}})
    {
        container.setUseMargins(c.left, c.right, c.top, c.bottom);
        // A side turned on gets the look's margin, horizontal for left and right, vertical for top
        // and bottom.
        EXPECT_FLOAT_EQ(container.getLeftMargin(), c.left ? h : 0.0f);
        EXPECT_FLOAT_EQ(container.getRightMargin(), c.right ? h : 0.0f);
        EXPECT_FLOAT_EQ(container.getTopMargin(), c.top ? v : 0.0f);
        EXPECT_FLOAT_EQ(container.getBottomMargin(), c.bottom ? v : 0.0f);
    }
    container.setUseMargins(false, true);
    // The two-argument form sets left and right from its first value and top and bottom from its
    // second.
    EXPECT_FLOAT_EQ(container.getLeftMargin(), 0.0f);
    EXPECT_FLOAT_EQ(container.getRightMargin(), 0.0f);
    EXPECT_FLOAT_EQ(container.getTopMargin(), v);
    EXPECT_FLOAT_EQ(container.getBottomMargin(), v);
}

TEST_F(UIContainerTest, ConnectorsAtTheContentsMiddle)
{
    // A large window, so that the connector is several pixels long and thick.
    CommonLookAndFeel::setCurrentWindowHeight(1440);
    TestContainer container(&rate, "Rate");
    container.setMainColor(Zelora::orange);
    container.setBounds(0, 0, 200, 160);
    // Left connector on, right off.
    container.connectors = {true, false};
    auto image = TestSupport::makeCanvas(200, 160);
    {
        juce::Graphics g(image);
        container.paint(g); // the base's own drawing, without the title label
    }
    const float label = container.getLabelHeight();
    // The middle of the area below the label: at 1440 the label is 66.67 pixels high, so
    // round(46.67 + 66.67) gives row 113.
    const int y = juce::roundToInt((160.0f - label) * 0.5f + label);
    const float length = CommonLookAndFeel::getHorizontalMargin() * 0.8f;
    // Below about four pixels, the probes around the line would not tell it apart from the edges.
    ASSERT_GT(length, 4.0f);
    EXPECT_TRUE(pixelNear(image, 2, y, Zelora::orange));
    // Eight rows above and below are empty, so the line is thin.
    EXPECT_TRUE(pixelNear(image, 2, y - 8, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(image, 2, y + 8, juce::Colours::transparentBlack));
    // Six pixels past its length the line has ended.
    EXPECT_TRUE(pixelNear(image, juce::roundToInt(length) + 6, y, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(image, 197, y, juce::Colours::transparentBlack)); // right one is off

    container.connectors = {false, true};
    // Cleared so the left connector's pixels do not linger.
    image.clear(image.getBounds());
    {
        juce::Graphics g(image);
        container.paint(g);
    }
    EXPECT_TRUE(pixelNear(image, 197, y, Zelora::orange));
    // Drawing is rebuilt from the flags at each paint, so the left one is gone.
    EXPECT_TRUE(pixelNear(image, 2, y, juce::Colours::transparentBlack));
}

TEST_F(UIContainerTest, IconReplacesTheTitle)
{
    CommonLookAndFeel::setCurrentWindowHeight(1440);
    TestContainer container(&rate, "Rate");
    container.setBounds(0, 0, 120, 120);
    // The container takes ownership of the raw pointer.
    container.setIconPath(new DicePath());
    // An icon hides the title label.
    EXPECT_FALSE(container.titleLabel->isVisible());
    auto image = TestSupport::makeCanvas(120, 120);
    {
        juce::Graphics g(image);
        container.paint(g);
    }
    // The icon's shape is built during paint.
    EXPECT_FALSE(container.iconShape.isEmpty());
    // The die's square is drawn in pure white in the title strip: its left
    // edge at (w - 0.64 h) / 2 of the strip.
    const float h = container.getLabelHeight();
    const int edgeX = juce::roundToInt((120.0f - 0.64f * h) / 2.0f);
    EXPECT_TRUE(pixelNear(image, edgeX, juce::roundToInt(h / 2), juce::Colours::white, 60));
    // Ten pixels below the strip, the middle is left undrawn.
    EXPECT_TRUE(pixelNear(image, 60, juce::roundToInt(h) + 10, juce::Colours::transparentBlack));
    container.resized();
    // A resize drops the cached shape, since it depends on the size.
    EXPECT_TRUE(container.iconShape.isEmpty()); // rebuilt at the next paint
    container.setIconPath(new StarPath());      // the previous icon is deleted, not leaked
}

TEST_F(UIContainerTest, GreyStateIsAppliedOnceByTheNextTick)
{
    TestContainer container(&rate, "Rate");
    container.setVisible(true);
    auto* counter = new TestSupport::RepaintCounter();
    container.setCachedComponentImage(counter); // owned by the container
    // Reset here, so any repaint caused by installing the counter is not counted.
    counter->count = 0;

    container.setIsGrey(true);
    // Setting the same state twice only marks it pending.
    container.setIsGrey(true);
    EXPECT_EQ(counter->count, 0); // nothing happens before the tick
    // Still white: the grey state waits for checkState.
    EXPECT_EQ(container.titleLabel->findColour(juce::Label::textColourId), juce::Colours::white);
    container.checkState();
    const int oneApplication = counter->count;
    EXPECT_GT(oneApplication, 0);
    // Grey shows as white at 0.4 alpha.
    EXPECT_EQ(container.titleLabel->findColour(juce::Label::textColourId), juce::Colours::white.withAlpha(0.4f));
    container.checkState(); // nothing new
    // A check with nothing pending repaints nothing.
    EXPECT_EQ(counter->count, oneApplication);

    // Three changes in one tick: applied once, ending white.
    container.setIsGrey(false);
    container.setIsGrey(true);
    container.setIsGrey(false);
    // Still unchanged, since these changes wait for the next check.
    EXPECT_EQ(counter->count, oneApplication);
    container.checkState();
    // Applied once, not three times: the repaint count only doubles.
    EXPECT_EQ(counter->count, 2 * oneApplication);
    EXPECT_EQ(container.titleLabel->findColour(juce::Label::textColourId), juce::Colours::white);
    // The pending mark is cleared once applied.
    EXPECT_FALSE(container.greyChanged);
}

TEST_F(UIContainerTest, DisplayNamesSplitAtCapitals)
{
    struct Case
    {
        const char* id;
        const char* shown;
    };
    // A space goes before each capital after the first, digits stay with the word before them, and
    // everything is upper-cased; lower-case, empty and one-letter names pass through unchanged
    // apart from case.
    for (auto c : {Case{"Lfo1SyncRate", "LFO1 SYNC RATE"}, Case{"TriggerSyncRate", "TRIGGER SYNC RATE"},
                   Case{"FixedVelocity", "FIXED VELOCITY"}, Case{"gate", "GATE"}, Case{"", ""}, Case{"A", "A"}})
        EXPECT_EQ(UIContainer::convertStringForDisplay(c.id), c.shown) << c.id;
}

TEST_F(UIContainerTest, RightClicksReachTheDelegate)
{
    RecordingDelegate delegate;
    TestContainer titled(&rate, "Speed");
    // An empty title falls back to the parameter's converted name.
    TestContainer untitled(&rate, "");
    TestContainer display(&meter, "");
    for (auto* c : {&titled, &untitled, &display})
    {
        c->delegate = &delegate;
        c->setBounds(0, 0, 100, 80);
    }
    titled.mouseDown(TestSupport::mouseEvent(titled, {50, 50}, TestSupport::rightButton(), clock.next()));
    untitled.mouseDown(TestSupport::mouseEvent(untitled, {50, 50}, TestSupport::rightButton(), clock.next()));
    display.mouseDown(TestSupport::mouseEvent(display, {50, 50}, TestSupport::rightButton(), clock.next()));
    ASSERT_EQ(delegate.calls.size(), 3u);
    for (const auto& call : delegate.calls)
        ASSERT_EQ(call.size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].name, "SPEED");
    EXPECT_EQ(delegate.calls[0][0].parameter, &rate);
    EXPECT_FALSE(delegate.calls[0][0].customControl);
    EXPECT_EQ(delegate.calls[1][0].name, "LFO1 SYNC RATE");
    EXPECT_EQ(delegate.calls[2][0].name, "LFO1 METER");
    // The display-only name comes from its own id, with no parameter.
    EXPECT_EQ(delegate.calls[2][0].parameter, nullptr); // display-only
}

TEST_F(UIContainerTest, ClicksThatDoNotReachTheDelegate)
{
    RecordingDelegate delegate;
    TestContainer bound(&rate, "Rate");
    bound.delegate = &delegate;
    TestContainer unbound("Rate");
    unbound.delegate = &delegate;
    TestContainer noDelegate(&rate, "Rate");
    for (auto* c : {&bound, &unbound, &noDelegate})
        c->setBounds(0, 0, 100, 80);

    // A left press is not a right click.
    bound.mouseDown(TestSupport::mouseEvent(bound, {50, 50}, TestSupport::leftButton(), clock.next()));
    // No parameter means no call.
    unbound.mouseDown(TestSupport::mouseEvent(unbound, {50, 50}, TestSupport::rightButton(), clock.next()));
    // No delegate to call.
    noDelegate.mouseDown(TestSupport::mouseEvent(noDelegate, {50, 50}, TestSupport::rightButton(), clock.next()));
    EXPECT_TRUE(delegate.calls.empty());
}

// JUCE hands a press on the container's own area to its mouseDown twice:
// as the component and as its own mouse listener. One press, one call.
TEST_F(UIContainerTest, OnePressOneCall)
{
    RecordingDelegate delegate;
    TestContainer container(&rate, "Rate");
    container.delegate = &delegate;
    container.setBounds(0, 0, 100, 80);
    const auto press = TestSupport::mouseEvent(container, {50, 50}, TestSupport::rightButton(), clock.next());
    container.mouseDown(press);
    // The same press seen again, now relative to the container, with the same time, is not counted
    // again.
    container.mouseDown(press.getEventRelativeTo(&container));
    EXPECT_EQ(delegate.calls.size(), 1u);
    // A press with a new time counts as a new one.
    container.mouseDown(TestSupport::mouseEvent(container, {50, 50}, TestSupport::rightButton(), clock.next()));
    EXPECT_EQ(delegate.calls.size(), 2u);

    // A press on the title label arrives once, through the listener.
    const auto onLabel = TestSupport::mouseEvent(*container.titleLabel, {5, 5}, TestSupport::rightButton(),
                                                 clock.next());
    // Converted to the container's coordinates, a label press with its own time is counted once.
    container.mouseDown(onLabel.getEventRelativeTo(&container));
    EXPECT_EQ(delegate.calls.size(), 3u);
}
} // namespace
