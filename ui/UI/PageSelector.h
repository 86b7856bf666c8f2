#pragma once

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/ButtonLookAndFeel.h"

// Hears which page tab was clicked (the editor frame).
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;
    virtual void onPageSelected(int index) = 0;
};

// The row of tabs that switches pages: one radio toggle per page name,
// equal widths across the selector.
class PageSelector : public juce::Component
{
public:
    explicit PageSelector(PageSelectorDelegate* delegate);
    ~PageSelector() override;

    // One tab per name (replacing earlier ones); tab `selected` starts on,
    // without telling the delegate.
    void init(std::vector<std::string> names, int selected);
    // Tells the delegate (when set) that page `index` was chosen.
    void updateState(int index);

    void resized() override;

    PageSelectorDelegate* delegate = nullptr; // not owned
    std::vector<juce::ToggleButton*> tabs;    // owned
    ButtonLookAndFeel buttonLook;

private:
    void deleteTabs();

    JUCE_DECLARE_NON_COPYABLE(PageSelector)
};
