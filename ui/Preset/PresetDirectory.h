#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "Preset/PackInfo.h"
#include "Preset/PresetObject.h"

class Preset;

// One entry of the browser's directory list: "ALL", "USER", "FAVOURITES" or a pack.
class PresetDirectory : public PresetObject
{
public:
    // "ALL", "USER" and "FAVOURITES" take their fixed names; a pack the given one.
    PresetDirectory(PackInfo::DirectoryType type, juce::String name);
    // A pack found on disk, named after its folder.
    explicit PresetDirectory(juce::File folder);

    // Collections first (ALL, USER, FAVOURITES), then the maker's packs, then
    // every other pack, each group by name.
    bool operator<(const PresetDirectory& other) const;
    static bool compareDirectories(PresetDirectory* first, PresetDirectory* second);

    // The presets whose own directory this is (0 for ALL and FAVOURITES).
    int presetCount() const { return static_cast<int>(presets.size()); }

    PackInfo packInfo;
    juce::Image image;
    // Not owned: the preset manager owns every preset.
    std::vector<Preset*> presets;
};
