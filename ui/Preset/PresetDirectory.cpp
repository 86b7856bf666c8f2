/*
 * Creates the browser's directories, giving the three collections fixed names and a pack folder
 * its upper-cased name, and orders them by type, then by the maker flag, then by name.
 */
#include "Preset/PresetDirectory.h"

namespace
{
juce::String fixedName(PackInfo::DirectoryType type, const juce::String& name)
{
    switch (type)
    {
    case PackInfo::kAll:
        return "ALL";
    case PackInfo::kUser:
        return "USER";
    case PackInfo::kFavourites:
        return "FAVOURITES";
    case PackInfo::kPack:
        // Only a pack keeps the name it is given; the collections ignore theirs.
        break;
    }
    return name;
}
} // namespace

PresetDirectory::PresetDirectory(PackInfo::DirectoryType type, juce::String name) : PresetObject(fixedName(type, name))
{
    objectType = kDirectory;
    packInfo.type = type;
}

PresetDirectory::PresetDirectory(juce::File folder) : PresetObject(folder.getFileName().toUpperCase())
{
    objectType = kDirectory;
    packInfo.type = PackInfo::kPack;
    file = std::move(folder);
}

bool PresetDirectory::operator<(const PresetDirectory& other) const
{
    // The enum's numbers set the order: ALL 0, USER 1, FAVOURITES 2, packs 3.
    if (packInfo.type != other.packInfo.type)
        return packInfo.type < other.packInfo.type;
    if (packInfo.isMakerPack != other.packInfo.isMakerPack)
        return packInfo.isMakerPack;
    return name.compare(other.name) < 0;
}

bool PresetDirectory::compareDirectories(PresetDirectory* first, PresetDirectory* second)
{
    return *first < *second;
}
