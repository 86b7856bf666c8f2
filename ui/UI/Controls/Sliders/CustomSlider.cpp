/*
 * Filters right-button input out of the slider and flushes the parameter tree when a gesture
 * starts. The reverse variant mirrors the value mapping.
 */
#include "UI/Controls/Sliders/CustomSlider.h"

void CustomSlider::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    juce::Slider::mouseDown(event);
}

// A right double click would otherwise restore the default value.
void CustomSlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    juce::Slider::mouseDoubleClick(event);
}

void CustomSlider::startedDragging()
{
    // With no tree set, a gesture starts without a flush.
    if (flushedTree != nullptr)
        flushedTree->copyState();
}

double ReverseSlider::proportionOfLengthToValue(double proportion)
{
    // Mirrors the track: a press at 0.25 of the length gives the value the base slider puts at
    // 0.75.
    return juce::Slider::proportionOfLengthToValue(1.0 - proportion);
}

double ReverseSlider::valueToProportionOfLength(double value)
{
    // The inverse mirror keeps value and position round trips consistent.
    return 1.0 - juce::Slider::valueToProportionOfLength(value);
}
