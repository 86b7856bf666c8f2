#pragma once

#include <string>
#include <vector>

#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class ParameterUI;
}

// A column of round LEDs, one per float of a feedback cell. In direct mode
// each LED follows its float; in trigger mode a value above 0 is an event:
// the LED takes it as its brightness, consumes it (the float goes back to 0)
// and fades over the following ticks.
class LEDView : public UIView
{
public:
    LEDView();

    // n LEDs (at least 1), all dark.
    void setLEDCount(int n);
    // One editor tick; repaints once when any LED changed.
    void update();
    void paint(juce::Graphics& g) override;

    FeedbackBinding feedback; // the cell, found by the container's attach
    bool isTrigMode = false;
    std::vector<float> levels; // brightness per LED
    int ledCount = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LEDView)
};

// The container of an LED column, fed by a display-only parameter's cell.
// A section shows one in its title bar, in trigger mode.
class LEDContainer : public UIContainer
{
public:
    LEDContainer(ZeloraDSP::ParameterUI* parameter, std::string title);
    ~LEDContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void update() override;

    // n LEDs, kept within 1 .. the floats of the parameter's cell.
    void setLEDCount(int n);
    void setTrigMode(bool trigMode);

    LEDView* view = nullptr; // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LEDContainer)
};
