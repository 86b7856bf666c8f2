#pragma once

#include <cstdlib>
#include <unistd.h>

#include <juce_core/juce_core.h>

namespace TestSupport
{
// Points HOME at a fresh folder of its own for the life of the object, so
// that tests running side by side never share preset folders or settings.
// It lies inside the temporary home that CTest provides (or the system's
// temporary folder when a test binary is run by hand), never in a real home.
class ScopedTestHome
{
public:
    ScopedTestHome()
    {
        const char* current = std::getenv("HOME");
        previous = current != nullptr ? current : "";
        auto base = previous.contains("test-home") ? juce::File(previous)
                                                   : juce::File::getSpecialLocation(juce::File::tempDirectory);
        folder = base.getChildFile("ui-tests").getNonexistentChildFile("home-" + juce::String(getpid()), {}, false);
        folder.createDirectory();
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedTestHome()
    {
        setenv("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File documents() const { return folder.getChildFile("Documents"); }
    juce::File productFolder() const { return documents().getChildFile("ZELORA").getChildFile("ZELORA Arpeggiator"); }
    juce::File userPresets() const { return productFolder().getChildFile("Presets"); }

    juce::File folder;

private:
    juce::String previous;
};
} // namespace TestSupport
