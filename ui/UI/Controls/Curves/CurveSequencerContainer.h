#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Curves/CurveSequencerGrid.h"
#include "UI/Controls/Curves/CurveSequencerStep.h"
#include "UI/Controls/UIContainer.h"

// The motion sequencer's editor: sixteen steps side by side under one grid
// that takes the mouse. Bound to the step values and, with a list of 32
// parameters, to the step curve modes after them (footers under the curves).
//
// Only the first `sequencerLength` steps are shown; all sixteen stay bound.
// Steps are coloured in runs that follow the musical resolution. The
// playhead comes from two kernel floats the owner points `playheadCell` at:
// the position in steps, then the output value.
//
// Each shown step's ramp (modes 1 and 4) leads into the start level of the
// step after it, the last shown step into step 0: the container keeps each
// step's `nextValue` as values and modes change.
class CurveSequencerContainer : public UIContainer, public CurveSequencerStepDelegate
{
public:
    // `parameter` and `linked` make the list: 16 values, or 16 values then
    // 16 curve modes.
    CurveSequencerContainer(ZeloraDSP::Parameter* parameter, std::vector<ZeloraDSP::Parameter*> linked,
                            std::string title);
    ~CurveSequencerContainer() override;

    // A right press names the parameter under the pointer, unconverted.
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    // Moves the playhead (when not grey), then refreshes every step.
    void update() override;
    void onValueSet(int index, float value) override;

    // 1 .. 16 steps shown.
    void setSequencerLength(int length);
    // Steps per beat: the colour groups and the blink length follow it.
    void setResolution(float stepsPerBeat);
    void setAmount(float amount);
    // 0 .. 1: the random-range bar of every step.
    void setRandomness(float randomness);
    void setSnap(bool snap);
    void setLines(std::vector<CurveSequencerGrid::Line> lines);
    // Turns the plain values read at attach into positions of min .. max.
    void setStepsRange(float min, float max);
    // The grid's reference (line scaling, reset) and the steps' fill level.
    void setReferecenceValues(float gridReference, float fillReference);
    // A white flash on a step, fading over one beat.
    void blinkStep(int index);
    // Every step to the grid's reference, in the undo transaction already open.
    void reset();

    const float* playheadCell = nullptr; // two kernel floats: position in steps, output value
    float valueAreaRatio = 0.88f;
    int sequencerLength = 16;
    float resolution = 1.0f;
    float randomness = 1.0f;
    CurveSequencerGrid* grid = nullptr; // owned
    CurveSequencerStep* lastPlayheadStep = nullptr;

private:
    void updateColors();
    void updatePlayhead();
    // The ramp of the shown step before `index` leads into step `index`'s start.
    void chainInto(int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerContainer)
};
