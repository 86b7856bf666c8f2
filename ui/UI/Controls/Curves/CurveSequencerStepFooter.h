#pragma once

#include <atomic>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/Palette.h"

// The band under a sequencer step's curve: the step's colour with a
// pictogram of its curve mode. The grid above it takes the mouse.
class CurveSequencerStepFooter : public juce::Component
{
public:
    // How the sequencer's output moves through a step; host curve parameters
    // hold these numbers.
    enum CurveMode
    {
        kHold = 0,     // stays at the step's value
        kRamp = 1,     // ramps from the value to the next step's start
        kRampUp = 2,   // ramps from the value up to 1
        kRampDown = 3, // ramps from 1 down to the value
        kSCurve = 4,   // S-curve from the value to the next step's start
    };

    CurveSequencerStepFooter() = default;
    ~CurveSequencerStepFooter() override = default;

    void paint(juce::Graphics& g) override;
    void resized() override {}

    // Store and repaint.
    void setColor(juce::Colour colour);
    void setIsGrey(bool grey);

    // Written by the step's listener, which may run on any thread.
    std::atomic<int> curveMode{kHold};
    juce::Colour color = Zelora::blue;
    bool isGrey = false;

private:
    juce::Path pictogram; // reused from paint to paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerStepFooter)
};
