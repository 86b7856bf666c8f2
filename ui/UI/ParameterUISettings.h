#pragma once

#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

class UIContainer;

// How one parameter gets its control: what the control builder is handed,
// or a ready-made control. A plain value, copied freely; it never owns the
// custom container (once the editor has taken it, the editor deletes it).
struct ParameterUISettings
{
    ParameterUISettings() = default;
    // sectionColor stays black and customContainer null. connectors always
    // ends up with its two entries (left, right): missing ones are false,
    // extra ones are dropped, so readers may index both.
    ParameterUISettings(std::string label, int controlType, std::vector<int> linkedParameters,
                        std::vector<std::string> valueNames, std::vector<bool> connectors,
                        std::vector<juce::Colour> colors);

    std::string label;                          // title handed to the builder
    int controlType = -1;                       // builder's type code; -1 builds nothing
    std::vector<int> linkedParameters;          // further parameter indices for the builder
    std::vector<std::string> valueNames;        // value labels for the builder
    std::vector<bool> connectors{false, false}; // connector lines: left, right
    std::vector<juce::Colour> colors;           // colours for the builder
    // The colour of the section that shows the parameter (the editor writes it).
    juce::Colour sectionColor = juce::Colours::black;
    // Used instead of the builder whatever controlType holds; not owned.
    UIContainer* customContainer = nullptr;
};
