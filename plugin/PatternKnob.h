#pragma once

#include <atomic>
#include <vector>

#include "UI/Controls/UIView.h"

// The picture behind the pattern knob: the rhythm pattern in use as a ring
// of pie segments, one per step clockwise from nine o'clock, hits in the
// main colour, rests faded, the step just played lightened (and enlarged
// when it is a hit), with a dark disc in the middle. A pattern of fewer
// than two steps ("Off") shows nothing.
//
// The view watches two cells of the arpeggiator stage, which the audio
// thread writes; its container copies them into `pattern` and `step` on the
// editor timer and repaints the view only when one changed. The view never
// takes the mouse: presses go to the knob in front of it.
class PatternKnob : public UIView
{
public:
    using Pattern = std::vector<bool>; // one flag per step, true for a hit

    PatternKnob() = default;

    void paint(juce::Graphics& g) override;

    const std::atomic<const Pattern*>* watchedPattern = nullptr; // the stage's pattern in use; not owned
    const Pattern* pattern = nullptr;                            // the pattern shown
    const std::atomic<int>* watchedStep = nullptr;               // the stage's played step; not owned
    int step = -1;             // 1 + index of the step just played; 0 or less for none
    bool needsRepaint = false; // repaint on the next refresh

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PatternKnob)
};
