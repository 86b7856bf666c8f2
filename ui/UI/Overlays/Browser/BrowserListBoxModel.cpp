/*
 * Serves both browser lists from one vector of object pointers. Rows get striped backgrounds and
 * BrowserListBoxItem components. Selections and favourite toggles go to one delegate, which tells
 * the two lists apart by the model pointer passed with each selection.
 */
#include "UI/Overlays/Browser/BrowserListBoxModel.h"

#include <algorithm>

#include "LookAndFeel/Palette.h"

int BrowserListBoxModel::getIndexOfElement(PresetObject* element) const
{
    const auto found = std::find(items.begin(), items.end(), element);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void BrowserListBoxModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    if (selected)
        g.setColour(Zelora::blue);
    else
        g.setColour(Zelora::background.brighter(row % 2 == 1 ? 0.08f : 0.04f));
    g.fillRect(1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    // A row component that is not a BrowserListBoxItem is deleted and replaced; the list takes
    // ownership of what is returned.
    auto* item = dynamic_cast<BrowserListBoxItem*>(existing);
    if (item == nullptr)
    {
        delete existing;
        item = new BrowserListBoxItem(this);
    }
    // Rows past the end get a null object, so the item draws nothing.
    item->setObject(row >= 0 && row < getNumRows() ? items[(size_t)row] : nullptr);
    return item;
}

void BrowserListBoxModel::selectedRowsChanged(int lastRowSelected)
{
    if (lastRowSelected < 0 || lastRowSelected >= getNumRows() || delegate == nullptr)
        return;
    delegate->onItemSelected(this, items[(size_t)lastRowSelected], lastRowSelected);
}

void BrowserListBoxModel::onPresetFav(Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}
