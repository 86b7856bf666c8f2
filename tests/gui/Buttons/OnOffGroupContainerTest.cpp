// Groups of toggles: the bit toggles of one integer parameter with their
// "ALL" button, the group of on/off parameters, and the grid they share.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/BitFlagsContainer.h"
#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"
#include "UI/Controls/Buttons/OnOffGroupContainer.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// A click as the button delivers it (its own state flips, then the click
// handler runs), without running the message loop: the tree's timer does
// not flush in between.
void click(OnOffContainer& toggle)
{
    toggle.button->setToggleState(!toggle.button->getToggleState(), juce::sendNotificationSync);
}

class BitFlags : public ::testing::Test
{
protected:
    BitFlags() : group(rig.dspParameter(kFlags), "Reset", {"Arp", "Lfo 1", "Lfo 2", "Motion"})
    {
        group.setUseSelectAllButton();
        group.setBounds(0, 0, 200, 150);
        group.attach(rig.tree());
        hold(5.0f);
    }

    // The parameter holds `value`, shown, with nothing to undo.
    void hold(float value)
    {
        rig.setValue(kFlags, value);
        Rig::tick(group);
        rig.clearUndo();
    }

    void clickAll() { group.extraButton->buttonClicked(group.extraButton->button); }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    BitFlagsGroupContainer group;
};

TEST_F(BitFlags, OneToggleNamedPerBit)
{
    ASSERT_EQ(group.buttons.size(), 4u);
    const char* names[] = {"Arp", "Lfo 1", "Lfo 2", "Motion"};
    for (int i = 0; i < 4; ++i)
    {
        auto* bit = dynamic_cast<BitFlagsContainer*>(group.buttons[(size_t)i]);
        ASSERT_NE(bit, nullptr);
        EXPECT_EQ(bit->mask, 1 << i);
        EXPECT_EQ(bit->lookAndFeel.onText, names[i]);
        EXPECT_EQ(bit->lookAndFeel.offText, names[i]);
        EXPECT_FALSE(bit->displayTitle);
    }
    EXPECT_EQ(group.extraButton->button->getButtonText(), "ALL");

    // Bits without a name show no text.
    BitFlagsGroupContainer unnamed(rig.dspParameter(kFlags), "", {"Arp"});
    ASSERT_EQ(unnamed.buttons.size(), 4u);
    EXPECT_EQ(unnamed.buttons[3]->lookAndFeel.onText, "");
}

TEST_F(BitFlags, EachToggleShowsItsBit)
{
    struct Case
    {
        float value;
        std::vector<bool> on; // bits 0..3
    };
    const Case cases[] = {
        {5.0f, {true, false, true, false}},  {3.0f, {true, true, false, false}},
        {3.5f, {false, false, true, false}}, // rounds to 4
        {15.0f, {true, true, true, true}},   {0.0f, {false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        // As the tree's listener calls reach each bit toggle, any thread.
        for (auto* toggle : group.buttons)
            toggle->parameterChanged("ResetTargets", c.value);
        Rig::tick(group);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(group.buttons[i]->button->getToggleState(), c.on[i]) << c.value << " bit " << i;
    }
}

TEST_F(BitFlags, AClickFlipsOneBitAndKeepsTheOthers)
{
    auto& mask2 = *group.buttons[1];
    click(mask2);
    EXPECT_FLOAT_EQ(rig.value(kFlags), 7.0f);
    Rig::tick(group);
    EXPECT_TRUE(mask2.button->getToggleState());
    click(mask2);
    EXPECT_FLOAT_EQ(rig.value(kFlags), 5.0f);

    // Two clicks with no flush in between are two undo steps.
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kFlags), 7.0f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kFlags), 5.0f);
}

TEST_F(BitFlags, AllSetsEveryBitOrClearsThemAll)
{
    clickAll();
    EXPECT_FLOAT_EQ(rig.value(kFlags), 15.0f);
    Rig::tick(group);
    for (auto* toggle : group.buttons)
        EXPECT_TRUE(toggle->button->getToggleState());
    clickAll();
    EXPECT_FLOAT_EQ(rig.value(kFlags), 0.0f);

    // Before the group is attached there is nothing to write.
    BitFlagsGroupContainer detached(rig.dspParameter(kFlags), "", {});
    detached.setUseSelectAllButton();
    detached.onButtonClicked(detached.extraButton);
    EXPECT_FLOAT_EQ(rig.value(kFlags), 0.0f);
}

TEST_F(BitFlags, AllJoinsTheUndoStepOfTheClickBefore)
{
    click(*group.buttons[1]); // 5 -> 7, its own undo step
    clickAll();               // 7 -> 15, no step of its own
    EXPECT_FLOAT_EQ(rig.value(kFlags), 15.0f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kFlags), 5.0f) << "one undo reverts the click and ALL together";
}

TEST_F(BitFlags, AGreyedToggleStillTakesClicks)
{
    group.setIsGrey(true);
    EXPECT_TRUE(group.buttons[0]->isGrey);
    EXPECT_TRUE(group.buttons[0]->lookAndFeel.isGrey);
    EXPECT_TRUE(group.extraButton->lookAndFeel.isGrey);
    click(*group.buttons[1]);
    EXPECT_FLOAT_EQ(rig.value(kFlags), 7.0f);
}

