#pragma once
// Shared pieces of the ui tests: the product's parameter tree as the plug-in
// builds it, a preset-manager delegate over it, and a private home folder.

#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ArpParameterList.h"
#include "Preset/PresetManagerDelegate.h"
#include "Processors/ParameterTreeHolder.h"
#include "support/ScopedTestHome.h"

namespace PresetTestSupport
{
// The product's parameter table behind a parameter tree "Parameters".
struct ParameterTree
{
    float value(const juce::String& id) const { return tree.getRawParameterValue(id)->load(); }

    // Sets a plain value the way the host does.
    void set(const juce::String& id, float plainValue)
    {
        auto* p = tree.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    ArpParameterList parameters;
    ParameterTreeHolder processor{parameters};
    juce::AudioProcessorValueTreeState& tree = processor.tree;
};

// The processor's side of the preset manager, over a parameter tree.
class TestDelegate : public PresetManagerDelegate
{
public:
    explicit TestDelegate(ParameterTree& t) : host(t) {}

    void replaceTreeState(juce::ValueTree state) override
    {
        ++replaceCount;
        host.tree.replaceState(state);
    }
    void saveFavoritePresets(juce::String text) override { storedFavourites = text; }
    void retrieveFavoritePresets() override
    {
        ++favouriteReads;
        if (storedFavourites.isNotEmpty() && manager != nullptr)
            manager(storedFavourites);
    }
    ZeloraDSP::ParameterList* getParameters() override { return &host.parameters; }
    juce::ValueTree getCurrentTreeState() override { return host.tree.copyState(); }

    ParameterTree& host;
    juce::String storedFavourites;
    // Where retrieveFavoritePresets hands a non-empty text, as the processor does.
    std::function<void(juce::String)> manager;
    int replaceCount = 0;
    int favouriteReads = 0;
};

using TestSupport::ScopedTestHome;
} // namespace PresetTestSupport
