#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/PresetObject.h"

// The icon at the left of a browser row: the favourite star of a preset
// (a toggle that shows and changes the flag), or the icon of a directory
// ("USER" image, pack folder, favourites star; none for "ALL").
class BrowserItemButton : public juce::ToggleButton
{
public:
    BrowserItemButton() = default;
    ~BrowserItemButton() override = default;

    // Stores the row's object and prepares its icon.
    void setObject(PresetObject* newObject);

    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;
    void resized() override;

    PresetObject* object = nullptr; // the row's object; not owned

private:
    enum class Icon
    {
        none,
        userImage,
        pack,
        favourites,
        presetStar
    };

    void updateIcon();

    Icon icon = Icon::none;
    juce::Path iconShape; // laid out for the current size
    juce::Image userImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserItemButton)
};
