// The one entry point the host's plug-in wrapper calls.
#include "ArpDSPKernel.h"
#include "ArpProcessor.h"
#include "Binaries/FactoryPresets.h"
#include "Preset/PresetParser.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Creates the DSP kernel and a preset manager over the built-in factory preset archive. It
    // passes both, with the product code and the output buses, to the processor that the host
    // receives.
    auto* kernel = new ArpDSPKernel();
    std::string productCode = "zlraarp";
    auto* presetManager = new PresetManager("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser());
    return new ArpProcessor(kernel, std::move(productCode), presetManager, ArpProcessor::outputBuses());
}
