#include "Processors/ParameterLayout.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Common/Parameters/ParameterList.h"
#include "ui/PresetRig.h"

using PresetTestSupport::ParameterTree;

namespace
{
class ParameterLayoutTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter* parameter(const juce::String& id) const { return host.tree.getParameter(id); }

    juce::String textAt(const juce::String& id, float plain) const
    {
        auto* p = parameter(id);
        return p->getText(p->convertTo0to1(plain), 100);
    }

    static bool onGrid(float normalised) { return ParameterLayout::roundToGrid(normalised) == normalised; }

    ParameterTree host;
};

TEST_F(ParameterLayoutTest, OneHostParameterPerDspParameterInTableOrder)
{
    const auto& hostParameters = host.processor.getParameters();
    ASSERT_EQ(hostParameters.size(), 141);
    ASSERT_EQ(host.parameters.dspParameters.size(), 141u);
    for (int i = 0; i < hostParameters.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(hostParameters[i]);
        ASSERT_NE(p, nullptr);
        const juce::String id(host.parameters.dspParameters[static_cast<size_t>(i)]->name);
        EXPECT_EQ(p->getParameterID(), id);
        EXPECT_EQ(p->getName(100), id);
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_FALSE(p->isMetaParameter());
        EXPECT_TRUE(p->getLabel().isEmpty());
    }
    EXPECT_EQ(hostParameters.getFirst()->getName(100), "PlayMode");
    EXPECT_EQ(hostParameters.getLast()->getName(100), "SynthDelayStereo");
    for (const char* displayOnly : {"SequencerFeedback", "ResetFeedback", "Lfo2Meter", "ModWheelFeedback"})
        EXPECT_EQ(parameter(displayOnly), nullptr) << displayOnly;
}

TEST_F(ParameterLayoutTest, ClassesFollowTheUnit)
{
    for (auto* dsp : host.parameters.dspParameters)
    {
        auto* p = parameter(dsp->name);
        SCOPED_TRACE(dsp->name);
        if (dsp->unit == ZeloraDSP::kUnitOnOff)
        {
            auto* b = dynamic_cast<juce::AudioParameterBool*>(p);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->get(), dsp->defaultValue != 0.0f);
        }
        else if (dsp->unit == ZeloraDSP::kUnitInteger)
        {
            auto* n = dynamic_cast<juce::AudioParameterInt*>(p);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->getRange().getStart(), static_cast<int>(dsp->min));
            EXPECT_EQ(n->getRange().getEnd(), static_cast<int>(dsp->max));
            EXPECT_EQ(n->get(), static_cast<int>(dsp->defaultValue));
        }
        else
        {
            auto* f = dynamic_cast<juce::AudioParameterFloat*>(p);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->range.start, dsp->min);
            EXPECT_EQ(f->range.end, dsp->max);
            EXPECT_NEAR(f->get(), dsp->defaultValue, 1e-4f * (dsp->max - dsp->min));
        }
    }
}

TEST_F(ParameterLayoutTest, ValueTextsComeFromTheTable)
{
    EXPECT_EQ(textAt("PlayMode", 2), "Walk Up");      // label function
    EXPECT_EQ(textAt("TriggerSyncRate", 4), "1/16");  // rate texts, no label function
    EXPECT_EQ(textAt("ResetRate", 3), "1bar");
    EXPECT_EQ(textAt("PolyphonyGap", 9), "2");        // value table
    EXPECT_EQ(textAt("Gate", 50), "50%");
    EXPECT_EQ(textAt("SynthDelayHighPass", 200), "200Hz");
    EXPECT_EQ(textAt("TriggerFreeRate", 1500), "1.5s");
    EXPECT_EQ(textAt("SynthState", 1), "On");         // JUCE's own texts for on/off
}

TEST_F(ParameterLayoutTest, MappedRangesWorkOnTheThousandthsGrid)
{
    const auto& range = parameter("TriggerFreeRate")->getNormalisableRange();
    EXPECT_EQ(range.convertFrom0to1(0.1234f), range.convertFrom0to1(0.123f));
    EXPECT_EQ(range.convertFrom0to1(0.1236f), range.convertFrom0to1(0.124f));
    EXPECT_EQ(range.convertFrom0to1(0.5f), 517.5f);
    for (float plain = 20.0f; plain <= 4000.0f; plain *= 1.37f)
        EXPECT_TRUE(onGrid(range.convertTo0to1(plain))) << plain;
    // Close plain values can share one normalised value.
    EXPECT_EQ(range.convertTo0to1(517.5f), range.convertTo0to1(518.0f));

    const auto& volume = parameter("SynthVolume")->getNormalisableRange();
    EXPECT_EQ(volume.convertFrom0to1(0.25f), -45.0f);
    EXPECT_EQ(volume.convertTo0to1(-45.0f), 0.25f);

    // Linear ranges are not rounded.
    const auto& gate = parameter("Gate")->getNormalisableRange();
    EXPECT_FALSE(onGrid(gate.convertTo0to1(123.4f)));
    EXPECT_FLOAT_EQ(gate.convertFrom0to1(gate.convertTo0to1(123.4f)), 123.4f);
}

TEST(ParameterLayoutGridTest, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(ParameterLayout::roundToGrid(0.0f), 0.0f);
    EXPECT_EQ(ParameterLayout::roundToGrid(0.0004f), 0.0f);
    EXPECT_EQ(ParameterLayout::roundToGrid(0.0006f), 0.001f);
    EXPECT_EQ(ParameterLayout::roundToGrid(-0.0006f), -0.001f);
    EXPECT_EQ(ParameterLayout::roundToGrid(1.0f), 1.0f);
}

// A small table of our own for what the product's table does not show:
// truncated integer bounds and a snap function handed on unchanged.
struct SmallList : ZeloraDSP::ParameterList
{
    SmallList() : ParameterList(3)
    {
        add(0, "Count", 0.0f, 8.0f, 2.9f, ZeloraDSP::kUnitInteger, {}, 1.0f);
        ZeloraDSP::ParameterTemplate snapped;
        snapped.max = 10.0f;
        addTemplate(1, "Snapped", snapped, 5.0f, 0);
        getDSPParameter(1)->snap = [](float, float, float v) { return std::round(v); };
        add(2, "Switch", 0.0f, 1.0f, 0.0f, ZeloraDSP::kUnitOnOff, {ZeloraDSP::kFlagStep}, 1.0f);
    }
    std::vector<unsigned long> getFavourites() override { return {}; }
};

TEST(ParameterLayoutSmallTest, TruncatesIntegerBoundsAndKeepsTheSnap)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SmallList list;
    ParameterTreeHolder processor(list);
    auto& tree = processor.tree;
    auto* count = dynamic_cast<juce::AudioParameterInt*>(tree.getParameter("Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->get(), 2);
    EXPECT_EQ(count->getRange().getEnd(), 8);

    const auto& snapped = tree.getParameter("Snapped")->getNormalisableRange();
    EXPECT_EQ(snapped.snapToLegalValue(3.4f), 3.0f);
    EXPECT_EQ(dynamic_cast<juce::AudioParameterBool*>(tree.getParameter("Switch"))->get(), false);
}
} // namespace
