#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LookAndFeel/Palette.h"
#include "UI/Controls/Dynamics/ThresholdDrag.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class Parameter;
}

// One band of the multiband compressor display: a level column on the
// -60..0 dB grid with a lower and an upper threshold (horizontal lines over
// shaded zones), optional ratio lines fanning out beyond each threshold, and
// a level bar with a marker.
//
// The thresholds and ratios are read from the host parameters at paint
// time. A press takes the threshold whose region it lands in (above the
// upper one or within 3 dB of it, below the lower one or within 3 dB of it,
// the upper one first) or, between them, both; a drag moves what it took,
// one view height for 60 dB, and never leaves the lower above the upper.
// The switches that the product sets live in the band container; the view
// reads them through pointers.
class MultibandCompressorBandView : public ThresholdDrag::View
{
public:
    // Where a press or the pointer lands.
    enum class Region
    {
        upper,
        lower,
        middle
    };

    // The band container's switches; `thresholdVisibility` points at two
    // bools, the upper threshold's first.
    MultibandCompressorBandView(bool* bandPeakIsGrey, bool* thresholdsAreGrey, bool* thresholdsDisplay,
                                bool* thresholdVisibility, bool* showRatioLines);
    ~MultibandCompressorBandView() override = default;

    // Zone colours from the main colour: the upper zone darker by 0.4; the
    // lower one brighter by 0.4 (plain style) or darker too.
    void computeFillColours(bool sameColours);
    // dB -> 0..1 on the grid (a value that is not a number is 0), and back.
    float normalizeDbValue(float dB) const;
    float ratioToDbValue(float n) const;
    Region regionAt(float y) const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    float markerLevel = 0.0f; // dB
    float barLevel = 0.0f;    // dB
    // The tree's; null until attached, and only for the ratio style.
    juce::RangedAudioParameter* lowerRatioParameter = nullptr;
    juce::RangedAudioParameter* upperRatioParameter = nullptr;
    float fillAlpha = 0.4f;
    float greyFillAlpha = 0.1f;
    juce::Colour barColour = Zelora::green;
    juce::Colour greyBarColour = Zelora::white.darker(0.4f);
    juce::Colour upperFillColour;
    juce::Colour lowerFillColour;
    bool* bandPeakIsGrey = nullptr;
    bool* thresholdsDisplay = nullptr;
    bool* thresholdVisibility = nullptr;
    bool* thresholdsAreGrey = nullptr;
    bool* showRatioLines = nullptr;
    float ratioLineCount = 8.0f;
    bool upperHovered = false;
    bool lowerHovered = false;

private:
    void setHover(bool upper, bool lower);
    // A horizontal line across the view, centred on y.
    void horizontalLine(juce::Graphics& g, float y, float width) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultibandCompressorBandView)
};

// One band column below its title, bound to two thresholds (dB) or, with a
// list of four, also to two ratios. It listens to them: a change from any
// thread only marks the view for repainting. The multiband container feeds
// its two level cells (marker, bar), drives its update and sets its state;
// computeBandData applies that state. A right press hands the two
// thresholds, lower first.
class MultibandCompressorBandContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum UIStyle : int
    {
        kPlain = 0,
        kRatioLines = 1
    };

    // Lower threshold, upper threshold and, optionally, lower and upper ratio.
    MultibandCompressorBandContainer(std::vector<ZeloraDSP::Parameter*> parameters, std::string title);
    ~MultibandCompressorBandContainer() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // The zone colours follow only at the next setUIStyle.
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    // New levels from the cells, then a marked repaint.
    void update() override;
    // Any thread: marks the view for repainting.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // Whether this band hands a right press on it to the delegate.
    bool handlesRightClick() const;
    void computeBandData();
    void computeBandPeakIsGrey();
    void computeThresholdsDisplay();
    void computeThresholdsAreGrey();
    // Style 1 (ratio lines) needs the ratio parameters: refused for a band
    // built with two parameters. Values other than 0 and 1 are only stored.
    void setUIStyle(UIStyle style);
    bool getMutedValue() const;

    UIStyle uiStyle = kPlain;
    const float* levelCells = nullptr; // marker level, bar level (dB); the kernel's
    bool compressorState = true;
    bool mute = false;
    bool muteBySolo = false; // another band is soloed
    bool solo = false;
    bool bandPeakIsGrey = false;
    bool thresholdsDisplay = true;
    bool thresholdVisibility[2] = {true, true}; // upper, lower
    bool thresholdsAreGrey = false;
    bool showRatioLines = false;
    MultibandCompressorBandView* view = nullptr; // owned
    ZeloraDSP::Parameter* lowerThresholdParameter = nullptr;
    ZeloraDSP::Parameter* upperThresholdParameter = nullptr;
    ZeloraDSP::Parameter* lowerRatioParameter = nullptr;
    ZeloraDSP::Parameter* upperRatioParameter = nullptr;
    std::atomic<bool> needsRepaint{false};

private:
    ListenerBinding lowerThresholdBinding;
    ListenerBinding upperThresholdBinding;
    ListenerBinding lowerRatioBinding;
    ListenerBinding upperRatioBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultibandCompressorBandContainer)
};
