/*
 * Draws one multiband-compressor band and lets a press drag its thresholds. The band view reads
 * the threshold and ratio host parameters when it paints, and it reads the container's switches
 * through pointers. When attached, the container binds listeners to those parameters.
 * parameterChanged only sets an atomic flag. The container's update() reads the marker and bar
 * levels from two kernel cells, then repaints if they changed or the flag was set. A press selects
 * the threshold region under the pointer and hands the chosen parameters to the ThresholdDrag
 * base. setUIStyle switches the fill alphas, the zone colours and the ratio lines.
 */
#include "UI/Controls/Dynamics/MultibandCompressorBandContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Dynamics/CompressorViewContainer.h"

namespace
{
// Thresholds closer than 6 dB overlap in these regions; regionAt resolves that overlap in favour
// of the upper threshold.
constexpr float kRegionWidth = 3.0f; // dB either side of a threshold that still takes it alone

float plainValue(const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1(p.getValue());
}

ZeloraDSP::Parameter* entry(const std::vector<ZeloraDSP::Parameter*>& list, size_t i)
{
    // Missing entries give null, so a list shorter than two leaves a threshold unbound.
    return i < list.size() ? list[i] : nullptr;
}
} // namespace

MultibandCompressorBandView::MultibandCompressorBandView(bool* peakIsGrey, bool* areGrey, bool* display,
                                                         bool* visibility, bool* ratioLines)
    : bandPeakIsGrey(peakIsGrey),
      thresholdsDisplay(display),
      thresholdVisibility(visibility),
      thresholdsAreGrey(areGrey),
      showRatioLines(ratioLines)
{
    // The colours come from mainColor as it is at construction; later colour changes reach the
    // zones only through computeFillColours.
    computeFillColours(false);
}

void MultibandCompressorBandView::computeFillColours(bool sameColours)
{
    upperFillColour = mainColor.darker(0.4f);
    lowerFillColour = sameColours ? mainColor.darker(0.4f) : mainColor.brighter(0.4f);
}

float MultibandCompressorBandView::normalizeDbValue(float dB) const
{
    // std::clamp would pass a NaN through unchanged, so a NaN is mapped to 0 first.
    if (std::isnan(dB))
        return 0.0f;
    return std::clamp((dB + dbRange) / dbRange, 0.0f, 1.0f);
}

float MultibandCompressorBandView::ratioToDbValue(float n) const
{
    return ThresholdDrag::heightToDb(n, dbRange);
}

MultibandCompressorBandView::Region MultibandCompressorBandView::regionAt(float y) const
{
    if (getHeight() <= 0)
        return Region::middle;
    // The y value is measured from the top, so 1 - y / height gives the height from the bottom,
    // which is then turned into dB.
    const float d = ratioToDbValue(1.0f - y / (float)getHeight());
    if (upperThresholdParameter != nullptr)
    {
        const float upper = plainValue(*upperThresholdParameter);
        // Upper is tested first, so with the upper at -20 dB and the lower at -24 dB, a pointer at
        // -22 dB is within 3 dB of both and takes the upper.
        if (d > upper || std::abs(d - upper) < kRegionWidth)
            return Region::upper;
    }
    if (lowerThresholdParameter != nullptr)
    {
        const float lower = plainValue(*lowerThresholdParameter);
        if (d < lower || std::abs(d - lower) < kRegionWidth)
            return Region::lower;
    }
    return Region::middle;
}

void MultibandCompressorBandView::setHover(bool upper, bool lower)
{
    if (upper == upperHovered && lower == lowerHovered)
        return;
    upperHovered = upper;
    lowerHovered = lower;
    repaint();
}

void MultibandCompressorBandView::mouseMove(const juce::MouseEvent& event)
{
    switch (regionAt(event.position.y))
    {
    case Region::upper:
        setHover(true, false);
        break;
    case Region::lower:
        setHover(false, true);
        break;
    case Region::middle:
        // Between the thresholds a press drags both, so both lines are highlighted.
        setHover(true, true);
        break;
    }
}

void MultibandCompressorBandView::mouseEnter(const juce::MouseEvent&)
{
}

void MultibandCompressorBandView::mouseExit(const juce::MouseEvent&)
{
    setHover(false, false);
}

// A right press belongs to the band container, which opens the control editor.
void MultibandCompressorBandView::mouseDown(const juce::MouseEvent& event)
{
    if (!beginPress(event))
        return;
    const auto region = regionAt(event.position.y);
    // The middle region passes both tests and takes both thresholds, upper first.
    if (region != Region::lower && upperThresholdParameter != nullptr)
        draggedParameters.push_back({upperThresholdParameter, normalizeDbValue(plainValue(*upperThresholdParameter))});
    if (region != Region::upper && lowerThresholdParameter != nullptr)
        draggedParameters.push_back({lowerThresholdParameter, normalizeDbValue(plainValue(*lowerThresholdParameter))});
}

