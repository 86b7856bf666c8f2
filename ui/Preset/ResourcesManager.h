#pragma once

#include <juce_core/juce_core.h>

// The folders where presets live. Every query creates the missing levels of
// its path and answers an empty juce::File when a level cannot be made.
class ResourcesManager
{
public:
    // Documents / "ZELORA" / "ZELORA Arpeggiator" [/ subFolder].
    static juce::File getUserDirectory(juce::String subFolder);
    // The shared presets folder of macOS ("/Library/Audio/Presets/ZELORA/
    // ZELORA Arpeggiator" [/ subFolder]); there is no such folder elsewhere,
    // and the answer there is always an empty juce::File.
    static juce::File getResourcesDirectory(juce::String subFolder);
    // True when the folder exists or could be created.
    static bool checkDirectory(juce::File folder);
};
