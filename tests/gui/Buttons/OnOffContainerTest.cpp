// The on/off toggle: what it shows of its host parameter and when, what a
// click writes and records for undo, its texts and looks, and its layout.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// Attaches the toggle to kActive's dsp parameter and ticks it so it shows the starting value.
// Clearing undo afterwards keeps setup out of the undo history.
class OnOffToggle : public ::testing::Test
{
protected:
    OnOffToggle() : toggle(rig.dspParameter(kActive), "Active", {})
    {
        toggle.setBounds(0, 0, 80, 60);
        toggle.attach(rig.tree());
        Rig::tick(toggle);
        rig.clearUndo();
    }

    // A click as the button delivers it (its own state flips, then the
    // click handler runs), without running the message loop: the tree's
    // timer never flushes between two clicks.
    void click() { toggle.button->setToggleState(!toggle.button->getToggleState(), juce::sendNotificationSync); }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    OnOffContainer toggle;
};

TEST_F(OnOffToggle, ShowsTheRoundedValueOnTheNextTickOnly)
{
    struct Case
    {
        float value;
        bool on;
    };
    // The cases show that 0.4 is off while both 0.5 and -0.5 are on, so halves round away from
    // zero and any non-zero result shows on.
    for (const auto& c : {Case{0.4f, false}, Case{0.5f, true}, Case{-0.5f, true}, Case{1.0f, true}, Case{0.0f, false}})
    {
        const bool before = toggle.button->getToggleState();
        // The call only stores the value, and the button changes at the next tick.
        toggle.parameterChanged("Active", c.value); // as the listener call arrives, any thread
        EXPECT_EQ(toggle.button->getToggleState(), before) << "nothing shows before the tick";
        Rig::tick(toggle);
        EXPECT_EQ(toggle.button->getToggleState(), c.on) << c.value;
    }
}

TEST_F(OnOffToggle, AHostChangeShowsWithoutWritingBack)
{
    HostCalls calls(*rig.processor);
    rig.setValue(kActive, 1.0f);
    // The count of 1 is the host's own write. Showing the value must add no second call and no
    // undo step.
    EXPECT_EQ(calls.count.load(), 1);
    rig.clearUndo(); // the host's own change is recorded as the tree flushes it
    Rig::tick(toggle);
    EXPECT_TRUE(toggle.button->getToggleState());
    EXPECT_EQ(calls.count.load(), 1) << "showing the value notified the host again";
    EXPECT_FALSE(rig.hasUndoStep()) << "showing the value opened an undo step";
}

TEST_F(OnOffToggle, EachClickIsItsOwnUndoStep)
{
    // Each click writes the opposite of the current value and records its own undo step.
    click();
    EXPECT_FLOAT_EQ(rig.value(kActive), 1.0f);
    click();
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);
    Rig::tick(toggle);
    EXPECT_FALSE(toggle.button->getToggleState());

    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kActive), 1.0f) << "one undo reverts the second click only";
    Rig::tick(toggle);
    EXPECT_TRUE(toggle.button->getToggleState());
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);
}

TEST_F(OnOffToggle, AGreyedToggleStillTakesClicks)
{
    // Greying changes only the look, so a click still writes.
    toggle.setIsGrey(true);
    Rig::tick(toggle);
    click();
    EXPECT_FLOAT_EQ(rig.value(kActive), 1.0f);
}

TEST_F(OnOffToggle, AClickWritesFromTheKnownStateNotTheButtonsOwn)
{
    // The host has set 1 but the button still shows off. updateState writes the opposite of the
    // last known value, so it writes 0, not the 1 the button's own state would give.
    rig.setValue(kActive, 1.0f); // not ticked yet: the button still shows off
    EXPECT_FALSE(toggle.button->getToggleState());
    toggle.updateState();
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);
}

