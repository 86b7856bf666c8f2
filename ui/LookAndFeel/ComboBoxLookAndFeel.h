#pragma once

#include "LookAndFeel/CommonLookAndFeel.h"

// Draws the drop-down lists' pop-up menus. The box itself is drawn by the
// owning control: drawComboBox draws nothing and the box's label keeps its
// bounds. Long lists open in several columns (one more per 20 items).
class ComboBoxLookAndFeel : public CommonLookAndFeel
{
public:
    ComboBoxLookAndFeel() = default;
    ~ComboBoxLookAndFeel() override = default;

    // Colour of items that have none of their own, and of the menu's
    // gradient; the drop-down control copies its main colour here.
    juce::Colour popupColour = Zelora::blue;
    // The list shows images instead of texts (a taller pop-up font).
    bool useImages = false;

    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override;
};
