#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/UIView.h"

// Draws the transfer curve that a curve-shape value k bends, and bends it
// with diagonal drags: down-right raises k, up-left lowers it, and a drag of
// half the view's diagonal moves it by 1.0. A double click restores k's
// default. The unipolar curve maps 0..1 onto 0..1, the bipolar one -1..1
// onto -1..1; k = 0 is the diagonal and k must stay strictly inside -1..1.
//
// The view reads k from the host parameter when it paints. It can also show
// the modulated curve (from the kernel's cell of the curve parameter) and
// dots on the curve at the output values a display-only parameter publishes.
class SimpleCurveView : public UIView
{
public:
    SimpleCurveView() = default;
    ~SimpleCurveView() override = default;

    // (x - xk) / (1 + k - 2k|x|): the curve's output for input x.
    static float sigmoid(float x, float k);
    // (k + 1) y / (2k|y| + 1 - k): the input whose output is y.
    static float invertSigmoid(float y, float k);

    // Any thread: marks a repaint (the value itself is read at paint time).
    void setValue(float value);
    // Any thread: the bipolar curve, or the unipolar one.
    void setUseNegativeCurve(bool negative);
    // Dots shown: at most 16 and at most the floats of the dots cell.
    void setFeedbackValuesCount(std::size_t count);
    // Editor tick: takes new cell values, repaints on a change.
    void update();
    // One curve in `area`, in the main colour at `alpha` (0.1 when grey).
    void paintCurve(juce::Graphics& g, juce::Rectangle<float> area, float k, float alpha, bool isMain);
    // k now: the host parameter's plain value (0 while unbound).
    float currentValue() const;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager
    juce::RangedAudioParameter* hostParameter = nullptr;          // the curve's; the tree's
    float defaultValue = 0.0f;                                    // plain
    FeedbackBinding modulationCell;                               // the curve parameter's modulated value, 0..1
    FeedbackBinding dotsCell;                                     // one float per dot
    std::size_t feedbackValuesCount = 1;
    std::atomic<bool> needsRepaint{true};
    std::atomic<bool> useNegativeCurve{false};
    float lastModulationCell = 0.0f;
    float modulatedValue = 0.0f; // plain k of the modulated curve
    std::array<float, 16> feedbackValues{};
    juce::Point<int> mouseDownPosition;
    float mouseDownValue = 0.0f;
    bool isHovered = false;

private:
    juce::Path curvePath; // reused from paint to paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleCurveView)
};
