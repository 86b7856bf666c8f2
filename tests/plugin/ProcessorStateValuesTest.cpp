// Values that reach the processor from a host state or a preset file, read
// back as the host reads them: what a corrupt or hand-edited session or
// preset holds never becomes a value outside a parameter's range, and a
// restored state is what the host reads afterwards, whatever the host had
// set in between.
#include "plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace ProcessorRig;
using namespace ArpParameterIndex;

namespace
{
class ProcessorStateValuesTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};

// The processor's own getParameters is the preset manager's; the host asks the base.
const juce::Array<juce::AudioProcessorParameter*>& hostParameters(juce::AudioProcessor& p)
{
    return p.getParameters();
}

float plainOf(const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1(p.getValue());
}

// An odd value and what the parameter must read after it was loaded.
struct OddValue
{
    int index;
    const char* text;
    enum Expected
    {
        Default,
        Maximum,
        Minimum
    } expected;
};

// Float parameters with and without a mapping, integers and on/off
// parameters, each given one odd text. (Choices that presets store by their
// label text are read by label, where a text no label matches gives 0.)
const OddValue oddValues[] = {
    {kFixedVelocity, "nan", OddValue::Default},   {kLfo1TimeShape, "inf", OddValue::Default},
    {kSequencerSnap, "-inf", OddValue::Default},  {kStep01Value + 6, "abc", OddValue::Default},
    {kSynthDelayFeedback, "", OddValue::Default}, {kOctaveRange, "1e300", OddValue::Maximum},
    {kOctaveOffset, "-1e300", OddValue::Minimum}, {kForwardAndBackward, "12 apples", OddValue::Default},
    {kGate, " NaN ", OddValue::Default},
};

// Sets every host parameter of the processor to a random value in 0..1, as
// hosts and automation curves do, between legal values included.
void randomise(ArpProcessor& p, juce::Random& random)
{
    for (auto* parameter : hostParameters(p))
        parameter->setValueNotifyingHost(random.nextFloat());
}

// Checks every host parameter after the odd values were loaded: the odd ones
// as expected, every value finite and in range, the others as in `reference`.
void expectSafeValues(ArpProcessor& loaded, ArpProcessor& reference, float tolerance = 0.0f)
{
    for (const auto& o : oddValues)
    {
        auto& p = *loaded.hostParameter(o.index);
        SCOPED_TRACE(p.paramID + " given \"" + o.text + "\"");
        const auto& range = p.getNormalisableRange();
        const float expected = o.expected == OddValue::Maximum   ? range.end
                               : o.expected == OddValue::Minimum ? range.start
                                                                 : p.convertFrom0to1(p.getDefaultValue());
        EXPECT_EQ(plainOf(p), expected);
    }
    for (int i = 0; i < hostParameters(loaded).size(); ++i)
    {
        auto& p = *dynamic_cast<juce::RangedAudioParameter*>(hostParameters(loaded)[i]);
        auto& r = *dynamic_cast<juce::RangedAudioParameter*>(hostParameters(reference)[i]);
        SCOPED_TRACE(p.paramID);
        ASSERT_TRUE(std::isfinite(p.getValue()));
        EXPECT_GE(p.getValue(), 0.0f);
        EXPECT_LE(p.getValue(), 1.0f);
        EXPECT_GE(plainOf(p), p.getNormalisableRange().start);
        EXPECT_LE(plainOf(p), p.getNormalisableRange().end);
        bool isOdd = false;
        for (const auto& o : oddValues)
            isOdd = isOdd || loaded.hostParameter(o.index) == &p;
        if (!isOdd)
        {
            // The reference's value as saved: the legal value nearest it.
            EXPECT_NEAR(p.getValue(), r.convertTo0to1(plainOf(r)), tolerance) << "the rest of the state loads";
        }
    }
}