TEST(OnOffContainer, TextsAndLooks)
{
    Rig rig;
    struct Case
    {
        std::vector<std::string> names;
        const char* on;
        const char* off;
    };
    // No names gives ON and OFF, one name serves both states, and two names give on then off. Any
    // other count falls back to ON and OFF.
    const Case cases[] = {
        {{}, "ON", "OFF"},
        {{"Snap"}, "Snap", "Snap"},
        {{"Snap ON", "Snap OFF"}, "Snap ON", "Snap OFF"},
        {{"a", "b", "c"}, "ON", "OFF"},
    };
    for (const auto& c : cases)
    {
        OnOffContainer toggle(rig.dspParameter(kActive), "", c.names);
        EXPECT_EQ(toggle.lookAndFeel.onText, c.on);
        EXPECT_EQ(toggle.lookAndFeel.offText, c.off);
    }

    OnOffContainer state(rig.dspParameter(kActive), "State", {});
    // A state button hides its title, draws an icon and clears both texts. A record button keeps
    // its title but also draws an icon and clears its on text.
    state.setIsStateButton();
    EXPECT_FALSE(state.displayTitle);
    EXPECT_TRUE(state.lookAndFeel.isStateButton && state.lookAndFeel.drawsIcon);
    EXPECT_TRUE(state.lookAndFeel.onText.isEmpty() && state.lookAndFeel.offText.isEmpty());

    OnOffContainer record(rig.dspParameter(kActive), "Record", {"x"});
    record.setIsRecordButton();
    record.setForceSquare(true);
    EXPECT_TRUE(record.displayTitle);
    EXPECT_TRUE(record.lookAndFeel.isRecordButton && record.lookAndFeel.drawsIcon && record.lookAndFeel.forceSquare);
    EXPECT_TRUE(record.lookAndFeel.onText.isEmpty());

    record.setMainColor(Zelora::green);
    record.setIsGrey(true);
    EXPECT_EQ(record.lookAndFeel.mainColor, Zelora::green);
    EXPECT_TRUE(record.lookAndFeel.isGrey);
}

TEST(OnOffContainer, LayoutCentresTheBoxBelowTheTitle)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    OnOffContainer toggle(rig.dspParameter(kActive), "Active", {});
    toggle.setUseMargins(false, false);
    toggle.setBounds(0, 0, 90, 100);
    const float label = toggle.getLabelHeight();
    // Without margins, the button fills everything under the title.
    EXPECT_EQ(toggle.button->getBounds(), juce::Rectangle<int>(0, (int)label, 90, (int)(100.0f - label)));

    // Forced small, the box is 30 by 30 and centred. For example, x = (90 − 30) / 2 = 30, and y is
    // the label height plus half the remaining height less 30.
    toggle.setForceSmall(true);
    const float y0 = (100.0f - toggle.getLabelHeight() - 30.0f) / 2.0f;
    EXPECT_EQ(toggle.button->getBounds(), juce::Rectangle<int>(30, (int)(y0 + toggle.getLabelHeight()), 30, 30));

    toggle.setUseMargins(true, true);
    // Margins shift the box right by the left margin and shrink its width by both margins.
    const float L = toggle.getLeftMargin(), T = toggle.getTopMargin();
    EXPECT_EQ(toggle.button->getX(), (int)(L + 30.0f));
    EXPECT_EQ(toggle.button->getY(), (int)(T + y0 + toggle.getLabelHeight()));
    EXPECT_EQ(toggle.button->getWidth(), (int)(30.0f - 2.0f * L));
}

TEST_F(OnOffToggle, PaintsFilledWhenOnAndOutlinedWhenOff)
{
    toggle.setUseMargins(false, false);
    toggle.setDisplayTitle(false);
    toggle.setMainColor(Zelora::orange);
    const auto off = Rig::paint(toggle);
    // Off leaves the interior unfilled, while the left edge at x 0 carries an orange outline at
    // whatever alpha was drawn.
    EXPECT_TRUE(TestSupport::pixelNear(off, 5, 5, juce::Colours::transparentBlack)) << "an off box is not filled";
    const auto outline = off.getPixelAt(0, 30);
    EXPECT_GT(outline.getFloatAlpha(), 0.3f) << "outline";
    EXPECT_TRUE(TestSupport::pixelNear(off, 0, 30, Zelora::orange.withAlpha(outline.getAlpha()), 8));

    // Once on is set and ticked, the same interior pixel is solid orange.
    rig.setValue(kActive, 1.0f);
    Rig::tick(toggle);
    const auto on = Rig::paint(toggle);
    EXPECT_TRUE(TestSupport::pixelNear(on, 5, 5, Zelora::orange));
    TestSupport::savePicture(on, "onoff-on");
    TestSupport::savePicture(off, "onoff-off");
}

TEST(OnOffContainer, FactoryBuildsItForValueCarryingParametersOnly)
{
    Rig rig;
    ContainerBuilder builder;
    // The builder maps two names to the on and off texts and upper-cases the title. It returns
    // nullptr for kActivity, which has no dsp side, and for a null parameter.
    std::unique_ptr<UIContainer> built(builder.build(rig.parameter(kActive), "Active", 4, {}, {"On", "Off"}, {}));
    auto* toggle = dynamic_cast<OnOffContainer*>(built.get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->lookAndFeel.onText, "On");
    EXPECT_EQ(toggle->title, "ACTIVE");
    EXPECT_EQ(builder.build(rig.parameter(kActivity), "", 4, {}, {}, {}), nullptr);
    EXPECT_EQ(builder.build(nullptr, "", 4, {}, {}, {}), nullptr);
}
} // namespace