// The grid: items row by row in two columns, the last item of a short row
// widened over it; a visible count hides the rest and reserves its rows.
TEST_F(BitFlags, GridPlacesTogglesThenAll)
{
    group.setDisplayTitle(false);
    group.setUseMargins(false, false);
    const float m = CommonLookAndFeel::getHorizontalMargin();
    const auto cell = [m](int column, int row, int span, float rowH) {
        return juce::Rectangle<int>((int)(m / 2.0f + (float)column * 100.0f), (int)(m / 2.0f + (float)row * rowH),
                                    (int)((float)span * 100.0f - m), (int)(rowH - m));
    };
    std::vector<UIContainer*> items(group.buttons.begin(), group.buttons.end());
    items.push_back(group.extraButton);

    struct Case
    {
        size_t visibleCount;
        std::vector<juce::Rectangle<int>> bounds; // of the visible items, in order
    };
    const Case cases[] = {
        {0,
         {cell(0, 0, 1, 50.0f), cell(1, 0, 1, 50.0f), cell(0, 1, 1, 50.0f), cell(1, 1, 1, 50.0f),
          cell(0, 2, 2, 50.0f)}},
        {2, {cell(0, 0, 1, 150.0f), cell(1, 0, 1, 150.0f)}},
        // Eight cells for five items: four rows, "ALL" in a cell of its own.
        {8,
         {cell(0, 0, 1, 37.5f), cell(1, 0, 1, 37.5f), cell(0, 1, 1, 37.5f), cell(1, 1, 1, 37.5f),
          cell(0, 2, 1, 37.5f)}},
    };
    for (const auto& c : cases)
    {
        group.setVisibleButtonCount(c.visibleCount);
        for (size_t k = 0; k < items.size(); ++k)
        {
            const bool shown = k < c.bounds.size();
            EXPECT_EQ(items[k]->isVisible(), shown) << c.visibleCount << " item " << k;
            if (shown)
            {
                EXPECT_EQ(items[k]->getBounds(), c.bounds[k]) << c.visibleCount << " item " << k;
            }
        }
    }
}

TEST_F(BitFlags, PaintsTheGroup)
{
    group.setMainColor(Zelora::orange);
    group.setUseMargins(false, false);
    const auto image = Rig::paint(group);
    TestSupport::savePicture(image, "bitflags-group");
    // Bit 0 is on (filled), bit 1 off (outlined only), "ALL" a pill.
    const auto on = group.buttons[0]->button->getBoundsInParent() + group.buttons[0]->getPosition();
    const auto off = group.buttons[1]->button->getBoundsInParent() + group.buttons[1]->getPosition();
    EXPECT_TRUE(TestSupport::pixelNear(image, on.getX() + 3, on.getY() + 3, Zelora::orange));
    EXPECT_TRUE(TestSupport::pixelNear(image, off.getX() + 3, off.getY() + 3, juce::Colours::transparentBlack));
    const auto all = group.extraButton->getBounds().getCentre();
    EXPECT_TRUE(TestSupport::pixelNear(image, group.extraButton->getX() + 2, group.extraButton->getY() + 2,
                                       juce::Colours::transparentBlack))
        << "the pill's rounded end leaves its corner empty";
    EXPECT_TRUE(TestSupport::pixelNear(image, all.x - 30, all.y, Zelora::orange));
}

TEST(OnOffGroupContainer, OneToggleForEachParameterOfTheList)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    OnOffGroupContainer group({rig.dspParameter(kActive), rig.dspParameter(kLevel), nullptr}, "Group", {"Chord"});
    ASSERT_EQ(group.buttons.size(), 3u);
    EXPECT_EQ(group.parameter, rig.parameter(kActive));
    EXPECT_EQ(group.buttons[0]->lookAndFeel.onText, "Chord");
    EXPECT_EQ(group.buttons[0]->lookAndFeel.offText, "Chord");
    EXPECT_EQ(group.buttons[1]->lookAndFeel.onText, "ON");
    EXPECT_EQ(group.buttons[1]->lookAndFeel.offText, "OFF");
    EXPECT_TRUE(group.needsUpdate);

    group.setBounds(0, 0, 120, 90);
    group.attach(rig.tree()); // the toggle without parameter binds nothing
    group.setMainColor(Zelora::mauve);
    for (auto* toggle : group.buttons)
        EXPECT_EQ(toggle->lookAndFeel.mainColor, Zelora::mauve);

    // The editor ticks the group only: the group refreshes its toggles.
    rig.setValue(kActive, 1.0f);
    rig.setValue(kLevel, 1.0f);
    EXPECT_FALSE(group.buttons[0]->button->getToggleState());
    Rig::tick(group);
    EXPECT_TRUE(group.buttons[0]->button->getToggleState());
    EXPECT_TRUE(group.buttons[1]->button->getToggleState());

    click(*group.buttons[0]);
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);
    click(*group.buttons[2]); // unbound: writes nothing, breaks nothing
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);

    group.setStringValues({{"A", "B"}});
    EXPECT_EQ(group.buttons[0]->lookAndFeel.onText, "A");
    EXPECT_EQ(group.buttons[0]->lookAndFeel.offText, "B");
    EXPECT_EQ(group.buttons[1]->lookAndFeel.onText, "ON");
}
} // namespace