void MultibandCompressorBandView::horizontalLine(juce::Graphics& g, float y, float width) const
{
    // The line is a filled rectangle, so its thickness is exact and it is centred on y.
    g.fillRect(0.0f, y - width * 0.5f, (float)getWidth(), width);
}

void MultibandCompressorBandView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    const bool zonesGrey = thresholdsAreGrey != nullptr && *thresholdsAreGrey;
    const float zoneAlpha = zonesGrey ? greyFillAlpha : fillAlpha;
    const auto lineColour = isGrey ? juce::Colours::white.withAlpha(0.5f) : juce::Colours::white;
    const float ratioLineWidth = 0.5f * CommonLookAndFeel::getRectLineWidth();
    const float ratioAlpha = zonesGrey ? 0.4f : 0.8f;
    const bool ratioLines = showRatioLines != nullptr && *showRatioLines;
    // Lines dividing the zone beyond a threshold into `ratio` equal steps,
    // fading with distance; none for a ratio that is not above 0.
    const auto paintRatioLines = [&](float from, float span, float ratio) {
        // !(ratio > 0) also rejects a NaN.
        if (!ratioLines || !(ratio > 0.0f) || !std::isfinite(ratio))
            return;
        // Lines fall at from + i × step for i = 1..ratioLineCount. For a zone 100 px tall with a
        // ratio of 4, the step is 25 px; lines past the zone's far edge land outside the view.
        const float step = span / ratio;
        for (int i = 1; (float)i < ratioLineCount + 1.0f; ++i)
        {
            // The alpha falls as 1/i, so the eighth line is drawn at an eighth of the first one's
            // opacity.
            g.setColour(Zelora::white.withAlpha(ratioAlpha / (float)i));
            horizontalLine(g, from + (float)i * step, ratioLineWidth);
        }
    };

    if (thresholdsDisplay != nullptr && *thresholdsDisplay)
    {
        if (thresholdVisibility != nullptr && thresholdVisibility[0] && upperThresholdParameter != nullptr)
        {
            // This is the threshold's distance in pixels from the top; the upper zone fills
            // everything above it.
            const float yU = (1.0f - normalizeDbValue(plainValue(*upperThresholdParameter))) * H;
            g.setColour(upperFillColour.withAlpha(zoneAlpha));
            g.fillRect(0.0f, 0.0f, W, yU);
            g.setColour(lineColour);
            horizontalLine(g, yU, upperHovered && !isGrey ? 2.0f * lw : lw);
            if (upperRatioParameter != nullptr)
                paintRatioLines(yU, -yU, plainValue(*upperRatioParameter));
        }
        if (thresholdVisibility != nullptr && thresholdVisibility[1] && lowerThresholdParameter != nullptr)
        {
            const float n = normalizeDbValue(plainValue(*lowerThresholdParameter));
            const float yL = (1.0f - n) * H;
            g.setColour(lowerFillColour.withAlpha(zoneAlpha));
            // n × H equals H - yL, so the lower zone reaches the bottom edge.
            g.fillRect(0.0f, yL, W, n * H);
            g.setColour(lineColour);
            horizontalLine(g, yL, lowerHovered && !isGrey ? 2.0f * lw : lw);
            if (lowerRatioParameter != nullptr)
                paintRatioLines(yL, H - yL, plainValue(*lowerRatioParameter));
        }
    }

    // A greyed band shows neither the level bar nor the marker.
    if (!isGrey)
    {
        const bool peakGrey = bandPeakIsGrey != nullptr && *bandPeakIsGrey;
        const float bw = 8.0f * lw;
        // The bar is eight line widths wide and centred horizontally; the marker is a 2-line-width
        // strip at its level.
        const float x = (W - bw) * 0.5f;
        const float bar = normalizeDbValue(barLevel);
        g.setColour(peakGrey ? greyBarColour : barColour);
        g.fillRect(x, (1.0f - bar) * H, bw, bar * H);
        g.setColour(peakGrey ? Zelora::orange.withAlpha(0.5f) : Zelora::orange);
        g.fillRect(x, (1.0f - normalizeDbValue(markerLevel)) * H, bw, 2.0f * lw);
    }

    g.setColour(juce::Colours::white);
    g.drawRect(juce::Rectangle<float>(0.0f, 0.0f, W, H), CommonLookAndFeel::getRectLineWidth());
}

