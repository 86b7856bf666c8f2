#pragma once
// A processor that does nothing but own the host parameters of a parameter
// list, in a tree "Parameters" built the way the product's processor builds
// it. For what needs the host parameters without the product's processor,
// which would also start its online fetch and read the user's presets: the
// LV2 parameter table written at build time, and tests.

#include <juce_audio_processors/juce_audio_processors.h>

#include "Processors/ParameterLayout.h"

class ParameterTreeHolder : public juce::AudioProcessor
{
public:
    explicit ParameterTreeHolder(ZeloraDSP::ParameterList& list, juce::UndoManager* undoManager = nullptr)
        : tree(*this, undoManager, "Parameters", ParameterLayout::createParameterLayout(list))
    {
    }

    const juce::String getName() const override { return "parameters"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};
