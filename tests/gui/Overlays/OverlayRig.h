#pragma once
// Shared pieces of the overlay and preset-browser tests: message pumping, a
// link launcher that records instead of starting a browser, and a preset
// manager over a private home with a few user presets.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "Binaries/FactoryPresets.h"
#include "Preset/PresetManager.h"
#include "UI/LinkOpener.h"
#include "ui/PresetRig.h"

namespace OverlayTestSupport
{
// JUCE posts text-change and Return notifications: deliver them.
inline void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

// Records what the link opener would start.
struct RecordingLauncher
{
    std::vector<juce::StringArray> started;
    LinkOpener::ScopedLauncher scope{[this](const juce::StringArray& command) {
        started.push_back(command);
        return true;
    }};
};

// The plist text of a user preset file with the given categories.
inline juce::String presetText(std::vector<juce::String> categories)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (!categories.empty())
    {
        text << "<key>Categories</key><array>";
        for (const auto& c : categories)
            text << "<string>" << c << "</string>";
        text << "</array>";
    }
    return text + "</dict></plist>";
}

// A real preset manager (factory archive and user folder) in a private home.
class PresetRig
{
public:
    ~PresetRig() { manager.reset(); }

    // Writes the user presets (name -> categories), then starts the manager.
    void start(std::vector<std::pair<juce::String, std::vector<juce::String>>> userPresets)
    {
        home.userPresets().createDirectory();
        for (const auto& [name, categories] : userPresets)
            ASSERT_TRUE(home.userPresets().getChildFile(name + ".arpprs").replaceWithText(presetText(categories)));
        manager = std::make_unique<PresetManager>("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser());
        managerDelegate.manager = [this](juce::String text) { manager->retrieveFavoritePresets(text); };
        manager->init(&managerDelegate, nullptr, host.tree.copyState());
    }

    PresetDirectory* directory(const juce::String& name) const
    {
        for (auto* d : manager->directories)
            if (d->name == name)
                return d;
        return nullptr;
    }

    Preset* preset(const juce::String& name, bool user) const
    {
        for (auto* p : manager->presets)
            if (p->name == name && p->isUser() == user)
                return p;
        return nullptr;
    }

    // The presets the browser shows for that directory.
    std::vector<Preset*> presetsOf(const juce::String& directoryName)
    {
        manager->selectedDirectory = directory(directoryName);
        return manager->filterPresets();
    }

    TestSupport::ScopedTestHome home;
    PresetTestSupport::ParameterTree host;
    PresetTestSupport::TestDelegate managerDelegate{host};
    std::unique_ptr<PresetManager> manager;
};
} // namespace OverlayTestSupport
