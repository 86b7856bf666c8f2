#pragma once
// What the programs that load the built bundles through JUCE's hosting share.

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

namespace PluginHostRig
{
// Finds the built plug-in the way a host does for the format ("VST3" or
// "LV2"): VST3 by its bundle, LV2 by its URI on the LV2 search path.
inline std::unique_ptr<juce::PluginDescription> findPlugin(juce::AudioPluginFormatManager& formats,
                                                           const juce::String& formatName)
{
    for (auto* format : formats.getFormats())
    {
        if (format->getName() != formatName)
            continue;
        juce::OwnedArray<juce::PluginDescription> found;
        if (formatName == "LV2")
        {
            format->searchPathsForPlugins(juce::FileSearchPath(ZELORA_LV2_FOLDER), false);
            format->findAllTypesForFile(found, ZELORA_PLUGIN_URI);
        }
        else
        {
            format->findAllTypesForFile(found, ZELORA_VST3_BUNDLE);
        }
        if (found.size() == 1)
            return std::unique_ptr<juce::PluginDescription>(found.removeAndReturn(0));
    }
    return {};
}
} // namespace PluginHostRig
