#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// A choice parameter as a row or column of radio buttons, one per value.
//
// Buttons come from the value names (button i stands for value i) or, when
// there are none, from the parameter's label function (one per integer
// value of its range, labelled by it). With `isNormalized` the parameter
// holds index / (buttons - 1) instead of the index.
//
// Listens to its host parameter: the listener call (any thread) posts the
// index; the editor tick shows it without notification. Each click opens one
// undo transaction; only a click that comes from the mouse writes.
class RadioContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    RadioContainer(ZeloraDSP::Parameter* parameter, std::string title, std::vector<std::string> valueNames);
    ~RadioContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // The shared look takes the colour; buttons coloured by setColors keep theirs.
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;

    // Listener (any thread): the value as a button index, shown on the next tick.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // A button standing for `value` (the value written when it is clicked).
    void addButton(int value, std::string text);
    int buttonsCount() const { return (int)buttons.size(); }
    // Longer texts are cut to `count` characters; 0 or less: no limit.
    void setMaxTextCharacterCount(int count);
    // Button i in colors[i], from then on apart from the shared look (a
    // button without a colour in the list takes the main colour).
    void setColors(std::vector<juce::Colour> colors);
    // Each button draws the pictogram its text names ("sin", "tri", ...).
    // Set it before the first paint.
    void setIsWaveform(bool isWaveform);
    // Vertical layout: buttons no wider than the column is high.
    void setForceAdapt(bool forceAdapt);
    // Buttons side by side.
    void setIsHorizontal(bool isHorizontal);
    // A click on `button`, which stands for `value`.
    void updateState(juce::ToggleButton* button, int value);

    bool isNormalized = false;                          // the parameter holds index / (buttons - 1)
    std::vector<juce::ToggleButton*> buttons;           // owned; button i stands for choice i
    std::vector<ButtonLookAndFeel*> buttonLookAndFeels; // owned; one per button after setColors
    ButtonLookAndFeel buttonLookAndFeel;                // shared by the buttons until setColors
    ListenerBinding binding;                            // the tree and the host parameter
    bool forceAdapt = false;
    bool isHorizontal = false;
    PendingValue<int> pendingIndex{0};

private:
    // The index of the button standing for `value`.
    int indexOfValue(int value) const { return value - valueOffset; }
    // What a click on button `index` writes.
    float valueOfIndex(int index) const;
    void deleteButtonLookAndFeels();

    int valueOffset = 0;             // the value of button 0
    std::atomic<int> buttonCount{0}; // read by the listener call on any thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RadioContainer)
};
