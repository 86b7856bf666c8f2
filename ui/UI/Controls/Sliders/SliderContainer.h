#pragma once

#include <string>
#include <vector>

#include "LookAndFeel/SliderLookAndFeel.h"
#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/Sliders/CustomSlider.h"
#include "UI/Controls/UIContainer.h"

class PluginProcessor;

namespace ZeloraDSP
{
class Parameter;
}

// A parameter as a linear slider (vertical, or horizontal with
// setIsHorizontal), drawn by its own SliderLookAndFeel.
//
// attach() binds the slider to the host parameter with JUCE's slider
// attachment (both ways, gestures and undo transactions included) and finds
// the kernel's feedback cell and modulation flag of the parameter. A
// parameter with a cell gets update() on every editor tick, which hands the
// look-and-feel the modulated value only when it changed.
class SliderContainer : public UIContainer
{
public:
    // A slider whose parameter comes later through setParameter.
    explicit SliderContainer(std::string title);
    SliderContainer(ZeloraDSP::Parameter* parameter, std::string title, bool reversed = false,
                    std::vector<std::string> valueNames = {});
    ~SliderContainer() override;

    void resized() override;
    void setParameter(ZeloraDSP::ParameterBase* parameter) override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;

    // Narrows the slider by the title height less 6 pixels, centred.
    void setForceAdapt(bool adapt);
    // Horizontal or vertical; a centred horizontal slider fills from its
    // middle, with a thumb line and no text.
    void setIsHorizontal(bool horizontal, bool centered);
    // Shown instead of the value while not empty.
    void setValueText(juce::String text);

    CustomSlider* slider = nullptr; // owned; a ReverseSlider when built reversed
    SliderLookAndFeel lookAndFeel;
    bool forceAdapt = false;
    PluginProcessor* processor = nullptr; // the tree's; null until attach
    FeedbackBinding modulation;           // the parameter's cell and flag
    float lastModulatedValue = 0.0f;

private:
    void initSlider(CustomSlider* newSlider);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderContainer)
};
