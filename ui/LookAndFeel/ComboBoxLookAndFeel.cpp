/*
 * Draws the pop-up lists of the drop-down controls at fixed pixel sizes rather than through the
 * shared size model. Every text goes through lightFont. popupColour and useImages are read at
 * paint time, so the owning control sets them before the menu opens.
 */
#include "LookAndFeel/ComboBoxLookAndFeel.h"

namespace
{
// Copies the shared face, so setting the height never changes the font that other callers copy
// from.
juce::Font lightFont(float height)
{
    auto font = Zelora::getFontLight();
    font.setHeight(height);
    return font;
}
} // namespace

juce::Font ComboBoxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return lightFont(20.0f);
}

void ComboBoxLookAndFeel::positionComboBoxText(juce::ComboBox&, juce::Label&)
{
}

void ComboBoxLookAndFeel::drawComboBox(juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    // Items and section headers both take this font.
    return lightFont(useImages ? 46.0f : 22.0f);
}

void ComboBoxLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(Zelora::background);
    g.setGradientFill(juce::ColourGradient(popupColour.withAlpha(0.25f), 0.0f, 0.0f, popupColour.withAlpha(0.05f), 0.0f,
                                           (float)height, false));
    g.fillRect(0, 0, width, height);
}

void ComboBoxLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                            bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                            const juce::String&, const juce::Drawable* icon,
                                            const juce::Colour* textColour)
{
    const auto base = textColour != nullptr ? *textColour : popupColour;
    // Ticked items keep the full colour, the highlighted one is lighter and the rest are much
    // darker, so the current choice stands out. All are drawn at alpha 0.7 over the menu's
    // gradient.
    const auto colour = isTicked ? base : (isHighlighted ? base.brighter(0.2f) : base.darker(1.0f));
    g.setColour(colour.withAlpha(0.7f));
    g.fillRect(area);
    if (icon != nullptr)
    {
        // An item with an icon shows only the icon, scaled into a box of the item's size, and its
        // text is skipped.
        icon->drawWithin(g, juce::Rectangle<float>(0.0f, 0.0f, (float)area.getWidth(), (float)area.getHeight()),
                         juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    g.setColour(juce::Colours::white);
    g.setFont(getPopupMenuFont());
    g.drawText(text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     const juce::String& sectionName)
{
    g.setColour(juce::Colours::white);
    g.setFont(getPopupMenuFont());
    g.drawText(sectionName, area, juce::Justification::centredLeft, true);
}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label)
{
    // One extra column per 20 items: 19 items give 1 column, 20 give 2, and 45 give 3.
    return CommonLookAndFeel::getOptionsForComboBoxPopupMenu(box, label)
        .withMinimumNumColumns(box.getNumItems() / 20 + 1);
}
