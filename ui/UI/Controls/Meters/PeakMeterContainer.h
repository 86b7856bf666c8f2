#pragma once

#include <string>

#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class ParameterUI;
}

// One or two level bars (mono, or stereo from two consecutive floats of the
// feedback cell) over a faint background. A level grows down from the top
// edge, up from the bottom (`isUp`), up or down from the middle
// (`isSymmetric`, levels -1..1), or right from the left edge
// (`isHorizontal`). A decibel cell maps -60..0 dB onto the bar.
// While waiting, the background pulses white.
class PeakMeterView : public UIView
{
public:
    PeakMeterView() = default;

    // One editor tick: repaints on a new level, and on every tick while waiting.
    void update();
    // Starts or stops the pulse, from its first phase.
    void setIsWaiting(bool waiting);
    void paint(juce::Graphics& g) override;
    // Bar `index` of `count`.
    void updatePeak(juce::Graphics& g, int index, int count);

    bool isStereo = false;
    bool forceAdapt = true; // vertical bars share 60 % of the width
    bool isSymmetric = false;
    bool isDecibel = true;
    bool isUp = false;
    bool isHorizontal = false;
    FeedbackBinding levelCells; // the cell, found by the container's attach
    float lastLevels[2] = {-1.0f, -1.0f};
    bool lastIsStereo = false;
    bool isWaiting = false;
    int waitingTicks = 0;

private:
    // Two bars only when the cell holds two floats.
    int barCount() const { return isStereo && levelCells.size >= 2 ? 2 : 1; }
    // The bar's level from the cell's value.
    float levelOf(float value) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PeakMeterView)
};

// The container of a level meter, fed by a display-only parameter's cell.
// Greying it leaves the bars in their colour.
class PeakMeterContainer : public UIContainer
{
public:
    PeakMeterContainer(ZeloraDSP::ParameterUI* parameter, std::string title);
    ~PeakMeterContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Stored for the next repaint.
    void setMainColor(juce::Colour colour) override;
    void update() override;

    void setIsWaiting(bool waiting);
    // The flags are read by the next repaint (stereo by the next tick).
    void setIsStereo(bool stereo);
    void setForceAdapt(bool forceAdapt);
    void setIsSymmetric(bool symmetric);
    void setIsDecibel(bool decibel);
    void setIsUp(bool up);
    void setIsHorizontal(bool horizontal);

    PeakMeterView* view = nullptr; // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PeakMeterContainer)
};
