#pragma once

#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class Parameter;
class ParameterUI;
} // namespace ZeloraDSP

// The dashed diagonal from the bottom-left to the top-right corner that the
// compressor windows draw under their curve: dashes and gaps of one length,
// 5 line widths, outlined at the rectangle line width. Kept between paints
// while the size and the line width stay.
class DashedDiagonal
{
public:
    void paint(juce::Graphics& g, float width, float height, juce::Colour colour);

private:
    juce::Path path;
    float pathWidth = -1.0f, pathHeight = -1.0f, pathLineWidth = -1.0f;
};

// The static transfer curve of a compressor on a -60..0 dB grid (input along
// x, output along y): the 1:1 line up to the knee, a quadratic bend around
// the threshold, the slope above it, all lifted by the makeup gain; the peak
// level shades the area under the curve from the left edge.
//
// The five values come from the kernel's feedback cell of the container's
// display-only parameter (threshold dB, slope above the threshold as
// 1/ratio, knee dB, peak level dB, makeup dB), copied on the editor tick.
// A drag edits two host parameters at once, one along each diagonal.
class CompressorWindow : public UIView
{
public:
    CompressorWindow() = default;
    ~CompressorWindow() override = default;

    // Editor tick (through the container): copies the cells that changed (a
    // NaN counts as a change) and repaints when one did. Nothing without cells.
    void update();
    void paint(juce::Graphics& g) override;
    void paintCurve(juce::Graphics& g);
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    // The part of the width the peak band covers for a level in dB, on the
    // 60 dB grid; 0 for a level that is not a number.
    static float peakBandFraction(float peakLevel);

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager; null until attached
    // The five floats of the kernel's cell; null without a cell of five.
    const float* thresholdCell = nullptr;
    const float* slopeCell = nullptr;
    const float* kneeCell = nullptr;
    const float* peakCell = nullptr;
    const float* makeupCell = nullptr;
    // The tree's host parameters; null when the tree lacks one.
    juce::RangedAudioParameter* firstParameter = nullptr;
    juce::RangedAudioParameter* secondParameter = nullptr;
    float threshold = 0.0f;
    float slope = 0.0f;
    float knee = 0.0f;
    float peakLevel = 0.0f;
    float makeup = 0.0f;
    juce::Point<int> mouseDownPosition;
    float firstStartValue = 0.0f; // normalised, at the press
    float secondStartValue = 1.0f;

private:
    DashedDiagonal diagonal;
    juce::Path curvePath; // rebuilt at every paint; its storage is kept

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompressorWindow)
};

// A compressor curve below a title, fed by a display-only parameter of five
// floats and editing two host parameters by drags in the window. Greying
// leaves the window as it is. A right press anywhere hands the display-only
// parameter to the delegate (the base's right click).
class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer(ZeloraDSP::ParameterUI* feedback, ZeloraDSP::Parameter* first, ZeloraDSP::Parameter* second,
                            std::string title);
    ~CompressorViewContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    // Editor tick: repaints the whole container, then the window takes the
    // kernel's values.
    void update() override;

    // The area below the title and inside the margins, in whole pixels: where
    // the dynamics displays put their window.
    static juce::Rectangle<int> contentArea(const UIContainer& container);

    CompressorWindow* window = nullptr; // owned
    ZeloraDSP::Parameter* firstParameter = nullptr;
    ZeloraDSP::Parameter* secondParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompressorViewContainer)
};
