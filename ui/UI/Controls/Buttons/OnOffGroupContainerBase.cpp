/*
 * Owns a grid of on/off toggles plus an optional extra push button, and passes the editor's calls
 * on to them. Subclasses build the toggles and pass each to addToggle, which takes ownership.
 * Attach and update reach only the toggles, while colour and grey also reach the extra button.
 * Each layout setter lays the grid out again at once, and resized places the items row by row.
 */
#include "UI/Controls/Buttons/OnOffGroupContainerBase.h"

#include <algorithm>

#include "Common/Parameters/Parameter.h"

namespace
{
ZeloraDSP::Parameter* firstOf(const std::vector<ZeloraDSP::Parameter*>& parameters)
{
    return parameters.empty() ? nullptr : parameters.front();
}
} // namespace

OnOffGroupContainerBase::OnOffGroupContainerBase(std::vector<ZeloraDSP::Parameter*> parameters, std::string newTitle,
                                                 std::vector<std::string>)
    : UIContainer(firstOf(parameters), std::move(newTitle))
{
    needsUpdate = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase()
{
    // The toggles and the extra button are owned here and deleted with the group.
    for (auto* toggle : buttons)
        delete toggle;
    buttons.clear();
    if (extraButton != nullptr)
    {
        extraButton->buttonDelegate = nullptr;
        delete extraButton;
        extraButton = nullptr;
    }
}

void OnOffGroupContainerBase::addToggle(OnOffContainer* toggle)
{
    // Shown and stripped of its title and margins so that the grid cell alone sizes it; the vector
    // now owns it.
    addAndMakeVisible(toggle);
    toggle->setDisplayTitle(false);
    toggle->setUseMargins(false, false);
    buttons.push_back(toggle);
}

void OnOffGroupContainerBase::setColumnsCount(size_t count)
{
    columnsCount = count;
    resized();
}

void OnOffGroupContainerBase::setVisibleButtonCount(size_t count)
{
    visibleButtonCount = count;
    resized();
}

void OnOffGroupContainerBase::setStringValues(std::vector<std::vector<std::string>> values)
{
    for (size_t i = 0; i < values.size() && i < buttons.size(); ++i)
        buttons[i]->setStringValues(values[i]);
}

void OnOffGroupContainerBase::attach(juce::AudioProcessorValueTreeState& tree)
{
    for (auto* toggle : buttons)
        toggle->attach(tree);
}

void OnOffGroupContainerBase::update()
{
    for (auto* toggle : buttons)
        toggle->update();
}

void OnOffGroupContainerBase::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    for (auto* toggle : buttons)
        toggle->setMainColor(colour);
    if (extraButton != nullptr)
        extraButton->setMainColor(colour);
}

void OnOffGroupContainerBase::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    for (auto* toggle : buttons)
        toggle->setIsGrey(grey);
    if (extraButton != nullptr)
        extraButton->setIsGrey(grey);
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();

    // Layout order: the toggles in creation order, then the extra button.
    std::vector<UIContainer*> items(buttons.begin(), buttons.end());
    if (extraButton != nullptr)
        items.push_back(extraButton);
    const size_t n = visibleButtonCount != 0 ? visibleButtonCount : items.size();
    if (n == 0)
        return;
    // Columns are clamped to 1..n; for example, columnsCount 3 with n = 5 gives rows = 2 and a
    // last row that is not full.
    const size_t cols = std::max<size_t>(1, std::min(columnsCount, n));
    const size_t rows = (n + cols - 1) / cols;
    const bool lastRowFull = n % cols == 0;

    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float labelHeight = displayTitle ? titleHeight : 0.0f;
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // Each item gives up m of width and height, half on each side, as spacing.
    const float m = CommonLookAndFeel::getHorizontalMargin();
    const float colW = (W - L - R) / (float)cols;
    const float rowH = (H - T - B - labelHeight) / (float)rows;

    for (size_t k = 0; k < items.size(); ++k)
    {
        auto* item = items[k];
        item->setVisible(k < n);
        if (k >= n)
            continue;
        const size_t column = k % cols;
        const size_t row = k / cols;
        size_t span = 1;
        // The last item of a row that is not full widens over the free
        // cells, never past the row's end.
        if (k == n - 1 && !lastRowFull)
            span = std::min(n % cols + 1, cols - column);
        // Example with n = 5 and cols = 3: item 4 sits at column 1 of row 1, and span = min(5 % 3
        // + 1, 3 - 1) = 2, so it covers columns 1 and 2.
        item->setBounds((int)(L + m / 2.0f + (float)column * colW),
                        (int)(T + labelHeight + m / 2.0f + (float)row * rowH), (int)((float)span * colW - m),
                        (int)(rowH - m));
    }
}
