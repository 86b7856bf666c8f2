/*
 * One row of a browser list. setObject hands the object to the icon button and, for presets only,
 * enables it and mirrors the favourite flag. A click on the button writes its new toggle state to
 * the preset and reports it to the delegate, which is the list model. paint draws the name to the
 * right of the button.
 */
#include "UI/Overlays/Browser/BrowserListBoxItem.h"

#include "LookAndFeel/Fonts.h"
#include "Preset/Preset.h"

BrowserListBoxItem::BrowserListBoxItem(BrowserListBoxItemDelegate* itemDelegate) : delegate(itemDelegate)
{
    // Clicks pass through the row to the list, while its child button still receives them.
    setInterceptsMouseClicks(false, true);
    button = new BrowserItemButton();
    button->onClick = [this] { toggleFavourite(); };
    addChildComponent(button);
}

BrowserListBoxItem::~BrowserListBoxItem()
{
    delete button;
}

void BrowserListBoxItem::setObject(PresetObject* newObject)
{
    object = newObject;
    button->setObject(newObject);
    button->setVisible(newObject != nullptr);

    const bool isPreset = newObject != nullptr && newObject->objectType == PresetObject::kPreset;
    button->setEnabled(isPreset);
    button->setInterceptsMouseClicks(isPreset, false);
    // dontSendNotification keeps this sync from firing onClick and flipping the favourite back.
    button->setToggleState(isPreset && static_cast<Preset*>(newObject)->favourite, juce::dontSendNotification);
    repaint();
}

void BrowserListBoxItem::toggleFavourite()
{
    if (object == nullptr || object->objectType != PresetObject::kPreset)
        return;
    auto* preset = static_cast<Preset*>(object);
    preset->setIsFavorite(button->getToggleState());
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}

void BrowserListBoxItem::paint(juce::Graphics& g)
{
    if (object == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    auto font = Zelora::getFontLight();
    font.setHeight(0.75f * (float)h);
    g.setFont(font);
    g.setColour(juce::Colours::white);
    // Text starts 6 pixels past the button, which is h - 2 wide; a 30-pixel row starts its text at
    // x = 34.
    g.drawText(object->name, 6 + h - 2, 1, w - 6 - (h - 2), h - 2, juce::Justification::centredLeft, true);
}

void BrowserListBoxItem::resized()
{
    const int h = getHeight();
    button->setBounds(1, 1, juce::jmax(0, h - 2), juce::jmax(0, h - 2));
}
