/*
 * Builds and lays out the page tabs. init replaces the tabs with new radio toggles in one group
 * that share buttonLook, and each tab's click reaches the delegate through updateState; resized
 * gives every tab the same width. Tabs are deleted only by deleteTabs, called from init and the
 * destructor.
 */
#include "UI/PageSelector.h"

#include <algorithm>

PageSelector::PageSelector(PageSelectorDelegate* delegate_) : delegate(delegate_)
{
    buttonLook.useCustomColours = true;
    buttonLook.textOnColour = Zelora::background;
    buttonLook.textOffColour = juce::Colours::white;
    buttonLook.backgroundOnColour = Zelora::white;
    buttonLook.backgroundOffColour = Zelora::blue;
    buttonLook.forceSquare = false;
    buttonLook.drawsOutline = false;
    buttonLook.usesGradient = true;
    buttonLook.bigText = true;
}

PageSelector::~PageSelector()
{
    deleteTabs();
}

void PageSelector::deleteTabs()
{
    for (auto* tab : tabs)
    {
        // The look-and-feel is detached before the delete, since buttonLook is a member the tab
        // points to.
        tab->setLookAndFeel(nullptr);
        delete tab;
    }
    tabs.clear();
}

void PageSelector::init(std::vector<std::string> names, int selected)
{
    deleteTabs();
    for (size_t i = 0; i < names.size(); ++i)
    {
        auto* tab = new juce::ToggleButton(names[i]);
        tab->setLookAndFeel(&buttonLook);
        // Sharing group 1 makes switching one tab on switch the others off.
        tab->setRadioGroupId(1, juce::dontSendNotification);
        if (static_cast<int>(i) == selected)
            tab->setToggleState(true, juce::dontSendNotification);
        const int index = static_cast<int>(i);
        // JUCE also runs onClick of the tab a click switches off; only the
        // clicked tab (the one now on) names the page.
        tab->onClick = [this, index, tab] {
            if (tab->getToggleState())
                updateState(index);
        };
        addAndMakeVisible(tab);
        tabs.push_back(tab);
    }
    resized();
}

void PageSelector::updateState(int index)
{
    if (delegate != nullptr)
        delegate->onPageSelected(index);
}

void PageSelector::resized()
{
    if (tabs.empty())
        return;
    const int n = static_cast<int>(tabs.size());
    // One pixel of border on each side; 302 pixels with 3 tabs gives 100 each, and with 303 the
    // spare pixel stays empty at the right.
    const int t = std::max(0, getWidth() - 2) / n;
    const int height = std::max(0, getHeight() - 2);
    for (int i = 0; i < n; ++i)
        tabs[static_cast<size_t>(i)]->setBounds(1 + i * t, 1, t, height);
}
