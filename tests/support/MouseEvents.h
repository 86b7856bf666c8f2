#pragma once
// Synthesised mouse events for driving components without a display: call
// the component's mouseDown / mouseDrag / mouseUp with them directly.

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{
// An event at `position` (relative to `component`) with the given buttons
// held. `time` tells presses apart: two deliveries of one press carry the
// same time, distinct presses need distinct times.
inline juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons,
                                   juce::Time time, juce::Component* originator = nullptr)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component,
                            originator != nullptr ? originator : &component, time, position, time, 1, false);
}

inline juce::ModifierKeys leftButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
}

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
}

// Successive distinct event times, one millisecond apart.
class EventClock
{
public:
    juce::Time next() { return juce::Time(++millis); }

private:
    juce::int64 millis = 1000;
};
} // namespace TestSupport
