#pragma once

#include <string>
#include <vector>

#include "LookAndFeel/ComboBoxLookAndFeel.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// A choice parameter as a list: the current value's name (or image) over a
// combo box whose pop-up lists every value.
//
// Items come from the parameter's label function (one per integer value of
// its range) or else from the value names, shown with a blank before each
// capital but the first ("TriggerSyncRate" shows as "Trigger Sync Rate").
// Listens to its host parameter; a choice in the pop-up that differs from
// the value held opens one undo transaction and writes the index.
//
// A list built for a display-only parameter (or none) is unbound: it never
// writes and ignores colour lists.
class DropdownListContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DropdownListContainer(ZeloraDSP::ParameterBase* parameter, std::string title, std::vector<std::string> valueNames,
                          std::vector<juce::Colour> colors);
    ~DropdownListContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Items without a colour of their own, the value text and the pop-up's
    // background take the colour, at alpha 0.4 while greyed.
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;

    // Listener (any thread): the index, rounded, is shown on the next tick.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // Item i in colors[i] (one colour per item; missing ones take the main
    // colour). Nothing for an unbound list.
    void setColors(std::vector<juce::Colour> colors);
    // The list shows images instead of texts: item i shows image i.
    void initWithImages(std::vector<juce::Image> newImages);
    // The combo box's change handler.
    void onDropdownItemSelected();

    ZeloraDSP::Parameter* dspParameter = nullptr; // null: unbound
    bool useColors = false;
    ComboBoxLookAndFeel comboLookAndFeel;
    ListenerBinding binding;
    juce::StringArray titles;
    std::vector<juce::Colour> colors; // per item, while useColors
    std::vector<juce::Image> images;
    PendingValue<int> index{0};
    juce::Label* valueLabel = nullptr;          // owned
    juce::ImageComponent* imageView = nullptr;  // owned
    juce::ComboBox* comboBox = nullptr;         // owned

    // "TriggerSyncRate" -> "Trigger Sync Rate".
    static juce::String spaceAtCapitals(const std::string& text);

private:
    // Refills the pop-up from titles (or images), each item in its colour.
    void rebuildMenu();
    // The shown colour: the main colour, at alpha 0.4 while greyed.
    juce::Colour shownColour() const;
    int shownIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DropdownListContainer)
};
