#pragma once

#include <atomic>
#include <string>

#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// One step of a step sequencer: a vertical bar whose filled height is its
// host parameter's normalised value. A click toggles the step between its
// minimum and its maximum; a vertical drag of more than 0.5 % of its height
// sets it to the pointer's height instead. One undo transaction per press.
// The owner makes it blink (a white flash fading over ten editor ticks).
//
// The step reads the host parameter when it paints; its tree listener
// (any thread) only marks a repaint, which update() carries out.
class StepSequencerStep : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    StepSequencerStep(ZeloraDSP::Parameter* parameter, std::string title);
    ~StepSequencerStep() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Editor tick: a repaint marked by the listener, and the running blink.
    void update() override;
    // Any thread: marks a repaint.
    void parameterChanged(const juce::String& id, float value) override;

    // Starts a blink; one running goes on undisturbed.
    void blinkStep() { isBlinking = true; }
    void setColor(juce::Colour colour);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // null until attached
    juce::RangedAudioParameter* hostParameter = nullptr;          // the tree's; null until attached
    juce::Colour colour = Zelora::blue;                           // the bar's
    bool isDragging = false;                                      // this gesture moved beyond the threshold
    bool wasOn = true;                                            // the step stood above its minimum at the press
    bool isBlinking = false;
    int blinkFrame = 0;        // ticks since the blink started
    float blinkAlpha = 0.0f;   // of the white overlay
    float blinkLength = 10.0f; // in editor ticks
    std::atomic<bool> needsRepaint{false};

private:
    // Writes the value at normalised position `normalised` (limited to the range).
    void writeNormalised(float normalised);

    ListenerBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StepSequencerStep)
};
