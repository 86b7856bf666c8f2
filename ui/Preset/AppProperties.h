#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

// The per-user settings file, shared by every instance of the plug-in; it
// keeps the favourite presets.
class AppProperties
{
public:
    AppProperties();

    // Stores the favourites text and writes the file.
    void saveFavoritePresets(juce::String favourites);
    // Re-reads the file, so that favourites changed by another instance are
    // seen; empty when there are none.
    juce::String retrieveFavoritePresets();
    // True when the file, as last read or written, holds a favourites entry,
    // even an empty one (every star was taken off).
    bool holdsFavoritePresets() const;

    // The settings of this platform: on Linux "~/.config/ZELORA/ZELORA Arpeggiator/
    // ZELORA Arpeggiator.settings".
    static juce::PropertiesFile::Options options();

    std::unique_ptr<juce::PropertiesFile> properties;
};
