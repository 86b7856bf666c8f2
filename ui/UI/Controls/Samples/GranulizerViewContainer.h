#pragma once

#include <string>

#include "UI/Controls/Samples/GrainsComponent.h"
#include "UI/Controls/Samples/GranulizerViewBackground.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class ParameterUI;
}

// The granulizer display: a granular engine's grains flying over a floor
// grid in perspective, animated at 30 frames per second. Bound to nothing:
// the product hands its grains in with setGrains; the editor never ticks it.
class GranulizerViewContainer : public UIContainer
{
public:
    GranulizerViewContainer(ZeloraDSP::ParameterUI* parameter, std::string title);
    ~GranulizerViewContainer() override;

    // `count` grains of ten floats each (see GrainsComponent::setGrains).
    void setGrains(int count, float** grains);

    // The title only: no connectors.
    void paint(juce::Graphics&) override {}
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState&) override {}

    GranulizerViewBackground* background = nullptr; // owned
    GrainsComponent* grainsView = nullptr;          // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GranulizerViewContainer)
};
