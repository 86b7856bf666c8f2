#pragma once

#include "UI/Controls/UIView.h"

// Told when a marker of the sample strip is dragged.
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;
    // `value`: the marker's new position, a fraction 0..1 of the strip.
    virtual void onValueChanged(int cursorIndex, float value) = 0;
};

// A draggable marker of the sample strip: a bracket in its colour (white
// while dragged), open towards its body, filled with a gradient that fades
// away from its position edge. Type 0 lies to the right of its position,
// type 1 to the left.
//
// A left drag reports the mouse position over the parent, clamped to 0..1;
// the marker does not move itself: its parent lays it out again.
class SampleCursor : public UIView
{
public:
    SampleCursor(int type, int cursorIndex);
    ~SampleCursor() override = default;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    int type = 0;        // 0: body right of the position; 1: left of it
    float value = 0.0f;  // position, fraction of the parent's width
    int cursorIndex = 0; // handed to the delegate
    bool isDragging = false;
    SampleCursorDelegate* delegate = nullptr; // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleCursor)
};
