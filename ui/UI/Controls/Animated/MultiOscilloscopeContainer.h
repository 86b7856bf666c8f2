#pragma once

#include <string>

#include "UI/Controls/Animated/MultiCurvesComponent.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class ParameterUI;
}

// The multi-oscilloscope: the animated curves of a multi-tap delay inside
// the margins, with no title shown. Bound to nothing: the product sets the
// delay time here and the curves' values through getCurvesView().
class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer(ZeloraDSP::ParameterUI* parameter, std::string title);
    ~MultiOscilloscopeContainer() override;

    // A new delay time repaints on the next editor tick.
    void setDelayTime(float delayTime);
    // Where a product reaches the curves' setters.
    MultiCurvesComponent& getCurvesView() { return *curvesView; }

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState&) override {}
    void update() override;

    MultiCurvesComponent* curvesView = nullptr; // owned
    bool needsRepaint = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultiOscilloscopeContainer)
};
