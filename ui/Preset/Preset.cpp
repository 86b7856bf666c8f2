/*
 * Builds presets and keeps each one listed in its directory. The common constructor fills the
 * collections with "ALL" and the extras, then registers the preset with its directory; the file
 * and archive constructors then set the kind and the source, and the destructor takes the pointer
 * out again. A favourite adds "FAVOURITES" to the collections, which the manager's filter matches
 * against. Ordering puts the default first, then sorts by name, then user presets, then directory
 * name.
 */
#include "Preset/Preset.h"

#include <algorithm>

#include "Preset/PresetDirectory.h"
#include "Preset/PresetParser.h"

namespace
{
const juce::String kAllCollection = "ALL";
const juce::String kFavouritesCollection = "FAVOURITES";
const juce::String kUserCollection = "USER";

// A preset without a directory compares with an empty directory name, so both comparisons still
// work on it.
juce::String directoryNameOf(const Preset& preset)
{
    return preset.directory != nullptr ? preset.directory->name : juce::String();
}
} // namespace

Preset::Preset(juce::String presetName, PresetDirectory* presetDirectory, std::vector<juce::String> extraCollections,
               std::vector<juce::String> presetCategories)
    : PresetObject(std::move(presetName)), directory(presetDirectory), categories(std::move(presetCategories))
{
    // Room for "ALL", the extras and a later "FAVOURITES".
    collections.reserve(extraCollections.size() + 2);
    collections.push_back(kAllCollection);
    for (auto& c : extraCollections)
        collections.push_back(std::move(c));
    if (directory != nullptr)
        directory->presets.push_back(this);
}

Preset::Preset(juce::File presetFile, juce::String presetName, PresetDirectory* presetDirectory,
               std::vector<juce::String> extraCollections, std::vector<juce::String> presetCategories)
    : Preset(std::move(presetName), presetDirectory, std::move(extraCollections), std::move(presetCategories))
{
    // Overrides the kDefaultPreset kind that the delegated constructor leaves.
    kind = kPackFilePreset;
    file = std::move(presetFile);
}

Preset::Preset(int entryIndex, juce::String presetName, PresetDirectory* presetDirectory,
               std::vector<juce::String> extraCollections, std::vector<juce::String> presetCategories)
    : Preset(std::move(presetName), presetDirectory, std::move(extraCollections), std::move(presetCategories))
{
    kind = kArchivePreset;
    zipIndex = entryIndex;
}

// Not added to the directory's list, so the first directory's count leaves it out; the manager
// loads a copy of its own default state instead.
Preset::Preset(juce::ValueTree, PresetDirectory* presetDirectory) : PresetObject("DEFAULT"), directory(presetDirectory)
{
    collections.push_back(kAllCollection);
}

Preset::~Preset()
{
    if (directory != nullptr)
    {
        auto& list = directory->presets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

Preset* Preset::MakeUserPreset(juce::File presetFile, juce::String presetName, PresetDirectory* presetDirectory,
                               std::vector<juce::String> presetCategories)
{
    auto* preset = new Preset(std::move(presetFile), std::move(presetName), presetDirectory, {kUserCollection},
                              std::move(presetCategories));
    // A user preset goes through the pack-file constructor and is then re-kinded, so isUser holds
    // for it.
    preset->kind = kUserPreset;
    return preset;
}

void Preset::setIsFavorite(bool isFavourite)
{
    favourite = isFavourite;
    // Unfavouring removes every copy; the manager clears the flag before setting it, so only one
    // copy is ever added.
    if (isFavourite)
        collections.push_back(kFavouritesCollection);
    else
        collections.erase(std::remove(collections.begin(), collections.end(), kFavouritesCollection),
                          collections.end());
}

void Preset::checkCategories(PresetParser* parser)
{
    // Archive presets have no file to read, so they keep their parsed categories.
    if (kind == kArchivePreset || parser == nullptr)
        return;
    categories = parser->categoriesFromFile(file);
}

bool Preset::operator<(const Preset& other) const
{
    // The default compares lowest, so a later sort keeps it at the front where
    // sortPresetsAfterRetrieving put it.
    if (isDefault() != other.isDefault())
        return isDefault();
    if (const int byName = name.compare(other.name); byName != 0)
        return byName < 0;
    if (isUser() != other.isUser())
        return isUser();
    return directoryNameOf(*this).compare(directoryNameOf(other)) < 0;
}

bool Preset::operator==(const Preset& other) const
{
    return name == other.name && directoryNameOf(*this) == directoryNameOf(other);
}

bool Preset::comparePresets(Preset* first, Preset* second)
{
    return *first < *second;
}
