#pragma once

#include <juce_core/juce_core.h>

// Description of one directory of the preset browser: the three fixed
// collections and the preset packs.
struct PackInfo
{
    enum DirectoryType
    {
        kAll = 0,
        kUser = 1,
        kFavourites = 2,
        kPack = 3
    };

    DirectoryType type = kAll;
    juce::String name;
    juce::String description;
    juce::URL webURL;
    // One of the maker's own packs: listed before every other pack.
    bool isMakerPack = false;
};
