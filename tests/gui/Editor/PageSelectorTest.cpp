// The page tabs: look, layout inside the selector, the selected tab, and
// clicks reaching the delegate.

#include <gtest/gtest.h>

#include "UI/PageSelector.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using TestSupport::pixelNear;

class RecordingDelegate : public PageSelectorDelegate
{
public:
    void onPageSelected(int index) override { selected.push_back(index); }
    std::vector<int> selected;
};

const std::vector<std::string> kPages{"PERFORMANCE", "ARPEGGIATOR", "LFO", "MOTION", "SYNTH"};

TEST(PageSelector, TabsLookLikePageTabs)
{
    PageSelector selector(nullptr);
    const auto& look = selector.buttonLook;
    EXPECT_TRUE(look.useCustomColours);
    EXPECT_EQ(look.textOnColour, Zelora::background);
    EXPECT_EQ(look.textOffColour, juce::Colours::white);
    EXPECT_EQ(look.backgroundOnColour, Zelora::white);
    EXPECT_EQ(look.backgroundOffColour, Zelora::blue);
    EXPECT_FALSE(look.forceSquare);
    EXPECT_FALSE(look.drawsOutline);
    EXPECT_TRUE(look.usesGradient);
    EXPECT_TRUE(look.bigText);
}

// The editor places the selector under the header: the tabs lie inside the
// selector, whatever its position in the window.
TEST(PageSelector, TabsShareTheWidthInsideTheSelector)
{
    RecordingDelegate delegate;
    PageSelector selector(&delegate);
    selector.setBounds(0, 57, 1400, 41);
    selector.init(kPages, 2);
    ASSERT_EQ(selector.tabs.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        auto* tab = selector.tabs[static_cast<size_t>(i)];
        EXPECT_EQ(tab->getBounds(), juce::Rectangle<int>(1 + i * 279, 1, 279, 39));
        EXPECT_EQ(tab->getButtonText(), juce::String(kPages[static_cast<size_t>(i)]));
        EXPECT_EQ(tab->getRadioGroupId(), 1);
        EXPECT_EQ(&tab->getLookAndFeel(), &selector.buttonLook);
        EXPECT_EQ(tab->getToggleState(), i == 2);
        EXPECT_TRUE(tab->isVisible());
        EXPECT_EQ(tab->getParentComponent(), &selector);
    }
    EXPECT_TRUE(delegate.selected.empty()) << "the first selection is silent";

    // Tiny and empty selectors lay out without negative sizes.
    selector.setBounds(0, 0, 1, 1);
    EXPECT_EQ(selector.tabs[4]->getBounds(), juce::Rectangle<int>(1, 1, 0, 0));
}

TEST(PageSelector, ClicksSwitchTheTabAndTellTheDelegate)
{
    RecordingDelegate delegate;
    PageSelector selector(&delegate);
    selector.setSize(1400, 41);
    selector.init(kPages, 0);

    selector.tabs[3]->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(delegate.selected, std::vector<int>{3});
    EXPECT_TRUE(selector.tabs[3]->getToggleState());
    EXPECT_FALSE(selector.tabs[0]->getToggleState());

    // Clicking the shown page again asks for it again; the tab stays on.
    selector.tabs[3]->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(delegate.selected, (std::vector<int>{3, 3}));
    EXPECT_TRUE(selector.tabs[3]->getToggleState());

    selector.delegate = nullptr;
    selector.updateState(1); // nobody to tell: nothing happens
    EXPECT_EQ(delegate.selected.size(), 2u);
}

TEST(PageSelector, InitAgainReplacesTheTabsAndNoTabsLayOutNothing)
{
    PageSelector selector(nullptr);
    selector.setSize(600, 30);
    selector.init(kPages, 1);
    selector.init({"ONE", "TWO"}, 7); // no such tab: none on
    ASSERT_EQ(selector.tabs.size(), 2u);
    EXPECT_EQ(selector.getNumChildComponents(), 2);
    EXPECT_FALSE(selector.tabs[0]->getToggleState());
    EXPECT_FALSE(selector.tabs[1]->getToggleState());
    EXPECT_EQ(selector.tabs[1]->getBounds(), juce::Rectangle<int>(300, 1, 299, 28));

    selector.init({}, 0);
    EXPECT_TRUE(selector.tabs.empty());
    selector.setSize(500, 30); // nothing to divide among
}

TEST(PageSelector, SelectedTabIsFilledOthersAreFaint)
{
    TestSupport::ScopedWindowHeight height(590.0f);
    PageSelector selector(nullptr);
    selector.setSize(1400, 41);
    selector.init(kPages, 1);
    auto image = TestSupport::makeCanvas(1400, 41, Zelora::background);
    {
        juce::Graphics g(image);
        selector.paintEntireComponent(g, true);
    }
    TestSupport::savePicture(image, "page-selector");
    // Selected tab: the warm white box; its neighbour: the faint blue gradient.
    EXPECT_TRUE(pixelNear(image, 285, 5, Zelora::white));
    EXPECT_TRUE(pixelNear(image, 5, 35, Zelora::background.interpolatedWith(Zelora::blue, 0.2f), 12));
    EXPECT_TRUE(pixelNear(image, 0, 20, Zelora::background)) << "the selector's own edge stays clear";
}
} // namespace
