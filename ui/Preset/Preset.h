#pragma once

#include <vector>

#include <juce_data_structures/juce_data_structures.h>

#include "Preset/PresetObject.h"

class PresetDirectory;
class PresetParser;

// One loadable preset. It knows where its values come from (a user file, a
// pack file, an entry of the factory archive or the default state); the
// preset manager reads them when the preset is loaded.
class Preset : public PresetObject
{
public:
    enum PresetKind
    {
        kUserPreset = 1,
        kDefaultPreset = 2,
        kArchivePreset = 3,
        kPackFilePreset = 4
    };

    // Every constructor but the "DEFAULT" one adds the preset to its
    // directory's list; the destructor takes it out again.
    Preset(juce::String name, PresetDirectory* directory, std::vector<juce::String> collections,
           std::vector<juce::String> categories);
    Preset(juce::File file, juce::String name, PresetDirectory* directory, std::vector<juce::String> collections,
           std::vector<juce::String> categories);
    Preset(int zipIndex, juce::String name, PresetDirectory* directory, std::vector<juce::String> collections,
           std::vector<juce::String> categories);
    // The preset "DEFAULT", loaded from the plug-in's default state.
    Preset(juce::ValueTree defaultState, PresetDirectory* directory);
    ~Preset() override;

    Preset(const Preset&) = delete;
    Preset& operator=(const Preset&) = delete;

    static Preset* MakeUserPreset(juce::File file, juce::String name, PresetDirectory* directory,
                                  std::vector<juce::String> categories);

    bool isUser() const { return kind == kUserPreset; }
    bool isDefault() const { return kind == kDefaultPreset; }
    void setIsFavorite(bool isFavourite);

    // Re-reads the categories from the preset's file (archive presets keep theirs).
    void checkCategories(PresetParser* parser);

    // "DEFAULT" first, then by name; presets of equal name list the user's
    // own first and then by directory, so that a selection by name is the
    // same on every run and finds a user preset that shares a factory name.
    bool operator<(const Preset& other) const;
    // Same name in a directory of the same name.
    bool operator==(const Preset& other) const;
    static bool comparePresets(Preset* first, Preset* second);

    int kind = kDefaultPreset;
    PresetDirectory* directory = nullptr;
    bool favourite = false;
    // "ALL", the own directory's name, and "FAVOURITES" while a favourite.
    std::vector<juce::String> collections;
    // Lower case.
    std::vector<juce::String> categories;
    int zipIndex = -1;
};
