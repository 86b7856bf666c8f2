#pragma once

#include <juce_core/juce_core.h>

// Common base of the rows of the preset browser: a preset or a directory.
class PresetObject
{
public:
    enum ObjectType
    {
        kPreset = 0,
        kDirectory = 1
    };

    explicit PresetObject(juce::String name) : name(std::move(name)) {}
    virtual ~PresetObject() = default;

    // Display name and identity; upper case for presets and packs.
    juce::String name;
    int objectType = kPreset;
    // The preset file, or the pack folder of a pack found on disk.
    juce::File file;
};
