#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The slider of the slider and knob controls. The right mouse button never
// moves it (the press reaches only the container, which opens the control
// editor), and every gesture starts by flushing the parameter tree's
// pending values, so that the undo transaction the slider's attachment then
// opens holds this gesture alone.
class CustomSlider : public juce::Slider
{
public:
    CustomSlider() = default;
    explicit CustomSlider(const juce::String& componentName) : juce::Slider(componentName) {}

    // Right-button presses and double clicks are dropped.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    // Runs before the attachment opens its transaction (drag start, double
    // click): copies what the tree still holds back into its state.
    void startedDragging() override;

    // The tree whose pending values a gesture flushes; set by the
    // container's attach. Not owned.
    juce::AudioProcessorValueTreeState* flushedTree = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomSlider)
};

// A slider whose values run the other way along the track and round the knob.
class ReverseSlider : public CustomSlider
{
public:
    using CustomSlider::CustomSlider;

    double proportionOfLengthToValue(double proportion) override;
    double valueToProportionOfLength(double value) override;
};
