#pragma once

#include "UI/Controls/Sliders/KnobContainer.h"

class PatternKnob;

// The knob of the rhythm pattern, titled "PATTERN", with a picture of the
// pattern in use (and the step just played) behind its slider. Built unbound
// by the design's settings; the editor binds it like any knob and points
// the picture at the arpeggiator stage. Refreshed on every editor tick.
class PatternKnobContainer : public KnobContainer
{
public:
    PatternKnobContainer();
    ~PatternKnobContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // The knob and the picture take the colour.
    void setMainColor(juce::Colour colour) override;
    // The knob's own refresh, then the picture's: it repaints only when the
    // watched pattern or step changed.
    void update() override;

    PatternKnob* patternKnob = nullptr; // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PatternKnobContainer)
};
