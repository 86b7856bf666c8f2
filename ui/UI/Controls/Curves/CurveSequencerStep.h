#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LookAndFeel/Palette.h"
#include "UI/Controls/Curves/CurveSequencerStepFooter.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/XYControlView.h"

namespace ZeloraDSP
{
class Parameter;
}

// Told by a step, on the message thread, that its value or mode changed.
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;
    virtual void onValueSet(int index, float value) = 0;
};

// One step of the curve sequencer editor: its curve over a filled area, the
// random-range bar, the playhead, and the footer with its curve mode.
//
// The step listens to its value parameter and, when it has one, its curve
// parameter. The listener may run on any thread: it stores the value or mode
// and marks a refresh; update() (editor timer) repaints and tells the
// delegate. The grid above the steps takes the mouse and edits through
// setValue and setCurve.
class CurveSequencerStep : public juce::Component, public juce::AudioProcessorValueTreeState::Listener
{
public:
    CurveSequencerStep(int index, ZeloraDSP::Parameter* valueParameter, ZeloraDSP::Parameter* curveParameter);
    ~CurveSequencerStep() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Any thread: stores the value (as a 0..1 position in the step's range)
    // or the mode, and marks a refresh.
    void parameterChanged(const juce::String& id, float value) override;

    // Looks up both host parameters, listens to them and reads their values.
    void attach(juce::AudioProcessorValueTreeState& tree);
    // Writes a 0..1 position of the step's range into the value parameter.
    void setValue(float position);
    void setCurve(CurveSequencerStepFooter::CurveMode mode);
    void setRange(float range);
    void setColor(juce::Colour colour);
    void setIsGrey(bool grey);
    // Starts a white flash that fades out over `ticks` editor ticks.
    void blinkStep(float ticks);
    // Editor tick: a pending refresh repaints and tells the delegate;
    // otherwise a blink advances.
    void update();

    // The level the curve starts the step at: 1 in ramp-down mode, else the value.
    float startLevel() const;

    float valueAreaRatio = 0.88f; // the curve's share of the height; the footer has the rest
    CurveSequencerStepDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    XYControlView::ParameterSettings* valueSettings = nullptr; // owned; null without value parameter
    XYControlView::ParameterSettings* curveSettings = nullptr; // owned; null without curve parameter
    juce::RangedAudioParameter* valueHostParameter = nullptr;  // the tree's
    juce::RangedAudioParameter* curveHostParameter = nullptr;
    CurveSequencerStepFooter* footer = nullptr; // owned
    float referenceValue = 0.0f;                // the area is filled down (or up) to it
    std::atomic<float> value{0.5f};             // 0..1
    float randomRange = 0.0f;                   // random bar height, share of the value area
    float nextValue = 0.5f;                     // the following step's start level
    std::atomic<float> rangeMin{0.0f};          // the plain values `value` 0 and 1 stand for
    std::atomic<float> rangeMax{1.0f};
    std::atomic<int> curveMode{CurveSequencerStepFooter::kHold};
    ZeloraDSP::Parameter* valueParameter = nullptr; // not owned
    ZeloraDSP::Parameter* curveParameter = nullptr; // not owned; may be null
    float playheadPosition = -1.0f;                 // 0..1 inside the step; negative when elsewhere
    float playheadValue = -1.0f;                    // the output at the playhead, 0..1
    std::atomic<bool> needsRefresh{false};
    int index = 0;
    bool isGrey = false;
    juce::Colour color = Zelora::blue;
    bool isBlinking = false;
    juce::Rectangle<float> valueArea;
    int blinkCounter = 0;
    float blinkAlpha = 0.0f;
    float blinkDuration = 1.0f;

private:
    ListenerBinding valueBinding;
    ListenerBinding curveBinding;
    juce::Path curve; // reused from paint to paint
    juce::Path area;
    juce::Path bar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerStep)
};