TEST_F(ProcessorStateValuesTest, AStateWithValuesThatAreNoNumbersLoadsSafely)
{
    auto source = makeProcessor();
    juce::Random random(11);
    randomise(*source, random);
    juce::MemoryBlock block;
    source->getStateInformation(block);
    auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    for (const auto& o : oddValues)
    {
        auto* child = xml->getChildByAttribute("id", source->hostParameter(o.index)->paramID);
        ASSERT_NE(child, nullptr);
        child->setAttribute("value", o.text);
    }
    juce::AudioProcessor::copyXmlToBinary(*xml, block);

    auto loaded = makeProcessor();
    randomise(*loaded, random);
    loaded->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    expectSafeValues(*loaded, *source);
}

TEST_F(ProcessorStateValuesTest, APresetFileWithValuesThatAreNoNumbersLoadsSafely)
{
    auto source = makeProcessor();
    juce::Random random(12);
    randomise(*source, random);
    // Values a preset stores by label stay numbers here.
    for (const auto& o : oddValues)
        source->hostParameter(o.index)->setValueNotifyingHost(0.0f);
    auto* presets = source->getPresetManager();
    const auto name = presets->savePresetAs("Odd values", {});
    ASSERT_TRUE(name.isNotEmpty());
    ASSERT_NE(presets->currentPreset, nullptr);
    const auto file = presets->currentPreset->file;
    ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();

    // Hand-edited: each odd parameter's number replaced by the odd text.
    auto text = file.loadFileAsString();
    for (const auto& o : oddValues)
    {
        const auto key = "<key>" + source->hostParameter(o.index)->paramID + "</key>";
        const int at = text.indexOf(key);
        ASSERT_GE(at, 0) << key;
        const int open = text.indexOf(at + key.length(), ">");
        const int close = text.indexOf(open, "</");
        ASSERT_GT(close, open);
        text = text.replaceSection(open + 1, close - open - 1, o.text);
    }
    ASSERT_TRUE(file.replaceWithText(text));

    auto loaded = makeProcessor();
    randomise(*loaded, random);
    auto* loadedPresets = loaded->getPresetManager();
    Preset* odd = nullptr;
    for (auto* preset : loadedPresets->presets)
        if (preset->name == name.toUpperCase())
            odd = preset;
    ASSERT_NE(odd, nullptr);
    ASSERT_TRUE(loadedPresets->setPreset(odd));
    // Preset files hold decimal texts of a few digits.
    expectSafeValues(*loaded, *source, 1.0e-5f);
    ASSERT_TRUE(file.deleteFile());
}

// The host's round trip: save, let automation move every parameter (on/off
// and choice parameters to values between legal ones too), restore, read.
TEST_F(ProcessorStateValuesTest, EveryParameterReadsTheRestoredValue)
{
    auto p = makeProcessor();
    juce::Random random(13);
    randomise(*p, random);
    juce::MemoryBlock saved;
    p->getStateInformation(saved);
    std::vector<float> expected;
    // The saved values as a host reads them once the plug-in took them over.
    auto reference = makeProcessor();
    reference->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    for (auto* parameter : hostParameters(*reference))
        expected.push_back(parameter->getValue());

    for (int round = 0; round < 3; ++round)
    {
        randomise(*p, random);
        p->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        for (int i = 0; i < hostParameters(*p).size(); ++i)
            EXPECT_EQ(hostParameters(*p)[i]->getValue(), expected[static_cast<size_t>(i)])
                << dynamic_cast<juce::RangedAudioParameter*>(hostParameters(*p)[i])->paramID;
    }
}

// LV2 hosts learn values only from the plug-in's announcements: a restore
// announces every parameter, changed or not.
TEST_F(ProcessorStateValuesTest, ARestoreAnnouncesEveryParameterToTheHost)
{
    struct Announcements : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override { indices.insert(index); }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        std::set<int> indices;
    } announcements;

    auto p = makeProcessor();
    juce::MemoryBlock saved;
    p->getStateInformation(saved);
    p->addListener(&announcements);
    p->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    p->removeListener(&announcements);
    EXPECT_EQ(announcements.indices.size(), static_cast<size_t>(hostParameters(*p).size()));
}
} // namespace
