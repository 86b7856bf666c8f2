#pragma once

#include <map>
#include <string>
#include <vector>

#include "LookAndFeel/ComboBoxLookAndFeel.h"
#include "UI/Controls/Buttons/CustomArrowButton.h"
#include "UI/Controls/Buttons/DropdownListContainerDelegate.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// A choice parameter as a list: the current value's name (or image) between
// a "previous" and a "next" arrow, over a combo box whose pop-up lists every
// value.
//
// Items come from the parameter's label function (one per integer value of
// its range, item i standing for minimum + i) or else from the value names,
// shown with a blank before each capital but the first ("TriggerSyncRate"
// shows as "Trigger Sync Rate").
//
// Bound (a value-carrying parameter): listens to its host parameter and
// shows its value on the next tick. A choice in the pop-up that differs from
// the value held opens one undo transaction and writes it; the arrows step
// round the items and join the transaction that is open.
//
// Unbound (a display-only parameter, or none): the owner drives it with
// setIndex and hears the choices through `delegate`.
class DropdownListContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // One entry of a sectioned item list: an item, or a section header.
    struct DropdownItem
    {
        std::string title;
        bool isHeader = false;
    };

    DropdownListContainer(ZeloraDSP::ParameterBase* parameter, std::string title, std::vector<std::string> valueNames,
                          std::vector<juce::Colour> colors);
    ~DropdownListContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Items coloured by setColors keep their colours; the value text, the
    // arrows and the pop-up's own colour take this one, at alpha 0.4 while
    // greyed.
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;

    // Listener (any thread): the item of the value, shown on the next tick.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // false hides both arrows and gives the value the whole width.
    void useArrows(bool use);
    // Item i in colors[i] (an item without a colour in the list takes the
    // main colour). Nothing after forceUseMainColor.
    void setColors(std::vector<juce::Colour> colors);
    // Every item in the main colour, for good.
    void forceUseMainColor();
    // The list shows images instead of texts: item i shows image i.
    void initWithImages(std::vector<juce::Image> newImages);
    // New items, each in the main colour: plain, grouped under section
    // headers (in key order), or a list mixing items and headers.
    void setTitles(std::vector<std::string> newTitles);
    void setTitles(std::map<std::string, std::vector<std::string>> sections);
    void setTitles(std::vector<DropdownItem> items);
    // Shows item i on the next tick (how an owner drives an unbound list).
    void setIndex(int i);

    // The arrows' and the combo box's handlers.
    void onPreviousClick();
    void onNextClick();
    void onDropdownItemSelected();

    // Hears the choices of an unbound list; not owned. It hides the base's
    // `delegate` (right clicks), which the editor sets through UIContainer.
    DropdownListContainerDelegate* delegate = nullptr;
    ZeloraDSP::Parameter* dspParameter = nullptr; // null: unbound
    bool showArrows = true;
    bool useColors = false;
    bool forceMainColor = false;
    ComboBoxLookAndFeel comboLookAndFeel;
    ListenerBinding binding;
    juce::StringArray titles;
    std::vector<juce::Colour> colors; // per item, while useColors
    std::vector<juce::Image> images;
    PendingValue<int> index{0};
    juce::Label* valueLabel = nullptr;           // owned
    juce::ImageComponent* imageView = nullptr;   // owned
    juce::ComboBox* comboBox = nullptr;          // owned
    CustomArrowButton* previousButton = nullptr; // owned
    CustomArrowButton* nextButton = nullptr;     // owned

    // "TriggerSyncRate" -> "Trigger Sync Rate".
    static juce::String spaceAtCapitals(const std::string& text);

private:
    // Refills the pop-up from `entries` (or the images), each item in its
    // colour list's colour when `coloured`, else in the main colour.
    void rebuildMenu(bool coloured);
    // The shown colour: the main colour, at alpha 0.4 while greyed.
    juce::Colour shownColour() const;
    // Moves to `newIndex` after an arrow click: writes it when bound, tells
    // the delegate when unbound.
    void choose(int newIndex);
    // The value item `i` stands for.
    float valueOfIndex(int i) const { return (float)(i + valueOffset); }
    // Makes items from texts and headers; titles hold the items only.
    void setEntries(std::vector<DropdownItem> newEntries, bool coloured);

    std::vector<DropdownItem> entries; // the pop-up's lines, headers included
    int valueOffset = 0;               // the value of item 0

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DropdownListContainer)
};
