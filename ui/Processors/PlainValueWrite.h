#pragma once

#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

// Writes a plain value (in the parameter's own range) into a host parameter:
// converted to 0..1 by the parameter's own range, set, and announced to the
// host and the listeners. No change gesture is sent around it.
//
// Nothing happens when the parameter already holds that value once snapped
// to its range (a click on the choice already shown neither notifies the
// host nor records anything), nor for a value that is not a number.
inline void writePlainValue(juce::RangedAudioParameter& parameter, float plainValue)
{
    if (std::isnan(plainValue))
        return;
    const float target = parameter.convertTo0to1(plainValue);
    const float current = parameter.convertFrom0to1(parameter.getValue());
    if (juce::approximatelyEqual(current, parameter.convertFrom0to1(target)))
        return;
    parameter.setValueNotifyingHost(target);
}
