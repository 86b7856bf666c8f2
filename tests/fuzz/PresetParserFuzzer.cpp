// libFuzzer entry: any bytes, read the way the plug-in reads a preset file,
// through every reader of the preset parser and back through the writer.
// Beyond not crashing, every loaded value must be a finite number inside its
// parameter's range, and writing the loaded state and reading it again must
// give the same state (to the six digits that numbers keep).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "ArpParameterList.h"
#include "Common/Parameters/ParameterList.h"
#include "Preset/PresetParser.h"

namespace
{
struct Fixture
{
    Fixture()
    {
        std::vector<ZeloraDSP::Parameter*> sorted(parameters.dspParameters);
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
        for (auto* p : sorted)
            defaultState.appendChild(
                juce::ValueTree("PARAM", {{"id", juce::String(p->name)}, {"value", p->defaultValue}}), nullptr);
    }

    ArpParameterList parameters;
    juce::ValueTree defaultState{"Parameters"};
    PresetParser parser;
};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool storedByText(const ZeloraDSP::Parameter& p)
{
    return p.destinationGroup != nullptr || (p.flags & ZeloraDSP::kFlagStoredByLabel) != 0;
}

void checkState(Fixture& f, const juce::ValueTree& state)
{
    require(state.getNumChildren() == f.defaultState.getNumChildren());
    for (auto* p : f.parameters.dspParameters)
    {
        const double value = state.getChildWithProperty("id", juce::String(p->name)).getProperty("value");
        require(std::isfinite(value) && value >= p->min && value <= p->max);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture f;

    juce::MemoryInputStream input(data, size, false);
    juce::XmlDocument document(PresetParser::readDocumentText(input));
    const auto loaded = f.parser.valueTreeFromPreset(f.defaultState, &document, &f.parameters);
    checkState(f, loaded.state);
    const auto categories = f.parser.categoriesFromPreset(&document);
    f.parser.packInfoFromPlist(&document);

    const auto written = f.parser.presetFromValueTree(loaded.state, &f.parameters, categories);
    require(written != nullptr);
    juce::XmlDocument again(written->toString());
    const auto reloaded = f.parser.valueTreeFromPreset(f.defaultState, &again, &f.parameters);
    checkState(f, reloaded.state);
    for (const auto& category : f.parser.categoriesFromPreset(&again))
        require(category == category.toLowerCase());

    for (auto* p : f.parameters.dspParameters)
    {
        const juce::String id(p->name);
        const double first = loaded.state.getChildWithProperty("id", id).getProperty("value");
        const double second = reloaded.state.getChildWithProperty("id", id).getProperty("value");
        if (storedByText(*p))
            require(std::trunc(first) == second);
        else
            require(std::abs(first - second) <= 1e-5 * std::max(1.0, std::abs(first)));
    }
    return 0;
}
