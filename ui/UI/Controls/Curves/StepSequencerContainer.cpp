/*
 * Lays out a row of owned StepSequencerStep children, one per parameter, with the first parameter
 * as step 0. attach binds each step and copies the delegate to it, and update ticks each step.
 * resized shows only the first sequencerLength steps, at equal widths, and updateColors tints them
 * in alternating groups whose size groupSize derives from the resolution.
 */
#include "UI/Controls/Curves/StepSequencerContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"

namespace
{
// Steps per colour group for a resolution: the whole part of the first of
// r, 4 r and 16 r that reaches 1, else 16 (also for what is no number).
int groupSize(float resolution)
{
    // Examples: 0.5 gives 0, then 2, so groups of 2; 0.05 gives 0, 0 and 0, so 16. NaN and
    // negative values fail every test and also give 16.
    for (float scale : {1.0f, 4.0f, 16.0f})
    {
        const float g = std::floor(resolution * scale);
        if (g >= 1.0f && g < 65536.0f)
            return (int)g;
        // Capped so the int cast stays in range.
        if (g >= 65536.0f)
            return 65536;
    }
    return 16;
}
} // namespace

StepSequencerContainer::StepSequencerContainer(ZeloraDSP::Parameter* first, std::vector<ZeloraDSP::Parameter*> further,
                                               std::string newTitle)
    : UIContainer(first, std::move(newTitle))
{
    needsUpdate = true;
    setInterceptsMouseClicks(false, true);
    // Step 0 is the first parameter; a null parameter still makes a step, with an empty title.
    further.insert(further.begin(), first);
    steps.reserve(further.size());
    for (auto* p : further)
    {
        auto* step = new StepSequencerStep(p, p != nullptr ? p->name : std::string());
        step->setDisplayTitle(false);
        addAndMakeVisible(step);
        steps.push_back(step);
    }
}

StepSequencerContainer::~StepSequencerContainer()
{
    for (auto* step : steps)
        delete step;
    steps.clear();
}

void StepSequencerContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    for (auto* step : steps)
    {
        step->attach(tree);
        step->delegate = delegate;
    }
}

void StepSequencerContainer::update()
{
    UIContainer::update();
    for (auto* step : steps)
        step->update();
}

void StepSequencerContainer::setSequencerLength(int length)
{
    // A negative length stays negative, and resized then hides every step.
    sequencerLength = std::min(length, (int)steps.size());
    resized();
}

void StepSequencerContainer::setResolution(float newResolution)
{
    resolution = newResolution;
    updateColors();
}

void StepSequencerContainer::updateColors()
{
    const int g = groupSize(resolution);
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // With g = 4, steps 0 to 3 are white, steps 4 to 7 are in the main colour, and so on.
        const bool white = ((int)i / g) % 2 == 0;
        steps[i]->setColor(white ? juce::Colours::white : mainColor);
    }
}

void StepSequencerContainer::blinkStep(int index)
{
    if (index >= 0 && (size_t)index < steps.size())
        steps[(size_t)index]->blinkStep();
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();
    for (auto* step : steps)
        step->setVisible(false);
    const int n = sequencerLength;
    if (n < 1)
        return;
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // Width 200 with margins 10 and 10 over 4 steps: w = 45, so the steps sit at x = 10, 55, 100
    // and 145, each cut to whole pixels.
    const float w = (W - (L + R)) / (float)n;
    for (int i = 0; i < n && (size_t)i < steps.size(); ++i)
    {
        steps[(size_t)i]->setBounds((int)((float)i * w + L), (int)(titleHeight + T), (int)w,
                                    (int)(H - titleHeight - (T + B)));
        steps[(size_t)i]->setVisible(true);
    }
}
