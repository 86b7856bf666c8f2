/*
 * Draws the icon at the left of a browser row. setObject and resized both rebuild the icon kind
 * and its path through updateIcon, so paintButton only picks a colour and then fills or strokes
 * the cached path, or draws the user image. A preset's star is filled when the preset is a
 * favourite, and the favourites directory's star is always filled.
 */
#include "UI/Overlays/Browser/BrowserItemButton.h"

#include "FontData.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"
#include "UI/Controls/Icons/IconPath.h"

void BrowserItemButton::setObject(PresetObject* newObject)
{
    object = newObject;
    updateIcon();
    repaint();
}

void BrowserItemButton::resized()
{
    updateIcon();
}

// Icons are laid out here rather than in paint, which then only draws.
void BrowserItemButton::updateIcon()
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    // Reset first, so a null object or the ALL directory leaves nothing to draw.
    icon = Icon::none;
    iconShape.clear();
    if (object == nullptr)
        return;

    if (object->objectType == PresetObject::kPreset)
    {
        icon = Icon::presetStar;
        iconShape = StarPath().path(0.0f, 0.0f, w, h);
        return;
    }

    // Any object that is not a preset is treated as a directory here.
    switch (static_cast<PresetDirectory*>(object)->packInfo.type)
    {
    case PackInfo::kUser:
        icon = Icon::userImage;
        // The image is loaded once per button and then kept; only the size it is drawn at follows
        // the button.
        if (!userImage.isValid())
            userImage = juce::ImageCache::getFromMemory(FontData::USER_png, FontData::USER_pngSize);
        break;
    case PackInfo::kPack:
        icon = Icon::pack;
        iconShape = PresetPackPath().path(0.0f, 0.0f, w, h);
        break;
    case PackInfo::kFavourites:
        icon = Icon::favourites;
        // Centred at (h/2, h/2) with radii 0.15h and 0.35h, so a 20-pixel button gets radii 3 and
        // 7.
        iconShape.addStar({0.5f * h, 0.5f * h}, 5, 0.15f * h, 0.35f * h);
        break;
    case PackInfo::kAll:
        break;
    }
}

void BrowserItemButton::paintButton(juce::Graphics& g, bool isHighlighted, bool)
{
    if (icon == Icon::none)
        return;
    if (icon == Icon::userImage)
    {
        g.setOpacity(1.0f);
        g.drawImage(userImage, 0, 0, getWidth(), getHeight(), 0, 0, userImage.getWidth(), userImage.getHeight());
        return;
    }

    auto colour = juce::Colours::white;
    if (icon == Icon::presetStar && isHighlighted)
        colour = colour.darker(0.2f);
    g.setColour(colour);

    const bool filled = icon == Icon::favourites
                        || (icon == Icon::presetStar && static_cast<Preset*>(object)->favourite);
    if (filled)
        g.fillPath(iconShape);
    g.strokePath(iconShape, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::butt));
}
