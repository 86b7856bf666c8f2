#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/PresetButtonLookAndFeel.h"

// Receives the selected categories whenever a tag is toggled.
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;
    // The full list of selected categories, lower case.
    virtual void onSelectedCategoriesChanged(std::vector<juce::String> categories) = 0;
};

// A block of category tags (toggle buttons, one per category): centred rows
// that wrap (the browser) or one row of proportional widths (the save-as
// dialog). Category names are lower case in `selected` and upper case on
// the tags.
class CategoriesSelector : public juce::Component
{
public:
    // One placed tag: x and width in pixels, row a row index.
    struct TagButton
    {
        juce::ToggleButton* button = nullptr;
        float x = 0.0f;
        float row = 0.0f;
        float width = 0.0f;
    };
    using TagButtonRow = std::vector<TagButton>;

    explicit CategoriesSelector(bool oneRow = false);
    ~CategoriesSelector() override;

    void setDelegate(CategoriesSelectorDelegate* newDelegate) { delegate = newDelegate; }
    // One tag per name, in order (replacing any earlier tags).
    void setCategories(std::vector<juce::String> categories);
    // Lays the tags out for `width`; returns the number of rows (0 without tags).
    int processButtonPositions(float width);
    // Tags on exactly for the listed categories, without notification;
    // selected becomes a copy of the list.
    void selectCategories(std::vector<juce::String> categories);
    // Outlines the tags of the listed categories in white, the others not.
    void highlightCategories(std::vector<juce::String> categories);

    // Places the tags of the last processButtonPositions in the local bounds.
    void resized() override;

    CategoriesSelectorDelegate* delegate = nullptr; // not owned
    std::vector<juce::String> selected;             // lower case, in the order of selection
    bool oneRow = false;
    PresetButtonLookAndFeel buttonLookAndFeel;
    std::vector<juce::ToggleButton*> buttons; // owned
    std::vector<TagButtonRow> rows;
    juce::Rectangle<int> area;

private:
    void tagClicked(juce::ToggleButton* button);
    void deleteButtons();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CategoriesSelector)
};
