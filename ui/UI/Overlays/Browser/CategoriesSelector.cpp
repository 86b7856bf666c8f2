/*
 * Creates, lays out and tracks category tag buttons. setCategories makes one toggle per name,
 * processButtonPositions computes each tag's x, row and width, and resized turns those into
 * bounds, so layout must come before resized. A click adds or removes the tag's lower-case name in
 * selected and sends the whole list to the delegate; selectCategories and highlightCategories
 * change states and outlines without notifying.
 */
#include "UI/Overlays/Browser/CategoriesSelector.h"

#include <algorithm>

#include "LookAndFeel/Palette.h"

namespace
{
bool listHolds(const std::vector<juce::String>& list, const juce::String& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

juce::String categoryOf(const juce::ToggleButton* button)
{
    // Tags show upper-case text, so lowering it gives the name as selected and the lists compare
    // it.
    return button->getButtonText().toLowerCase();
}
} // namespace

CategoriesSelector::CategoriesSelector(bool isOneRow) : oneRow(isOneRow)
{
}

CategoriesSelector::~CategoriesSelector()
{
    deleteButtons();
}

void CategoriesSelector::deleteButtons()
{
    for (auto* button : buttons)
    {
        button->setLookAndFeel(nullptr);
        delete button;
    }
    buttons.clear();
    rows.clear();
}

void CategoriesSelector::setCategories(std::vector<juce::String> categories)
{
    deleteButtons();
    for (const auto& name : categories)
    {
        auto* button = new juce::ToggleButton(name.toUpperCase());
        button->setColour(juce::TextButton::buttonColourId, Zelora::background.brighter(0.04f));
        button->setColour(juce::TextButton::buttonOnColourId, Zelora::blue);
        // Stays transparent until highlightCategories marks the tag.
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
        button->setLookAndFeel(&buttonLookAndFeel);
        button->onClick = [this, button] { tagClicked(button); };
        buttons.push_back(button);
        addAndMakeVisible(button);
    }
}

void CategoriesSelector::tagClicked(juce::ToggleButton* button)
{
    const auto category = categoryOf(button);
    if (button->getToggleState())
        selected.push_back(category);
    else
        selected.erase(std::remove(selected.begin(), selected.end(), category), selected.end());
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged(selected);
}

int CategoriesSelector::processButtonPositions(float width)
{
    // Without tags this still leaves one empty row, even though 0 is returned.
    rows.assign(1, TagButtonRow());
    if (buttons.empty())
        return 0;

    if (oneRow)
    {
        float sum = 0.0f;
        for (auto* button : buttons)
            sum += (float)(button->getButtonText().length() + 1);
        float x = 0.0f;
        for (auto* button : buttons)
        {
            const float w = (float)(button->getButtonText().length() + 1) / sum * width;
            rows[0].push_back({button, x, 0.0f, w});
            x += w;
        }
        return 1;
    }

    const auto centre = [width](TagButtonRow& row) {
        float total = 0.0f;
        for (const auto& tag : row)
            total += tag.width;
        float x = (width - total) / 2.0f;
        for (auto& tag : row)
        {
            tag.x = x;
            x += tag.width;
        }
    };

    float x = 0.0f;
    size_t r = 0;
    for (auto* button : buttons)
    {
        // A tag takes (length + 1) / 8.5 of a third of the width; at width 255 a 5-letter tag is 6
        // / 8.5 x 85 = 60 pixels.
        const float w = (float)(button->getButtonText().length() + 1) / 8.5f * width / 3.0f;
        // A tag that would reach the right edge closes the current row, which is then centred, and
        // starts the next row at x = 0.
        if (x + w >= width)
        {
            centre(rows[r]);
            rows.emplace_back();
            ++r;
            x = 0.0f;
        }
        rows[r].push_back({button, x, (float)r, w});
        x += w;
    }
    // The last row is never closed by an overflow, so it is centred here.
    centre(rows[r]);
    return static_cast<int>(rows.size());
}

void CategoriesSelector::selectCategories(std::vector<juce::String> categories)
{
    for (auto* button : buttons)
        button->setToggleState(listHolds(categories, categoryOf(button)), juce::dontSendNotification);
    selected = std::move(categories);
}

void CategoriesSelector::highlightCategories(std::vector<juce::String> categories)
{
    for (auto* button : buttons)
        button->setColour(juce::TextButton::textColourOffId, listHolds(categories, categoryOf(button))
                                                                 ? juce::Colours::white
                                                                 : juce::Colours::transparentBlack);
}

void CategoriesSelector::resized()
{
    area = getLocalBounds();
    const float k = (float)rows.size();
    // With no rows yet, nothing is placed.
    if (k == 0.0f)
        return;
    const float rowHeight = (float)area.getHeight() / k;
    for (const auto& row : rows)
        for (const auto& tag : row)
            tag.button->setBounds((int)((float)area.getX() + tag.x),
                                  (int)((float)area.getY() + tag.row / k * (float)area.getHeight()), (int)tag.width,
                                  (int)rowHeight);
}
