#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ZeloraDSP
{
class ParameterList;
}

// What the preset manager asks of the processor; it never touches the
// parameter tree itself.
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    // Replaces the plug-in's parameter state and applies it to the DSP.
    virtual void replaceTreeState(juce::ValueTree tree) = 0;
    // Stores the favourites text in the settings file.
    virtual void saveFavoritePresets(juce::String favourites) = 0;
    // Reads the favourites text from the settings file and, when it is not
    // empty, hands it to PresetManager::retrieveFavoritePresets.
    virtual void retrieveFavoritePresets() = 0;
    virtual ZeloraDSP::ParameterList* getParameters() = 0;
    // A copy of the current parameter state.
    virtual juce::ValueTree getCurrentTreeState() = 0;
};
