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
#include "Processors/ParameterTreeHolder.h"

namespace
{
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
    // Not the product's processor: a build must not start its online fetch
    // nor read the user's presets.
    ParameterTreeHolder holder(*kernel->getParameters());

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
