#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/PresetObject.h"
#include "UI/Overlays/Browser/BrowserItemButton.h"

class Preset;

// Receives the favourite toggles of a row (the list model).
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;
    virtual void onPresetFav(Preset* preset) = 0;
};

// One row of a browser list: the icon button and the name. The row itself
// takes no clicks (its button does), so a click on the name selects the
// list row.
class BrowserListBoxItem : public juce::Component
{
public:
    explicit BrowserListBoxItem(BrowserListBoxItemDelegate* delegate);
    ~BrowserListBoxItem() override;

    // Stores the object (null for an empty row) in the row and its button.
    // A directory's button is disabled and ignores the mouse; a preset's
    // shows its favourite flag and toggles it on click.
    void setObject(PresetObject* newObject);

    // The name in white, Oswald Light at 0.75 x the row height, shortened
    // with an ellipsis; nothing for an empty row.
    void paint(juce::Graphics& g) override;
    // The button at (1, 1, height - 2, height - 2).
    void resized() override;

    BrowserListBoxItemDelegate* delegate = nullptr; // the model; not owned
    PresetObject* object = nullptr;                 // not owned
    BrowserItemButton* button = nullptr;            // owned

private:
    void toggleFavourite();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserListBoxItem)
};
