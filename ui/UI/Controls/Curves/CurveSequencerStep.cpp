/*
 * Implements one sequencer step: it binds to its value and curve parameters, keeps what the
 * listener reports in atomics, and draws the curve, filled area, random bar and playhead from
 * them. The listener path (parameterChanged, possibly off the message thread) only writes value,
 * curveMode and needsRefresh. update, on the editor tick, consumes that flag, repaints and tells
 * the delegate, or else advances a blink. Edits go the other way: setValue and setCurve write the
 * parameters through the bindings that attach sets up.
 */
#include "UI/Controls/Curves/CurveSequencerStep.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"

CurveSequencerStep::CurveSequencerStep(int stepIndex, ZeloraDSP::Parameter* value, ZeloraDSP::Parameter* curve)
    : valueParameter(value), curveParameter(curve), index(stepIndex)
{
    // Settings exist only for non-null parameters; attach and parameterChanged test these pointers
    // to learn which parameters the step has.
    if (valueParameter != nullptr)
        valueSettings = new XYControlView::ParameterSettings(valueParameter);
    if (curveParameter != nullptr)
        curveSettings = new XYControlView::ParameterSettings(curveParameter);
    // The footer is a raw owned child, deleted in the destructor after the bindings are detached.
    footer = new CurveSequencerStepFooter();
    addAndMakeVisible(footer);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Detaching comes before the deletes because parameterChanged reads the settings and the
    // footer; a listener call must not reach them once they are freed.
    valueBinding.detach();
    curveBinding.detach();
    delete footer;
    delete valueSettings;
    delete curveSettings;
}

void CurveSequencerStep::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (valueSettings != nullptr)
        valueBinding.attach(tree, juce::String(valueSettings->id), *this);
    if (curveSettings != nullptr)
        curveBinding.attach(tree, juce::String(curveSettings->id), *this);
    // Copied whether or not a binding was attached, so a step without a curve parameter keeps
    // whatever the unattached binding holds.
    valueHostParameter = valueBinding.hostParameter;
    curveHostParameter = curveBinding.hostParameter;
    valueTreeState = &tree;
    // Unconverted: setStepsRange turns it into a position afterwards.
    if (valueHostParameter != nullptr)
        value.store(valueBinding.plainValue(), std::memory_order_relaxed);
    if (curveHostParameter != nullptr)
    {
        // A plain value is rounded to the nearest mode, so 2.6 becomes 3 (kRampDown). Both the
        // step and the footer get it, so both paint the same mode.
        const int mode = (int)std::round(curveBinding.plainValue());
        curveMode.store(mode, std::memory_order_relaxed);
        footer->curveMode.store(mode, std::memory_order_relaxed);
    }
    // Release pairs with the acquire exchange in update, so the tick that sees the flag also sees
    // the stored value and mode.
    needsRefresh.store(true, std::memory_order_release);
}

void CurveSequencerStep::parameterChanged(const juce::String& id, float v)
{
    // Compared as UTF-8 in place: the audio thread may call, so nothing is copied.
    if (valueSettings != nullptr && id == valueSettings->id.c_str())
    {
        const float low = rangeMin.load(std::memory_order_relaxed);
        const float high = rangeMax.load(std::memory_order_relaxed);
        // Maps the plain value into 0..1 of the step's range: with range -1..1, a plain 0 gives (0
        // + 1) / 2 = 0.5.
        value.store((v - low) / (high - low), std::memory_order_relaxed);
    }
    else if (curveSettings != nullptr && id == curveSettings->id.c_str())
    {
        const int mode = (int)std::round(v);
        curveMode.store(mode, std::memory_order_relaxed);
        footer->curveMode.store(mode, std::memory_order_relaxed);
    }
    // Set even when the id matches neither parameter, which only costs one extra repaint.
    needsRefresh.store(true, std::memory_order_release);
}

void CurveSequencerStep::setValue(float position)
{
    // Stored at once so the step redraws at the dragged position without waiting for the listener;
    // the write converts back, so position 0.25 in range -1..1 writes -1 + 0.25 * 2 = -0.5.
    value.store(position, std::memory_order_relaxed);
    const float low = rangeMin.load(std::memory_order_relaxed);
    const float high = rangeMax.load(std::memory_order_relaxed);
    valueBinding.write(low + position * (high - low));
}

void CurveSequencerStep::setCurve(CurveSequencerStepFooter::CurveMode mode)
{
    // The footer's copy of the mode is not set here; only attach and parameterChanged write it.
    curveMode.store(mode, std::memory_order_relaxed);
    curveBinding.write((float)mode);
}

void CurveSequencerStep::setRange(float range)
{
    randomRange = range;
    repaint();
}

void CurveSequencerStep::setColor(juce::Colour colour)
{
    color = colour;
    footer->setColor(colour);
}

void CurveSequencerStep::setIsGrey(bool grey)
{
    isGrey = grey;
    footer->setIsGrey(grey);
    repaint();
}

void CurveSequencerStep::blinkStep(float ticks)
{
    blinkDuration = ticks;
    isBlinking = true;
}

float CurveSequencerStep::startLevel() const
{
    // Ramp-down starts each step at the top; every other mode starts at the step's own value.
    return curveMode.load(std::memory_order_relaxed) == CurveSequencerStepFooter::kRampDown
               ? 1.0f
               : value.load(std::memory_order_relaxed);
}

