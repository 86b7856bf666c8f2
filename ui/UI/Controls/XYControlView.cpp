/*
 * Turns presses on the pad into values of two host parameters and keeps the 0..1 location pair
 * that paint draws. On a press or drag, processEvent maps the pointer to both locations, stores
 * them and writes both parameters. On release the pad goes back to its rest location unless hold
 * is set. Parameter changes reach it through parameterChanged, which only stores the atomic
 * locations, and update() repaints when needsRepaint has been marked. mouseDown opens an undo
 * transaction before its first write.
 */
#include "UI/Controls/XYControlView.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

namespace
{
// A proportion pinned to 0..1; one that is not a number counts as 1.
float pinned(float proportion)
{
    // std::clamp hands a NaN back unchanged, so it must be caught first; 0/0 from a pad with no
    // width or height gives one.
    if (std::isnan(proportion))
        return 1.0f;
    return std::clamp(proportion, 0.0f, 1.0f);
}
} // namespace

XYControlView::ParameterSettings::ParameterSettings(ZeloraDSP::Parameter* parameter)
{
    // With no parameter, the defaults of 0..1 and an empty id stay in place.
    if (parameter == nullptr)
        return;
    min = parameter->min;
    max = parameter->max;
    id = parameter->name;
}

void XYControlView::update()
{
    // Exchange reads and clears the flag in one step, so a mark set during this repaint survives
    // until the next call.
    if (needsRepaint.exchange(false, std::memory_order_relaxed))
        repaint();
}

void XYControlView::updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings)
{
    if (parameter == nullptr || settings == nullptr)
        return;
    // For example, with min -12, max 12 and location 0.25: -12 + 0.25 × 24 = -6.
    writePlainValue(*parameter, settings->min + location * (settings->max - settings->min));
}

void XYControlView::updateLocation(float value, std::atomic<float>* location, ParameterSettings* settings)
{
    const float range = settings->max - settings->min;
    // For example, value 3 in 0..12 stores 0.25. The result is not pinned, so a value outside the
    // range gives a location outside 0..1.
    location->store(range != 0.0f ? (value - settings->min) / range : 0.0f, std::memory_order_relaxed);
}

void XYControlView::parameterChanged(const juce::String& id, float value)
{
    // Compared as UTF-8 in place: the audio thread may call, so nothing is copied.
    if (xSettings != nullptr && id == xSettings->id.c_str())
        updateLocation(value, &xLocation, xSettings);
    else if (ySettings != nullptr && id == ySettings->id.c_str())
        updateLocation(value, &yLocation, ySettings);
}

void XYControlView::initCurrentValues()
{
    if (xHostParameter != nullptr && xSettings != nullptr)
        updateLocation(xHostParameter->convertFrom0to1(xHostParameter->getValue()), &xLocation, xSettings);
    if (yHostParameter != nullptr && ySettings != nullptr)
        updateLocation(yHostParameter->convertFrom0to1(yHostParameter->getValue()), &yLocation, ySettings);
}

void XYControlView::goToRest()
{
    // The locations are stored before the writes, so paint shows the rest position without waiting
    // for the listener's echo.
    xLocation.store(xRestLocation, std::memory_order_relaxed);
    yLocation.store(yRestLocation, std::memory_order_relaxed);
    updateValue(xRestLocation, xHostParameter, xSettings);
    updateValue(yRestLocation, yHostParameter, ySettings);
}

void XYControlView::setHold(bool shouldHold)
{
    hold.store(shouldHold, std::memory_order_relaxed);
    // The container's listener marks the repaint when the parameters move.
    if (!shouldHold)
        goToRest();
}

void XYControlView::processEvent(const juce::MouseEvent& event)
{
    if (!isMouseDown)
        return;
    const auto position = event.getPosition();
    // For example, at width 200 a pointer at x 50 gives 0.25.
    const float x = pinned((float)position.x / (float)getWidth());
    // y counts from the bottom edge: at height 100 a pointer at y 20 gives 1 - 0.2 = 0.8.
    const float y = pinned(1.0f - (float)position.y / (float)getHeight());
    xLocation.store(x, std::memory_order_relaxed);
    yLocation.store(y, std::memory_order_relaxed);
    updateValue(x, xHostParameter, xSettings);
    updateValue(y, yHostParameter, ySettings);
    // Mouse events arrive on the message thread, so this repaints at once instead of marking
    // needsRepaint.
    repaint();
}

void XYControlView::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    // Only marks the change; the next update() repaints.
    needsRepaint.store(true, std::memory_order_relaxed);
}

void XYControlView::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    needsRepaint.store(true, std::memory_order_relaxed);
}

// A right press belongs to the container, which opens the control editor.
void XYControlView::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    isMouseDown = true;
    processEvent(event);
}

void XYControlView::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    processEvent(event);
}

void XYControlView::mouseUp(const juce::MouseEvent& event)
{
    // A right release leaves the location where it is, and so does hold.
    if (!event.mods.isRightButtonDown() && !hold.load(std::memory_order_relaxed))
    {
        goToRest();
        repaint();
    }
    // Cleared after the rest write, so with drawOnlyWhileDown the next paint draws no fill or
    // thumb.
    isMouseDown = false;
}

float XYControlView::limitedCentre(float centre, float diameter, float size)
{
    // For example, with d 12 and size 100, the centre is kept within 6..94. With size 8, high is
    // 2, below low, and std::max returns 6.
    const float low = diameter / 2.0f;
    const float high = size - diameter / 2.0f;
    if (std::isnan(centre) || centre < low)
        return low;
    return centre > high ? std::max(low, high) : centre;
}

void XYControlView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float x = xLocation.load(std::memory_order_relaxed);
    const float y = yLocation.load(std::memory_order_relaxed);
    const float lw = CommonLookAndFeel::getLineWidth();

    if (!drawOnlyWhileDown || isMouseDown)
    {
        if (fillBackground)
        {
            // The main colour's alpha follows x, e.g. 0.5 gives 0.35; white at 0.7 × y is laid
            // over it.
            g.setColour(mainColor.withAlpha(0.7f * x));
            g.fillAll();
            g.setColour(juce::Colours::white.withAlpha(0.7f * y));
            g.fillAll();
        }
        if (drawThumb)
        {
            // Hovering enlarges the thumb from 12 to 14 line widths.
            const float d = lw * (isHovered ? 14.0f : 12.0f);
            const float cx = limitedCentre(x * W, d, W);
            // y is flipped back to screen coordinates, which grow downward.
            const float cy = limitedCentre((1.0f - y) * H, d, H);
            if (!fillBackground)
            {
                g.setColour(juce::Colours::white.withAlpha(0.3f));
                g.fillRect(cx - lw / 2.0f, 0.0f, lw, H);
                g.fillRect(0.0f, cy - lw / 2.0f, W, lw);
            }
            g.setColour(juce::Colours::white);
            g.fillEllipse(cx - d / 2.0f, cy - d / 2.0f, d, d);
            g.setColour(mainColor);
            // The inner disc at 0.9 d leaves a white ring 0.05 d wide.
            g.fillEllipse(cx - 0.45f * d, cy - 0.45f * d, 0.9f * d, 0.9f * d);
        }
    }
    g.setColour(juce::Colours::white);
    // The border is drawn whether or not the pad is pressed.
    g.drawRect(0.0f, 0.0f, W, H, CommonLookAndFeel::getRectLineWidth());
}
