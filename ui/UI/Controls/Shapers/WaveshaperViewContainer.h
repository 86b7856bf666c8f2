#pragma once

#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LookAndFeel/Palette.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class Parameter;
}

// The transfer curve of a waveshaper (output against input) for one of
// twelve algorithms, with an optional ripple, over a grid of the -1..+1
// square zoomed out 1.6 times, and, when bound, a horizontal offset line.
// The algorithm and the display values come from the product through the
// container. With two bound host parameters a drag edits both: up and down
// the vertical one (the +1 line above the centre is 100), left and right
// the horizontal one (the width of the square is 1).
class WaveshaperWindow : public UIView
{
public:
    enum Algorithm : int
    {
        HardClip = 0,
        SoftClip,
        HyperbolicTangent,
        Exponential,
        SinoidFold,
        PolynomialOrder2,
        PolynomialOrder3,
        PolynomialOrder4,
        PolynomialOrder5,
        Sigmoid,
        Power,
        Asym1
    };

    WaveshaperWindow() = default;
    ~WaveshaperWindow() override = default;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    // The curve of the current algorithm for the current size, in window
    // pixels; empty for an algorithm outside the table. Every point is
    // finite: outputs that are not numbers draw as 0, and outputs far beyond
    // the view are held at +-100.
    const juce::Path& buildCurvePath();
    // The window position of the input/output pair (x, y).
    juce::Point<float> toScreen(float x, float y) const;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager; null until attached
    bool greyCurve = false;
    juce::Colour curveColour = Zelora::blue;
    ZeloraDSP::Parameter* verticalDspParameter = nullptr; // of the three-parameter container only
    ZeloraDSP::Parameter* horizontalDspParameter = nullptr;
    juce::RangedAudioParameter* verticalParameter = nullptr; // the tree's; bound when both exist
    juce::RangedAudioParameter* horizontalParameter = nullptr;
    Algorithm algorithm = HardClip;
    float offset = 0.0f; // height of the offset line, in output units
    float shapeAmount = 1.0f;
    float rippleAmount = 0.0f;
    float rippleRate = 0.0f;
    const float zoom = 1.6f;
    float centreX = 0.0f, centreY = 0.0f;
    float minusOneX = 0.0f, plusOneX = 0.0f, minusOneY = 0.0f, plusOneY = 0.0f;
    juce::Path gridPath, offsetPath, curvePath;
    juce::Point<int> mouseDownPosition;
    float verticalStartValue = 0.0f; // plain values, at the press
    float horizontalStartValue = 0.0f;

private:
    void computeGeometry();
    // f(x) for the sample at loop index i (x = i x zoom / 100), ripple
    // included where the algorithm takes it.
    float shape(int i, float x) const;
    float ripple(float y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveshaperWindow)
};

// A waveshaper curve in a window that covers the title area. Built with one
// parameter it only shows; with three it also edits the second (vertical)
// and third (horizontal) by drags. The editor never ticks it: the product's
// setAlgorithm and setValues repaint it. A right press hands the bound
// parameter (the base's right click).
class WaveshaperViewContainer : public UIContainer
{
public:
    WaveshaperViewContainer(ZeloraDSP::Parameter* parameter, std::string title);
    WaveshaperViewContainer(ZeloraDSP::Parameter* parameter, ZeloraDSP::Parameter* vertical,
                            ZeloraDSP::Parameter* horizontal, std::string title);
    ~WaveshaperViewContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;

    // Repaints when the algorithm changes.
    void setAlgorithm(WaveshaperWindow::Algorithm algorithm);
    // Stores the values that changed and then repaints.
    void setValues(float offset, float rippleAmount, float rippleRate, float shapeAmount);

    WaveshaperWindow* window = nullptr; // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveshaperViewContainer)
};
