#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Curves/StepSequencerStep.h"
#include "UI/Controls/UIContainer.h"

// A row of steps below a title, one StepSequencerStep per parameter. The
// owner sets how many are shown (from the first), groups them in
// alternating colours by a resolution, and makes the one being played
// blink. A right click on a step opens the control editor for that step's
// parameter; the row itself has none.
class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer(ZeloraDSP::Parameter* first, std::vector<ZeloraDSP::Parameter*> further, std::string title);
    ~StepSequencerContainer() override;

    // Attaches every step and hands it the container's delegate (set it first).
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Editor tick: repaints the row, then ticks every step.
    void update() override;

    // The number of steps shown, at most the number of steps.
    void setSequencerLength(int length);
    // Colour groups: white and the main colour alternate every g steps,
    // g = the whole part of the resolution, else of 4 x it, else of 16 x it,
    // else 16.
    void setResolution(float newResolution);
    void updateColors();
    // The step at `index` blinks; an index outside the steps is ignored.
    void blinkStep(int index);

    void mouseDown(const juce::MouseEvent&) override {}
    void resized() override;

    std::vector<StepSequencerStep*> steps; // owned
    int sequencerLength = 16;
    float resolution = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StepSequencerContainer)
};
