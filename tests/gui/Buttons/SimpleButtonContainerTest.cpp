// The push button: its text and layout, and the clicks its delegate hears.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/SimpleButtonContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "support/ControlRig.h"
#include "support/MouseEvents.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// Keeps every sender in order, so the test can count the clicks and check which container reported
// them.
class RecordingButtonDelegate : public SimpleButtonContainerDelegate
{
public:
    void onButtonClicked(UIContainer* sender) override { senders.push_back(sender); }
    std::vector<UIContainer*> senders;
};

TEST(SimpleButtonContainer, ShowsItsTitleAsGivenAndFillsItsMargins)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    // With no parameter the button has nothing to refresh, hence needsUpdate stays false.
    SimpleButtonContainer reset(nullptr, "Reset");
    EXPECT_EQ(reset.button->getButtonText(), "Reset") << "not upper-cased";
    EXPECT_FALSE(reset.displayTitle);
    EXPECT_FALSE(reset.needsUpdate);

    reset.setBounds(0, 0, 100, 40);
    const float L = reset.getLeftMargin(), T = reset.getTopMargin();
    // The button is inset by the left and top margins on both sides, so its width is 100 − 2L and
    // its height 40 − 2T.
    EXPECT_EQ(reset.button->getBounds(),
              juce::Rectangle<int>((int)L, (int)T, (int)(100.0f - 2.0f * L), (int)(40.0f - 2.0f * T)));

    reset.setMainColor(Zelora::green);
    reset.setIsGrey(true);
    EXPECT_EQ(reset.lookAndFeel.mainColor, Zelora::green);
    EXPECT_TRUE(reset.lookAndFeel.isGrey);
}

TEST(SimpleButtonContainer, EachLeftClickReachesTheDelegateOnce)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    SimpleButtonContainer reset(nullptr, "Reset");
    reset.setBounds(0, 0, 100, 40);
    RecordingButtonDelegate delegate;
    reset.buttonDelegate = &delegate;

    // A right press and release on the button clicks nothing.
    TestSupport::EventClock clock;
    const auto at = reset.button->getLocalBounds().getCentre().toFloat();
    const auto time = clock.next();
    juce::Component& button = *reset.button;
    button.mouseDown(TestSupport::mouseEvent(button, at, TestSupport::rightButton(), time));
    // A right press does not push the button down, so its release cannot complete a click.
    EXPECT_FALSE(reset.button->isDown());
    button.mouseUp(TestSupport::mouseEvent(button, at, TestSupport::rightButton(), time));
    // Pumped so that any click posted by the release would reach the delegate before the check.
    Rig::pump(5);
    EXPECT_TRUE(delegate.senders.empty());

    // triggerClick takes the left-click path, which must reach the delegate exactly once.
    reset.button->triggerClick();
    Rig::pump(5);
    ASSERT_EQ(delegate.senders.size(), 1u);
    EXPECT_EQ(delegate.senders[0], &reset);

    reset.buttonDelegate = nullptr; // nobody to tell: nothing happens
    reset.button->triggerClick();
    Rig::pump(5);
    EXPECT_EQ(delegate.senders.size(), 1u);
}

TEST(SimpleButtonContainer, FactoryLeavesTheButtonUnboundForADisplayOnlyParameter)
{
    Rig rig;
    ContainerBuilder builder;
    std::unique_ptr<UIContainer> display(builder.build(rig.parameter(kActivity), "Reset", 7, {}, {}, {}));
    auto* button = dynamic_cast<SimpleButtonContainer*>(display.get());
    ASSERT_NE(button, nullptr);
    // For kActivity the factory returns a plain button that binds no parameter; for kActive the
    // same call binds it.
    EXPECT_EQ(button->parameter, nullptr);
    EXPECT_EQ(button->button->getButtonText(), "Reset");

    std::unique_ptr<UIContainer> bound(builder.build(rig.parameter(kActive), "Go", 7, {}, {}, {}));
    EXPECT_EQ(bound->parameter, rig.parameter(kActive));
}
} // namespace
