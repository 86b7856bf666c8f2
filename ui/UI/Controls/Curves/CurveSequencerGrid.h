#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/Curves/CurveSequencerStep.h"

// The layer over the sequencer's steps: horizontal reference lines with
// their labels, step separators and outline; it takes the mouse and turns
// presses and drags into value and curve-mode edits of the steps.
//
// A press in the value area sets the value of the step under it, and a drag
// sets the value of every step it passes (snapped to the nearest line when
// snap is on). A press in the footer band, released over the same step,
// advances that step's mode; dragged to other steps, it copies the pressed
// step's mode to each step it passes. Each press is one undo transaction.
class CurveSequencerGrid : public juce::Component
{
public:
    // A reference line, at a step value (0 bottom, 1 top of the value area).
    struct Line
    {
        float value = 0.0f;
        juce::String label;      // may be empty
        bool labelBelow = false; // label under the line instead of above
        float alpha = 0.4f;      // opacity factor
    };

    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Store and repaint.
    void setLength(int newLength);
    void setAmount(float newAmount);
    // New lines: one label per line (labels are kept and reused).
    void setLines(std::vector<Line> newLines);
    // Places the labels at their lines; call after a change of the reference.
    void placeLabels();

    // The visible step under x, 0 .. length - 1.
    int getTouchIndex(juce::Point<int> position) const;
    // Whether the point lies below the value area.
    bool isTouchingFooter(juce::Point<int> position) const;
    // The parameter under the event: the step's curve parameter in the
    // footer band (null without one), else its value parameter.
    ZeloraDSP::Parameter* getParameterForTouchEvent(const juce::MouseEvent& event);

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager
    float valueAreaRatio = 0.88f;
    bool snap = false;
    std::vector<CurveSequencerStep*> steps; // not owned
    float referenceValue = 1.0f;            // lines scale around it; reset writes it
    bool isGrey = false;
    int length = 16;     // steps shown
    float amount = 1.0f; // vertical scale of the lines around the reference
    juce::Point<int> touchDownPosition;
    bool pressInFooter = false;
    int touchIndex = -1;
    std::vector<Line> lines;
    bool allLinesSameAlpha = false;
    std::vector<juce::Label*> labels; // owned, one per line
    juce::Font labelFont;

private:
    float valueAreaHeight() const { return valueAreaRatio * (float)getHeight(); }
    // Where line `line` stands in value units, scaled around the reference.
    float scaledLineValue(const Line& line) const;
    void addLabel();

    juce::Path linePath; // reused from paint to paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerGrid)
};