MultibandCompressorBandContainer::MultibandCompressorBandContainer(std::vector<ZeloraDSP::Parameter*> parameters,
                                                                   std::string newTitle)
    : UIContainer(entry(parameters, 0), std::move(newTitle))
{
    // The view keeps addresses of this container's fields; the array thresholdVisibility decays to
    // a pointer to its first element (the upper threshold).
    view = new MultibandCompressorBandView(&bandPeakIsGrey, &thresholdsAreGrey, &thresholdsDisplay, thresholdVisibility,
                                           &showRatioLines);
    addAndMakeVisible(view);
    lowerThresholdParameter = entry(parameters, 0);
    upperThresholdParameter = entry(parameters, 1);
    // Only the style value is set here; showRatioLines and the fill values change only when
    // setUIStyle is called.
    if (parameters.size() == 4)
    {
        uiStyle = kRatioLines;
        lowerRatioParameter = parameters[2];
        upperRatioParameter = parameters[3];
    }
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // No listener call may reach the band once it starts going.
    lowerThresholdBinding.detach();
    upperThresholdBinding.detach();
    lowerRatioBinding.detach();
    upperRatioBinding.detach();
    // addAndMakeVisible does not take ownership, so the view is deleted here, after the listeners
    // are gone.
    delete view;
}

void MultibandCompressorBandContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    view->valueTreeState = &tree;
    const auto bind = [this, &tree](ListenerBinding& binding, ZeloraDSP::Parameter* p) {
        if (p != nullptr)
            binding.attach(tree, juce::String(p->name), *this);
        // The view receives whatever host parameter the binding holds.
        return binding.hostParameter;
    };
    view->lowerThresholdParameter = bind(lowerThresholdBinding, lowerThresholdParameter);
    view->upperThresholdParameter = bind(upperThresholdBinding, upperThresholdParameter);
    // Ratio parameters are bound only if the style is ratio lines when attach runs.
    if (uiStyle == kRatioLines)
    {
        view->lowerRatioParameter = bind(lowerRatioBinding, lowerRatioParameter);
        view->upperRatioParameter = bind(upperRatioBinding, upperRatioParameter);
    }
}

void MultibandCompressorBandContainer::parameterChanged(const juce::String&, float)
{
    // Only a flag is published, so relaxed ordering is enough; the repaint itself happens in
    // update() on the editor tick.
    needsRepaint.store(true, std::memory_order_relaxed);
}

void MultibandCompressorBandContainer::update()
{
    if (levelCells != nullptr)
    {
        const float marker = ZeloraDSP::DSPKernel::readFeedback(levelCells);
        const float bar = ZeloraDSP::DSPKernel::readFeedback(levelCells + 1);
        // A NaN counts as a change.
        if (!(marker == view->markerLevel) || !(bar == view->barLevel))
        {
            view->markerLevel = marker;
            view->barLevel = bar;
            view->repaint();
        }
    }
    // The exchange tests and clears the flag in one step, so a change arriving between the two is
    // not lost.
    if (needsRepaint.exchange(false, std::memory_order_relaxed))
        view->repaint();
}

void MultibandCompressorBandContainer::resized()
{
    UIContainer::resized();
    view->setBounds(CompressorViewContainer::contentArea(*this));
}

void MultibandCompressorBandContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = colour;
}

void MultibandCompressorBandContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->isGrey = grey;
}

bool MultibandCompressorBandContainer::handlesRightClick() const
{
    // Without a delegate, or with neither threshold, a right press is left alone.
    return delegate != nullptr && (lowerThresholdParameter != nullptr || upperThresholdParameter != nullptr);
}

void MultibandCompressorBandContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || !handlesRightClick() || isRepeatedPress(event))
        return;
    std::vector<ControlParameter> parameters;
    for (auto* p : {lowerThresholdParameter, upperThresholdParameter})
        if (p != nullptr)
            parameters.emplace_back(juce::String::fromUTF8(convertStringForDisplay(p->name).c_str()), p);
    delegate->onRightClickOnControl(parameters);
}

void MultibandCompressorBandContainer::computeBandData()
{
    // The three switches are recomputed first; the flag makes the next update() repaint with them.
    computeBandPeakIsGrey();
    computeThresholdsDisplay();
    computeThresholdsAreGrey();
    needsRepaint.store(true, std::memory_order_relaxed);
}

void MultibandCompressorBandContainer::computeBandPeakIsGrey()
{
    bandPeakIsGrey = muteBySolo || mute;
}

void MultibandCompressorBandContainer::computeThresholdsDisplay()
{
    thresholdsDisplay = compressorState;
}

void MultibandCompressorBandContainer::computeThresholdsAreGrey()
{
    thresholdsAreGrey = mute || muteBySolo;
}

void MultibandCompressorBandContainer::setUIStyle(UIStyle style)
{
    // The ratio style is refused only when both ratio parameters are null.
    if (style == kRatioLines && lowerRatioParameter == nullptr && upperRatioParameter == nullptr)
        return;
    uiStyle = style;
    if (style == kPlain)
    {
        showRatioLines = false;
        view->fillAlpha = 0.4f;
        view->greyFillAlpha = 0.1f;
        view->computeFillColours(false);
    }
    else if (style == kRatioLines)
    {
        showRatioLines = true;
        view->fillAlpha = 1.0f;
        view->greyFillAlpha = 0.4f;
        view->computeFillColours(true);
    }
}

bool MultibandCompressorBandContainer::getMutedValue() const
{
    // The same rule as the peak greying.
    return muteBySolo || mute;
}
