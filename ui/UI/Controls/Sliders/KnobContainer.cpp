/*
 * Draws a parameter as a rotary knob, reusing SliderContainer's binding and layout, and can add an
 * activity dot fed by a display-only parameter's feedback cell. attach() binds the slider through
 * the base, then looks up the activity cell and asks for per-tick updates when it exists. On each
 * tick, update() takes the pending event: a positive one relights the dot, otherwise the level
 * decays a step and the knob repaints. paint() draws the base container, then the dot with an
 * alpha derived from the current level.
 */
#include "UI/Controls/Sliders/KnobContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/ParameterBase.h"

namespace
{
// How far the activity dot's brightness falls per tick.
constexpr float kActivityFade = 0.2f;
// The dot's brightness at rest, as alpha.
constexpr float kActivityRestAlpha = 0.4f;
} // namespace

KnobContainer::KnobContainer(std::string newTitle) : SliderContainer(std::move(newTitle))
{
    // The base's initSlider has just set LinearVertical, so the rotary style must come after it;
    // SliderContainer::resized tests for this style to drop the margins.
    slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::KnobContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle, bool reversed,
                             std::vector<std::string> valueNames)
    : SliderContainer(boundParameter, std::move(newTitle), reversed, std::move(valueNames))
{
    slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::KnobContainer(ZeloraDSP::Parameter* boundParameter, ZeloraDSP::ParameterUI* activityUI,
                             std::string newTitle, bool reversed, std::vector<std::string> valueNames)
    : KnobContainer(boundParameter, std::move(newTitle), reversed, std::move(valueNames))
{
    // The style is set by the delegated constructor; the pointer is only stored here and nothing
    // is looked up until attach.
    activityParameter = activityUI;
}

void KnobContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    SliderContainer::attach(tree);
    if (activityParameter == nullptr)
        return;
    // Runs even when the base attach returned early without binding the slider, so a knob can show
    // activity without a bound host parameter.
    activity.attach(tree, activityParameter->id);
    // The dot fades on the ticks, whether or not the knob's own parameter
    // is modulatable.
    if (activity.hasCell())
        needsUpdate = true;
}

void KnobContainer::update()
{
    SliderContainer::update();
    if (!activity.hasCell())
        return;
    // One atomic take: an event the kernel writes meanwhile is not lost.
    const float event = activity.takeEvent();
    // With no lit dot and no new event, nothing repaints; the negated comparisons also treat a NaN
    // level or event as no activity.
    if (!(activityLevel > 0.0f) && !(event > 0.0f))
        return;
    if (event > 0.0f)
    {
        activityLevel = event;
    }
    else
    {
        // The step grows as the level falls: at 1 it drops to 0.96, at 0.5 to 0.2725; at 0.1 the
        // result is negative.
        const float faded = activityLevel - kActivityFade * (1.2f - std::pow(activityLevel, 4.0f));
        // Taking the max with the non-positive event stops a negative fade at the event, typically
        // 0, which makes the next tick return at the check above; a NaN fade also falls back to
        // the event.
        activityLevel = std::isnan(faded) ? event : std::max(faded, event);
    }
    repaint();
}

void KnobContainer::paint(juce::Graphics& g)
{
    UIContainer::paint(g);
    if (!activity.hasCell())
        return;
    const auto bounds = slider->getBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // Ring radius is half the smaller side less the vertical margin; a 100 by 80 slider with
    // margin 4 gives 36, and a dot diameter of 8.64.
    const float r = (float)std::min(h / 2, w / 2) - CommonLookAndFeel::getVerticalMargin();
    const float d = 0.24f * r;
    // Alpha runs from 0.4 at rest to 1 at level 1; level 0.5 gives 0.4 + 0.6 * 0.5 = 0.7.
    const float alpha = std::min(1.0f, kActivityRestAlpha + (1.0f - kActivityRestAlpha) * activityLevel);
    g.setColour(mainColor.withAlpha(alpha));
    // The dot's box ends at the ring's right edge and starts at its top, placing it in the
    // top-right corner.
    g.fillEllipse((float)(w / 2 + x) + r - d, (float)(h / 2 + y) - r, d, d);
}

WaveformKnobContainer::WaveformKnobContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle, bool reversed,
                                             std::string imageName)
    : KnobContainer(boundParameter, std::move(newTitle), reversed)
{
    // The look-and-feel draws the named image instead of the value text.
    lookAndFeel.useImage = true;
    lookAndFeel.imageName = std::move(imageName);
    slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}
