#pragma once

#include <map>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "Common/Parameters/Parameter.h"

// The configuration table of a mutable container, supplied by the product
// that uses one: for every configuration name, the controls to show, top to
// bottom. Entry i describes the control of position i, which shows
// parameter i (0, 1 or 2). The records belong to the table's owner.
namespace MutableConfiguration
{
// How position i's host value (0..1) is shown and typed.
struct ValueSettings
{
    float defaultValue = 0.0f; // host units: what a double click restores
    float min = 0.0f;          // the displayed range
    float max = 1.0f;
    juce::String unit; // appended to the displayed value
    // Host values -> displayed values, in place; null: min + v x (max - min).
    ZeloraDSP::MappingFunction toPlain = nullptr;
    // Displayed values -> host values; null: linear over min..max. Only the
    // control editor uses it.
    ZeloraDSP::MappingFunction toNormalised = nullptr;
    // The position greyed while this position's parameter is 0; -1: none.
    int greyTarget = -1;
};

enum Kind : int
{
    kSlider = 0,
    kKnob = 1,
    kToggle = 2,
    kRadioGroup = 3
};

struct Control
{
    int kind = kKnob;                  // a Kind; entries of other kinds are skipped
    int weight = 1;                    // share of the container's height
    std::string title;                 // shown upper case
    ValueSettings* settings = nullptr; // not owned
};

using Table = std::map<std::string, std::vector<Control*>>;
} // namespace MutableConfiguration
