/*
 * LEDContainer owns an LEDView, lays it out inside the margins, and forwards attach, ticks, colour
 * and mode to it. On each tick, LEDView::update reads every float of the cell. In direct mode the
 * brightness copies the float. In trigger mode a positive event sets the brightness, and otherwise
 * it fades. paint maps each brightness to an alpha.
 */
#include "UI/Controls/Meters/LEDContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/ParameterBase.h"

namespace
{
// How far an LED's brightness falls per tick in trigger mode.
constexpr float kLEDFade = 0.6f;
} // namespace

LEDView::LEDView() : levels(1, 0.0f)
{
}

void LEDView::setLEDCount(int n)
{
    ledCount = std::max(1, n);
    // Resizing the levels with the count keeps update and paint indexing in range, and every LED
    // starts dark.
    levels.assign(static_cast<size_t>(ledCount), 0.0f);
}

void LEDView::update()
{
    bool changed = false;
    for (int i = 0; i < ledCount; ++i)
    {
        float& level = levels[static_cast<size_t>(i)];
        if (!isTrigMode)
        {
            const float v = feedback.read(i);
            if (v != level || std::isnan(v) || std::isnan(level))
                changed = true;
            level = v;
            continue;
        }
        const float event = feedback.takeEvent(i);
        // The negated tests also skip NaN, so a dark LED with no event costs nothing.
        if (!(level > 0.0f) && !(event > 0.0f))
            continue;
        if (event > 0.0f)
            level = event;
        else
            level = std::max(0.0f, level - kLEDFade * (1.2f - std::pow(level, 4.0f)));
        changed = true;
    }
    if (changed)
        repaint();
}

void LEDView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float slot = H / (float)ledCount;
    // The diameter is the smaller of the slot height and 60% of the width, centred in its slot.
    // For example, H 100, 4 LEDs and W 20 give a slot of 25, d = 12 and an offset of 6.5.
    float d = std::min(slot, 0.6f * W);
    if (std::isnan(d))
        d = slot;
    const float offset = (slot - d) / 2.0f;
    for (int i = 0; i < ledCount; ++i)
    {
        const float level = levels[static_cast<size_t>(i)];
        // A dark LED keeps alpha 0.4 and a level of 1 or more is fully opaque. A NaN level shows
        // as dark.
        const float alpha = std::isnan(level) ? 0.4f : juce::jlimit(0.0f, 1.0f, level * 0.6f + 0.4f);
        g.setColour(mainColor.withAlpha(alpha));
        g.fillEllipse((W - d) / 2.0f, (float)i * slot + offset, d, d);
    }
}

LEDContainer::LEDContainer(ZeloraDSP::ParameterUI* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    view = new LEDView();
    needsUpdate = true;
    addAndMakeVisible(view);
}

LEDContainer::~LEDContainer()
{
    delete view;
}

void LEDContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter != nullptr)
        view->feedback.attach(tree, parameter->id);
}

void LEDContainer::update()
{
    view->update();
}

void LEDContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = mainColor;
}

void LEDContainer::setLEDCount(int n)
{
    // One LED per float of the cell, and at least one.
    const int floats = parameter != nullptr ? parameter->feedbackSize : 1;
    // For example, a 4-float cell limits a request of 8 to 4 LEDs. A feedbackSize of 0 still
    // allows 1 LED.
    view->setLEDCount(juce::jlimit(1, std::max(1, floats), n));
}

void LEDContainer::setTrigMode(bool trigMode)
{
    view->isTrigMode = trigMode;
}

void LEDContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = displayTitle ? titleHeight : 0.0f;
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // The view fills the area below the title, inside the margins.
    view->setBounds((int)L, (int)(t + T), (int)(W - (L + R)), (int)(H - t - (T + B)));
}
