#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The granulizer's floor: a grid seen in perspective, 17 lines along the
// depth and 7 across, below the eye. Rebuilt for a new size on the next
// paint.
class GranulizerViewBackground : public juce::Component
{
public:
    GranulizerViewBackground() = default;
    ~GranulizerViewBackground() override = default;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Path gridPath; // empty until painted at the current size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GranulizerViewBackground)
};
