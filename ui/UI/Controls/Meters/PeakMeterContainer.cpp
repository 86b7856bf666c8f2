/*
 * PeakMeterContainer owns a PeakMeterView, places it inside its margins, and forwards attach,
 * ticks and every display flag to it. update compares each bar's float with the last value read.
 * It repaints on a change or a stereo switch, and on every tick while waiting. paint draws each
 * bar's background and then its level, scaled by levelOf.
 */
#include "UI/Controls/Meters/PeakMeterContainer.h"

#include <cmath>

#include "Common/Parameters/ParameterBase.h"

namespace
{
// The decibel range a meter shows: -60 dB is empty, 0 dB full.
constexpr float kMeterFloorDecibels = -60.0f;
// Alpha of a bar's background.
constexpr float kBackgroundAlpha = 0.15f;
} // namespace

void PeakMeterView::setIsWaiting(bool waiting)
{
    isWaiting = waiting;
    // Restarts the waiting pulse at its first phase.
    waitingTicks = 0;
}

void PeakMeterView::update()
{
    bool changed = isStereo != lastIsStereo;
    lastIsStereo = isStereo;
    if (levelCells.hasCell())
    {
        for (int i = 0; i < barCount(); ++i)
        {
            const float v = levelCells.read(i);
            // A NaN level counts as changed on every tick, so it repaints each time.
            if (v != lastLevels[i] || std::isnan(v))
            {
                lastLevels[i] = v;
                changed = true;
            }
        }
    }
    if (changed || isWaiting)
    {
        repaint();
        // The pulse counter only advances on ticks that repaint, which while waiting is every
        // tick.
        ++waitingTicks;
    }
}

float PeakMeterView::levelOf(float v) const
{
    if (isDecibel)
        v = (v - kMeterFloorDecibels) / -kMeterFloorDecibels;
    // Only a linear symmetric meter reaches below 0, down to -1. NaN shows the empty end.
    const float low = !isDecibel && isSymmetric ? -1.0f : 0.0f;
    if (std::isnan(v))
        return low;
    return juce::jlimit(low, 1.0f, v);
}

void PeakMeterView::paint(juce::Graphics& g)
{
    const int n = barCount();
    for (int i = 0; i < n; ++i)
        updatePeak(g, i, n);
}

void PeakMeterView::updatePeak(juce::Graphics& g, int i, int n)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    float cw = W;
    if (!isHorizontal && forceAdapt)
        cw = (float)(int)(W * 0.6f);
    const float gap = 2.0f * CommonLookAndFeel::getLineWidth();
    // For example, a width of 60, 2 bars and a 2 px gap give bars 29 px wide.
    const float bw = (cw - (float)(n - 1) * gap) / (float)n;
    const float x = (float)((getWidth() - (int)cw) / 2) + (float)i * (gap + bw);

    if (isWaiting)
        g.setColour(juce::Colours::white.withAlpha((std::cos((float)waitingTicks * 0.016f) + 1.0f) * 0.2f + 0.2f));
    else
        g.setColour(mainColor.withAlpha(kBackgroundAlpha));
    g.fillRect(x, 0.0f, bw, H);

    // Without a cell there is no level to show.
    if (!levelCells.hasCell())
        return;
    const float level = levelOf(levelCells.read(i));
    juce::Rectangle<float> bar;
    if (isHorizontal)
    {
        // Horizontal bars fill from the left. A level of 0 or below leaves the rectangle empty.
        if (level > 0.0f)
            bar = {x, 0.0f, bw * level, H};
    }
    else if (isSymmetric)
    {
        // Symmetric bars grow from the middle: upward for positive levels and downward for
        // negative ones, so a level of -1 fills the lower half.
        const float half = level * H / 2.0f;
        bar = level >= 0.0f ? juce::Rectangle<float>(x, H / 2.0f - half, bw, half)
                            : juce::Rectangle<float>(x, H / 2.0f, bw, -half);
    }
    else if (isUp)
        bar = {x, H - level * H, bw, level * H};
    else
        bar = {x, 0.0f, bw, level * H};
    // The grey variant draws the level in the main colour at the shared grey alpha.
    g.setColour(isGrey ? mainColor.withAlpha(Zelora::kGreyAlpha) : mainColor);
    g.fillRect(bar);
}

PeakMeterContainer::PeakMeterContainer(ZeloraDSP::ParameterUI* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    view = new PeakMeterView();
    needsUpdate = true;
    addAndMakeVisible(view);
}

PeakMeterContainer::~PeakMeterContainer()
{
    delete view;
}

void PeakMeterContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter != nullptr)
        view->levelCells.attach(tree, parameter->id);
}

void PeakMeterContainer::update()
{
    view->update();
}

void PeakMeterContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = mainColor;
}

void PeakMeterContainer::setIsWaiting(bool waiting)
{
    view->setIsWaiting(waiting);
}

void PeakMeterContainer::setIsStereo(bool stereo)
{
    view->isStereo = stereo;
}

void PeakMeterContainer::setForceAdapt(bool shouldAdapt)
{
    view->forceAdapt = shouldAdapt;
}

void PeakMeterContainer::setIsSymmetric(bool symmetric)
{
    view->isSymmetric = symmetric;
}

void PeakMeterContainer::setIsDecibel(bool decibel)
{
    view->isDecibel = decibel;
}

void PeakMeterContainer::setIsUp(bool up)
{
    view->isUp = up;
}

void PeakMeterContainer::setIsHorizontal(bool horizontal)
{
    view->isHorizontal = horizontal;
}

void PeakMeterContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = displayTitle ? titleHeight : 0.0f;
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    view->setBounds((int)L, (int)(t + T), (int)(W - (L + R)), (int)(H - t - (T + B)));
}
