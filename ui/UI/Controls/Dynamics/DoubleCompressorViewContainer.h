#pragma once

#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/ThresholdDrag.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class Parameter;
class ParameterUI;
} // namespace ZeloraDSP

// The transfer curve of a compressor with two thresholds on the -60..0 dB
// grid: the below slope under the lower threshold, the 1:1 line between
// them and the above slope over the upper one, both bends 2 x knee wide
// (bends that overlap meet at their midpoint). The peak level shades the
// area under the curve from the left edge while the container's peak view
// state is on.
//
// The thresholds are host parameters (dB) that one vertical drag moves
// together; slopes, knee and the visibility of the lower part are handed in
// by the product through the container and taken on the next update().
class DoubleCompressorWindow : public ThresholdDrag::View
{
public:
    // `peakViewState`: the container's flag that shows the peak band.
    explicit DoubleCompressorWindow(bool* peakViewState);
    ~DoubleCompressorWindow() override = default;

    // Takes the thresholds, the peak cell and the pending values; repaints
    // when one of them changed.
    void update();
    void paint(juce::Graphics& g) override;
    void paintCurve(juce::Graphics& g);
    // The curve from the left to the right edge for the values taken, in
    // window pixels (open, not closed along the bottom).
    const juce::Path& buildCurvePath();
    void mouseDown(const juce::MouseEvent& event) override;

    // dB -> 0..1 on the grid, and back (limited to -dbRange..0).
    float normalizeDbValue(float dB) const;
    float ratioToDbValue(float n) const;

    const float* peakCell = nullptr; // the peak level in dB; null until a cell is given
    float pendingAboveSlope = 0.5f;
    float pendingBelowSlope = 2.0f;
    float upperThreshold = 0.0f;
    float aboveSlope = 0.5f;
    float lowerThreshold = 0.0f;
    float belowSlope = 2.0f;
    bool changed = false;
    bool* peakViewState = nullptr; // the container's
    float knee = 4.0f;
    float pendingKnee = 4.0f;
    bool belowVisible = true;
    bool pendingBelowVisible = true;
    float peakLevel = 0.0f;

private:
    DashedDiagonal diagonal;
    juce::Path curvePath; // rebuilt at every paint; its storage is kept

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleCompressorWindow)
};

// A two-threshold compressor curve below a title. The product hands ratios,
// knee, the lower part's visibility, the compressor's state and mute through
// the setters; the state off greys the control and hides the peak band, mute
// hides the band only. A right press hands the two thresholds, upper first.
class DoubleCompressorViewContainer : public UIContainer
{
public:
    DoubleCompressorViewContainer(ZeloraDSP::ParameterUI* peak, ZeloraDSP::Parameter* upperThreshold,
                                  ZeloraDSP::Parameter* lowerThreshold, std::string title);
    ~DoubleCompressorViewContainer() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    // The window's update only.
    void update() override;

    // Ratios of 0 or less (and ones that are not numbers) are ignored: the
    // curve keeps its slope.
    void setAboveRatio(float ratio);
    void setBelowRatio(float ratio);
    void setKneeValue(float knee);
    // The window reads this cell from now on (the container's own stays).
    void setPeakBuffer(float* cell);
    // Shown at once, without waiting for the next tick.
    void setBelowCompressorVisibility(bool visible);
    void setCompressorViewState(bool on);
    void setCompressorViewMute(bool mute);
    void computePeakViewState();
    void computeGreyState();

    float* peakCell = nullptr;                // the kernel's; null until attached
    DoubleCompressorWindow* window = nullptr; // owned
    bool compressorState = true;
    bool compressorMute = false;
    bool peakViewState = true;
    ZeloraDSP::Parameter* upperThresholdParameter = nullptr;
    ZeloraDSP::Parameter* lowerThresholdParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleCompressorViewContainer)
};
