#pragma once
// Shared pieces of the ui tests: the product's parameter tree as the plug-in
// builds it, a preset-manager delegate over it, and a private home folder.

#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ArpParameterList.h"
#include "Preset/PresetManagerDelegate.h"
#include "Processors/ParameterLayout.h"
#include "support/ScopedTestHome.h"

namespace PresetTestSupport
{
// The smallest processor that can own a parameter tree.
class HostProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Test"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};

// The product's parameter table behind a parameter tree "Parameters".
struct ParameterTree
{
    ParameterTree()
        : tree(processor, nullptr, "Parameters", ParameterLayout::createParameterLayout(parameters))
    {
    }

    float value(const juce::String& id) const { return tree.getRawParameterValue(id)->load(); }

    // Sets a plain value the way the host does.
    void set(const juce::String& id, float plainValue)
    {
        auto* p = tree.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    ArpParameterList parameters;
    HostProcessor processor;
    juce::AudioProcessorValueTreeState tree;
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