void CurveSequencerStep::update()
{
    // A pending refresh takes the whole tick: the blink does not advance on that tick.
    if (needsRefresh.exchange(false, std::memory_order_acquire))
    {
        repaint();
        footer->repaint();
        if (delegate != nullptr)
            delegate->onValueSet(index, value.load(std::memory_order_relaxed));
        return;
    }
    // A grey step, or one not blinking, leaves the blink state untouched, so a blink pauses while
    // the step is grey.
    if (isGrey || !isBlinking)
        return;
    const float remaining = blinkDuration - (float)blinkCounter;
    // Alpha falls linearly from 0.8: with a duration of 10, counter 0 gives 0.8, counter 5 gives
    // 0.4 and counter 10 gives 0. At counter 11, remaining is -1, so the blink ends and the
    // counter resets.
    blinkAlpha = std::clamp(0.8f * remaining / blinkDuration, 0.0f, 0.8f);
    if (remaining < 0.0f)
    {
        blinkAlpha = 0.0f;
        isBlinking = false;
        blinkCounter = 0;
    }
    else
    {
        ++blinkCounter;
    }
    repaint();
}

void CurveSequencerStep::resized()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    // The curve gets the top share and the footer the rest: at a height of 100 and a ratio of
    // 0.88, the value area is 88 tall and the footer sits at y 88 with a height of 12.
    valueArea = {0.0f, 0.0f, W, valueAreaRatio * H};
    footer->setBounds(0, (int)(valueAreaRatio * H), (int)W, (int)((1.0f - valueAreaRatio) * H));
}

void CurveSequencerStep::paint(juce::Graphics& g)
{
    const float w = valueArea.getWidth();
    const float h = valueArea.getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    // Level 0 maps to the bottom of the value area and 1 to its top.
    auto levelY = [h](float level) { return (1.0f - level) * h; };

    const float v = value.load(std::memory_order_relaxed);
    const int mode = curveMode.load(std::memory_order_relaxed);
    // a and b are the start and end levels; in hold mode and any unlisted mode they stay equal,
    // which draws a flat line.
    float a = v, b = v;
    switch (mode)
    {
    case CurveSequencerStepFooter::kRamp:
    case CurveSequencerStepFooter::kSCurve:
        b = nextValue;
        break;
    case CurveSequencerStepFooter::kRampUp:
        b = 1.0f;
        break;
    case CurveSequencerStepFooter::kRampDown:
        a = 1.0f;
        break;
    default:
        break;
    }

    // The curve, drawn twice: stroked alone, then closed down to the reference and filled.
    auto trace = [&](juce::Path& path) {
        path.clear();
        path.startNewSubPath(0.0f, levelY(a));
        if (mode == CurveSequencerStepFooter::kSCurve)
        {
            // 21 eased points: t = 0.5 gives s = 0.5, which is halfway between a and b, with flat
            // tangents at both ends.
            for (int i = 0; i <= 20; ++i)
            {
                const float t = (float)i / 20.0f;
                const float s = 0.5f * std::sin(t * juce::MathConstants<float>::pi - juce::MathConstants<float>::halfPi)
                                + 0.5f;
                path.lineTo(t * w, ((1.0f - s) * (1.0f - a) + s * (1.0f - b)) * h);
            }
        }
        // For the ramp modes this is the only segment, a straight line from a to b.
        path.lineTo(w, levelY(b));
    };
    trace(curve);
    g.setColour(isGrey ? color.withAlpha(0.2f) : color);
    g.strokePath(curve, juce::PathStrokeType(1.5f * lw));

    trace(area);
    // Closing to the reference level fills between the curve and that level, above or below it.
    area.lineTo(w, levelY(referenceValue));
    area.lineTo(0.0f, levelY(referenceValue));
    area.closeSubPath();
    g.setGradientFill(juce::ColourGradient(color.withAlpha(isGrey ? 0.2f : 0.5f), 0.0f, h / 2.0f,
                                           color.withAlpha(isGrey ? 0.05f : 0.2f), 0.0f, h, false));
    g.fillPath(area);

    if (isBlinking)
    {
        g.setColour(juce::Colours::white.withAlpha(blinkAlpha));
        // fillAll covers the whole step's bounds, not only the value area.
        g.fillAll();
    }

    // Grey steps draw neither the random bar nor the playhead.
    if (isGrey)
        return;
    // The bar is centred on the value: a range of 0.2 with h of 100 gives a bar 20 pixels tall, 10
    // above and 10 below the value.
    const float r = randomRange * h;
    const float centre = levelY(v);
    g.setColour(color.brighter(0.3f).withAlpha(0.7f));
    bar.clear();
    bar.startNewSubPath(w / 2.0f, centre + r / 2.0f);
    bar.lineTo(w / 2.0f, centre - r / 2.0f);
    g.strokePath(bar, juce::PathStrokeType(8.0f * lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // A negative position hides the playhead; the dot marks the output level at that x.
    if (playheadPosition >= 0.0f)
    {
        const float x = w * playheadPosition;
        g.setColour(Zelora::white);
        g.fillRect(x - lw / 2.0f, 0.0f, lw, (float)getHeight());
        const float d = 8.0f * lw;
        g.fillEllipse(x - d / 2.0f, levelY(playheadValue) - d / 2.0f, d, d);
    }
}
