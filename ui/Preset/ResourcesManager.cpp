/*
 * Builds the preset folders by walking down from a base location one level at a time through
 * descend. It calls checkDirectory at the base and again after each step, so every missing level
 * is created on the way. Any level that is neither a folder nor creatable ends the walk with an
 * empty juce::File.
 */
#include "Preset/ResourcesManager.h"

namespace
{
const char* const kMakerFolder = "ZELORA";
const char* const kProductFolder = "ZELORA Arpeggiator";

juce::File descend(juce::File folder, std::initializer_list<juce::String> levels)
{
    if (!ResourcesManager::checkDirectory(folder))
        return {};
    for (const auto& level : levels)
    {
        // An empty subFolder is skipped, so the product folder itself is answered.
        if (level.isEmpty())
            continue;
        folder = folder.getChildFile(level);
        if (!ResourcesManager::checkDirectory(folder))
            return {};
    }
    return folder;
}
} // namespace

juce::File ResourcesManager::getUserDirectory(juce::String subFolder)
{
    return descend(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory),
                   {kMakerFolder, kProductFolder, subFolder});
}

juce::File ResourcesManager::getResourcesDirectory(juce::String subFolder)
{
#if JUCE_MAC
    return descend(juce::File("/Library"), {"Audio", "Presets", kMakerFolder, kProductFolder, subFolder});
#else
    juce::ignoreUnused(subFolder);
    return {};
#endif
}

bool ResourcesManager::checkDirectory(juce::File folder)
{
    if (folder == juce::File())
        return false;
    if (folder.isDirectory())
        return true;
    return folder.createDirectory().wasOk() && folder.isDirectory();
}
