/*
 * Builds the control settings of one parameter from their parts.
 */
#include "UI/ParameterUISettings.h"

ParameterUISettings::ParameterUISettings(std::string label_, int controlType_, std::vector<int> linkedParameters_,
                                         std::vector<std::string> valueNames_, std::vector<bool> connectors_,
                                         std::vector<juce::Colour> colors_)
    : label(std::move(label_)),
      controlType(controlType_),
      linkedParameters(std::move(linkedParameters_)),
      valueNames(std::move(valueNames_)),
      connectors(std::move(connectors_)),
      colors(std::move(colors_))
{
    // Example: {true} becomes {true, false}, and {true, true, true} becomes {true, true}.
    connectors.resize(2, false);
}
