#pragma once

#include <juce_core/juce_core.h>

#include "Common/Parameters/Parameter.h"

// One entry of a right-click list: what a control hands to the control
// editor for one of its parameters.
//
// Without customControl the control editor uses the DSP parameter's own
// range, unit, default and texts. With it (the eight-argument constructor,
// for controls that show a value in their own units) the record carries them:
// the editor shows fromNormalised(host value), writes toNormalised(typed
// value) and "Set to default value" writes defaultValue unconverted.
struct ControlParameter
{
    // Converts `count` values in place; (min, max) is the record's range.
    using Conversion = ZeloraDSP::MappingFunction;

    ControlParameter() = default;
    ControlParameter(juce::String name, ZeloraDSP::Parameter* parameter) : name(std::move(name)), parameter(parameter)
    {
    }
    ControlParameter(juce::String name, ZeloraDSP::Parameter* parameter, float defaultValue, juce::String unit,
                     float min, float max, Conversion toNormalised, Conversion fromNormalised)
        : name(std::move(name)),
          parameter(parameter),
          customControl(true),
          defaultValue(defaultValue),
          unit(std::move(unit)),
          min(min),
          max(max),
          toNormalised(toNormalised),
          fromNormalised(fromNormalised)
    {
    }

    juce::String name;                         // row title in the control editor
    ZeloraDSP::Parameter* parameter = nullptr; // null for a display-only parameter
    bool customControl = false;                // the fields below replace the parameter's own
    float defaultValue = 0.0f;                 // custom default, applied without conversion
    juce::String unit;                         // custom unit text; "" = the parameter's unit text
    float min = 0.0f;                          // custom display range
    float max = 0.0f;
    Conversion toNormalised = nullptr;   // display values -> host 0..1; null = linear over min..max
    Conversion fromNormalised = nullptr; // host 0..1 -> display values; null = linear over min..max
};
