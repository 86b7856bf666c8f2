// Saving under a host's comma locale: a host (or a library it loads) may set
// the C locale, or replace the C++ global locale, which also changes how
// JUCE formats numbers. What the processor saves, as a host state or a
// preset file, must be what it saves in the "C" locale, byte for byte, and
// read back to the same values.
#include "plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ScopedCommaLocale.h"

using namespace ProcessorRig;

namespace
{
using Scope = TestSupport::ScopedCommaLocale::Scope;

std::vector<float> valuesOf(juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

// What a save gives and what a fresh instance reads from it.
struct Saved
{
    juce::MemoryBlock state;
    juce::String presetFile;
    std::vector<float> fromState;
    std::vector<float> fromPreset;
};

// Every parameter at a random place in its range (most not a whole number),
// the same places on every call; saved as a state and as a user preset, and
// each loaded into a new processor.
Saved saveAndLoad()
{
    Saved saved;
    auto source = makeProcessor();
    juce::Random random(29);
    for (auto* parameter : static_cast<juce::AudioProcessor&>(*source).getParameters())
        parameter->setValueNotifyingHost(random.nextFloat());
    source->getStateInformation(saved.state);

    auto fromState = makeProcessor();
    fromState->setStateInformation(saved.state.getData(), static_cast<int>(saved.state.getSize()));
    saved.fromState = valuesOf(*fromState);

    auto* presets = source->getPresetManager();
    const auto name = presets->savePresetAs("Host locale", {});
    EXPECT_TRUE(name.isNotEmpty());
    if (presets->currentPreset == nullptr)
        return saved;
    const auto file = presets->currentPreset->file;
    saved.presetFile = file.loadFileAsString();

    auto fromPreset = makeProcessor();
    for (auto* preset : fromPreset->getPresetManager()->presets)
    {
        if (preset->name == name.toUpperCase())
        {
            EXPECT_TRUE(fromPreset->getPresetManager()->setPreset(preset));
        }
    }
    saved.fromPreset = valuesOf(*fromPreset);
    EXPECT_TRUE(file.deleteFile());
    return saved;
}

int differences(const std::vector<float>& a, const std::vector<float>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(ProcessorStateLocale, StatesAndPresetsAreThoseOfTheCLocale)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto expected = saveAndLoad();
    ASSERT_GT(expected.fromState.size(), 100u);
    ASSERT_EQ(expected.fromPreset.size(), expected.fromState.size()) << "the preset was found and loaded";
    // The saved texts hold decimals, where a comma would show.
    const auto xml = juce::AudioProcessor::getXmlFromBinary(expected.state.getData(),
                                                            static_cast<int>(expected.state.getSize()));
    ASSERT_NE(xml, nullptr);
    int fractions = 0;
    for (auto* child : xml->getChildIterator())
        fractions +=
            child->getStringAttribute("value").fromFirstOccurrenceOf(".", false, false).containsAnyOf("123456789") ? 1
                                                                                                                   : 0;
    EXPECT_GT(fractions, 50);
    EXPECT_GT(expected.presetFile.indexOf("<real>"), 0);

    for (const auto scope : {Scope::cLocale, Scope::cAndCppLocales})
    {
        SCOPED_TRACE(scope == Scope::cLocale ? "setlocale" : "std::locale::global");
        TestSupport::ScopedCommaLocale comma(scope);
        ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
        const auto saved = saveAndLoad();
        EXPECT_TRUE(saved.state == expected.state) << "the state's bytes";
        EXPECT_EQ(saved.presetFile, expected.presetFile);
        EXPECT_EQ(differences(saved.fromState, expected.fromState), 0) << "parameters read back differently";
        EXPECT_EQ(differences(saved.fromPreset, expected.fromPreset), 0) << "parameters read back differently";
    }
}
} // namespace
