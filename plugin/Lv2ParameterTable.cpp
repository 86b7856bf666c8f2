// Build tool: writes, as JSON, how an LV2 host should present each host
// parameter of the product, from the very parameter objects that the VST3
// and the LV2 plug-ins publish. The LV2 bundle's description is completed
// from it after JUCE has written its own (tidy_lv2_bundle.py):
//   {"id": ..., "kind": "toggle"}            an on/off parameter
//   {"id": ..., "kind": "integer"}           whole numbers shown as such
//   {"id": ..., "kind": "choice", "labels": [text of the minimum, ..., of the maximum]}
//   {"id": ..., "kind": "float"}
// A whole-number parameter whose texts are not its numbers (a play mode's
// name, a note name, a rate) is a choice, so that LV2 hosts show its texts
// as VST3 hosts do.
//   zelora_lv2_parameter_table <output.json>
#include <cstdio>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ArpDSPKernel.h"
#include "Processors/ParameterLayout.h"

namespace
{
// Only holds the parameter tree: the product's processor would also start
// its online fetch and read the user's presets, which a build must not do.
class ParameterHolder : public juce::AudioProcessor
{
public:
    explicit ParameterHolder(ZeloraDSP::ParameterList& list)
        : tree(*this, nullptr, "Parameters", ParameterLayout::createParameterLayout(list))
    {
    }

    const juce::String getName() const override { return {}; }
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

private:
    juce::AudioProcessorValueTreeState tree;
};

juce::var describe(juce::RangedAudioParameter& parameter)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty("id", parameter.paramID);
    const auto& range = parameter.getNormalisableRange();

    if (dynamic_cast<juce::AudioParameterBool*>(&parameter) != nullptr)
    {
        entry->setProperty("kind", "toggle");
    }
    else if (dynamic_cast<juce::AudioParameterInt*>(&parameter) != nullptr)
    {
        juce::Array<juce::var> labels;
        bool textsAreNumbers = true;
        for (int value = static_cast<int>(range.start); value <= static_cast<int>(range.end); ++value)
        {
            const auto text = parameter.getText(parameter.convertTo0to1(static_cast<float>(value)), 1024);
            textsAreNumbers = textsAreNumbers && text == juce::String(value);
            labels.add(text);
        }
        entry->setProperty("kind", textsAreNumbers ? "integer" : "choice");
        if (!textsAreNumbers)
            entry->setProperty("labels", labels);
    }
    else
    {
        entry->setProperty("kind", "float");
    }
    return juce::var(entry);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output.json>\n", argv[0]);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    auto kernel = std::make_unique<ArpDSPKernel>();
    ParameterHolder holder(*kernel->getParameters());

    juce::Array<juce::var> table;
    for (auto* parameter : holder.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            table.add(describe(*ranged));

    const juce::File output(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    if (!output.replaceWithText(juce::JSON::toString(juce::var(table))))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
