#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/PresetObject.h"
#include "UI/Overlays/Browser/BrowserListBoxItem.h"

class BrowserListBoxModel;
class Preset;

// Receives what happens in a browser list (the preset browser).
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;
    virtual void onItemSelected(BrowserListBoxModel* model, PresetObject* object, int row) = 0;
    virtual void onPresetFav(Preset* preset) = 0;
};

// The model behind both browser lists (directories and presets): the rows,
// their backgrounds and row components, and selections handed on.
class BrowserListBoxModel : public juce::ListBoxModel, public BrowserListBoxItemDelegate
{
public:
    BrowserListBoxModel() = default;
    ~BrowserListBoxModel() override = default;

    void setDelegate(BrowserListBoxModelDelegate* newDelegate) { delegate = newDelegate; }
    void setElements(std::vector<PresetObject*> elements) { items = std::move(elements); }
    // The first row holding that pointer, -1 when none does.
    int getIndexOfElement(PresetObject* element) const;

    // juce::ListBoxModel
    int getNumRows() override { return static_cast<int>(items.size()); }
    // Inside items: (1, 1, width - 2, height - 2) in blue when selected, else
    // the background brightened by 0.08 (odd rows) or 0.04 (even rows).
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    // A selected row inside items goes to the delegate; -1 (nothing) does not.
    void selectedRowsChanged(int lastRowSelected) override;

    // BrowserListBoxItemDelegate
    void onPresetFav(Preset* preset) override;

    BrowserListBoxModelDelegate* delegate = nullptr; // not owned
    std::vector<PresetObject*> items;                // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserListBoxModel)
};
