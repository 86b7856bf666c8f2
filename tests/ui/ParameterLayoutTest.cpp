/*
 * Checks that the parameter layout turns each DSP table entry into exactly one JUCE host
 * parameter. The checks cover table order, a bool, int or float class chosen by the entry's unit,
 * and value texts taken from the table. Mapped ranges must sit on a thousandths grid, and every
 * shown text must read back as itself under a comma-decimal locale too. Most tests walk
 * `host.parameters.dspParameters` and look up the host parameter with the same ID in the fixture's
 * tree. A small hand-built list at the end covers integer bounds with fractions and a snap
 * function that the product table does not exercise.
 */
#include "Processors/ParameterLayout.h"

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Parameters/ParameterList.h"
#include "support/ScopedCommaLocale.h"
#include "support/ShownTexts.h"
#include "ui/PresetRig.h"

using PresetTestSupport::ParameterTree;

namespace
{
// Gives each test a fresh `ParameterTree`, so values set through `setValueNotifyingHost` in one
// test cannot leak into another.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    // Returns nullptr for an ID with no host parameter; the display-only check relies on that. The
    // other callers dereference the result, so they assume the ID exists.
    juce::RangedAudioParameter* parameter(const juce::String& id) const { return host.tree.getParameter(id); }

    // `getText` takes a normalised value, so the plain value is converted first; 100 is the
    // maximum text length. For example, `textAt("Gate", 50)` passes Gate's normalised position of
    // 50.
    juce::String textAt(const juce::String& id, float plain) const
    {
        auto* p = parameter(id);
        return p->getText(p->convertTo0to1(plain), 100);
    }

    // Exact float comparison on purpose: a value is on the grid only if rounding it to the grid
    // changes no bit.
    static bool onGrid(float normalised) { return ParameterLayout::roundToGrid(normalised) == normalised; }

    ParameterTree host;
};

TEST_F(ParameterLayoutTest, OneHostParameterPerDspParameterInTableOrder)
{
    const auto& hostParameters = host.processor.getParameters();
    // Both counts must agree before the loop below pairs host parameter i with table entry i by
    // index.
    ASSERT_EQ(hostParameters.size(), 141);
    ASSERT_EQ(host.parameters.dspParameters.size(), 141u);
    for (int i = 0; i < hostParameters.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(hostParameters[i]);
        ASSERT_NE(p, nullptr);
        // The table's `name` serves as both the parameter ID and its display name.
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
    // These names must have no host parameter at all, so `getParameter` must return nullptr for
    // them.
    for (const char* displayOnly : {"SequencerFeedback", "ResetFeedback", "Lfo2Meter", "ModWheelFeedback"})
        EXPECT_EQ(parameter(displayOnly), nullptr) << displayOnly;
}

TEST_F(ParameterLayoutTest, ClassesFollowTheUnit)
{
    for (auto* dsp : host.parameters.dspParameters)
    {
        auto* p = parameter(dsp->name);
        SCOPED_TRACE(dsp->name);
        // The host class follows the unit: on/off gives `AudioParameterBool`, integer gives
        // `AudioParameterInt`, and every other unit gives `AudioParameterFloat`.
        if (dsp->unit == ZeloraDSP::kUnitOnOff)
        {
            auto* b = dynamic_cast<juce::AudioParameterBool*>(p);
            ASSERT_NE(b, nullptr);
            // Any non-zero table default makes the toggle start on.
            EXPECT_EQ(b->get(), dsp->defaultValue != 0.0f);
        }
        else if (dsp->unit == ZeloraDSP::kUnitInteger)
        {
            auto* n = dynamic_cast<juce::AudioParameterInt*>(p);
            ASSERT_NE(n, nullptr);
            // `static_cast<int>` truncates toward zero, so a fractional bound or default such as
            // 2.9 becomes 2; `SmallList` below checks this directly.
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
            // The tolerance is one ten-thousandth of the range's span; a span of 400, for example,
            // allows 0.04.
            EXPECT_NEAR(f->get(), dsp->defaultValue, 1e-4f * (dsp->max - dsp->min));
        }
    }
}

TEST_F(ParameterLayoutTest, ValueTextsComeFromTheTable)
{
    EXPECT_EQ(textAt("PlayMode", 2), "Walk Up");     // label function
    EXPECT_EQ(textAt("TriggerSyncRate", 4), "1/16"); // rate texts, no label function
    EXPECT_EQ(textAt("ResetRate", 3), "1bar");
    EXPECT_EQ(textAt("PolyphonyGap", 9), "2"); // value table
    EXPECT_EQ(textAt("Gate", 50), "50%");
    EXPECT_EQ(textAt("SynthDelayHighPass", 200), "200Hz");
    EXPECT_EQ(textAt("TriggerFreeRate", 1500), "1.5s");
    EXPECT_EQ(textAt("SynthState", 1), "On"); // JUCE's own texts for on/off
}

TEST_F(ParameterLayoutTest, MappedRangesWorkOnTheThousandthsGrid)
{
    // This rate uses a mapped, non-linear range, and its normalised input snaps to steps of 0.001.
    // So 0.1234 lands on 0.123, while 0.1236 rounds up to 0.124.
    const auto& range = parameter("TriggerFreeRate")->getNormalisableRange();
    EXPECT_EQ(range.convertFrom0to1(0.1234f), range.convertFrom0to1(0.123f));
    EXPECT_EQ(range.convertFrom0to1(0.1236f), range.convertFrom0to1(0.124f));
    // The exact midpoint of this mapping comes out at exactly 517.5.
    EXPECT_EQ(range.convertFrom0to1(0.5f), 517.5f);
    // Samples plain values from 20 upward by a factor of 1.37 until past 4000. Each conversion to
    // normalised must already lie on the grid.
    for (float plain = 20.0f; plain <= 4000.0f; plain *= 1.37f)
        EXPECT_TRUE(onGrid(range.convertTo0to1(plain))) << plain;
    // Close plain values can share one normalised value.
    EXPECT_EQ(range.convertTo0to1(517.5f), range.convertTo0to1(518.0f));

    const auto& volume = parameter("SynthVolume")->getNormalisableRange();
    // The volume mapping round-trips exactly at this point: 0.25 gives -45 and -45 gives 0.25
    // back.
    EXPECT_EQ(volume.convertFrom0to1(0.25f), -45.0f);
    EXPECT_EQ(volume.convertTo0to1(-45.0f), 0.25f);

    // Linear ranges are not rounded.
    const auto& gate = parameter("Gate")->getNormalisableRange();
    // A linear range keeps its full float precision, so 123.4 falls between grid steps yet
    // survives the round trip within float tolerance.
    EXPECT_FALSE(onGrid(gate.convertTo0to1(123.4f)));
    EXPECT_FLOAT_EQ(gate.convertFrom0to1(gate.convertTo0to1(123.4f)), 123.4f);
}

// The values a host shows of every parameter: each step of a choice, and
// many places across a continuous range (its ends included).
std::vector<float> shownValues(const juce::RangedAudioParameter& p)
{
    // A parameter with fewer than 1000 steps yields each of its steps. Anything with 1000 or more
    // is sampled at 1001 evenly spaced points (i/1000), so both ends are included. For example, 3
    // steps give 0, 0.5 and 1.
    const int steps = p.getNumSteps() < 1000 ? p.getNumSteps() : 1001;
    std::vector<float> values;
    for (int i = 0; i < steps; ++i)
        values.push_back(static_cast<float>(i) / static_cast<float>(steps - 1));
    return values;
}

TEST_F(ParameterLayoutTest, EveryShownTextTypedBackReadsTheSameUnderAnyLocale)
{
    using TestSupport::ScopedCommaLocale;
    // Scope -1 runs without changing the locale. The other two install a comma-decimal locale for
    // the C runtime alone, or for both C and C++.
    for (int scope :
         {-1, static_cast<int>(ScopedCommaLocale::cLocale), static_cast<int>(ScopedCommaLocale::cAndCppLocales)})
    {
        // Held in an optional so the locale is restored when each loop pass ends and the object is
        // destroyed.
        std::optional<ScopedCommaLocale> locale;
        if (scope >= 0)
        {
            locale.emplace(static_cast<ScopedCommaLocale::Scope>(scope));
            // Fails here rather than running the loop under the wrong locale if the comma locale
            // could not be installed.
            ASSERT_TRUE(locale->active());
        }
        SCOPED_TRACE(scope);
        int checked = 0;
        juce::StringArray wrong;
        for (auto* dsp : host.parameters.dspParameters)
        {
            auto* p = parameter(dsp->name);
            for (float value : shownValues(*p))
            {
                // Each shown text is parsed back and shown again. `ShownTexts::readsBackAsShown`
                // then decides whether the second text matches the first.
                const auto shown = p->getText(value, 100);
                const auto readBack = p->getText(p->getValueForText(shown), 100);
                ++checked;
                if (!ShownTexts::readsBackAsShown(shown.toStdString(), readBack.toStdString()))
                    wrong.add(p->getParameterID() + " \"" + shown + "\" -> \"" + readBack + "\"");
            }
        }
        // Requires more than 50 × 1001 checks, so a loop that sampled too little could not pass by
        // default.
        EXPECT_GT(checked, 50 * 1001);
        // All failures are counted, but only the first 20 are printed.
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " texts read back as others, first ones:\n"
                                     << wrong.joinIntoString("\n", 0, 20);
    }
}

// Texts a person types: labels in any case and with spaces around, note
// names, rates, table entries, numbers with, without or with the other unit
// of their kind; each reads as the value it names, numbers out of the range
// clamped.
TEST_F(ParameterLayoutTest, TypedTextsReadAsTheValuesTheyName)
{
    // `text` is what a person types; `shown` is what the parameter must display after reading it.
    struct Typed
    {
        const char* id;
        const char* text;
        const char* shown;
    };
    // Out-of-range and in-between entries read as an entry the parameter has. "0.3" shows as 0.25,
    // "80" is clamped to 8, and -7 octaves to -3. "yes" reads as On.
    const Typed labels[] = {
        {"PlayMode", "Climb Up", "Climb Up"},
        {"PlayMode", "  random once ", "Random Once"},
        {"PlayMode", "PINKY", "Pinky"},
        {"TriggerSyncRate", "1/4", "1/4"},
        {"TriggerSyncRate", "1/32", "1/32"},
        {"TriggerSyncRate", "1/64", "1/64"},
        {"ResetRate", "2BARS", "2bars"},
        {"TriggerRateMultiplier", "0.125", "0.125"},
        {"TriggerRateMultiplier", "0.3", "0.25"},
        {"TriggerRateMultiplier", "80", "8"},
        {"TriggerMidiNote", "C#3", "C#3"},
        {"ResetMidiNote", "g#-1", "G#-1"},
        {"PolyphonyGap", "-1", "-1"},
        {"OctaveOffset", "-7", "-3"},
        {"SynthState", " off ", "Off"},
        {"SynthState", "ON", "On"},
        {"Reversed", "yes", "On"},
    };
    for (const auto& c : labels)
    {
        auto* p = parameter(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        // Compares by shown text, so any typed form counts as long as it lands on the labelled
        // value.
        EXPECT_EQ(p->getText(p->getValueForText(c.text), 100), c.shown) << c.id << " \"" << c.text << '"';
    }

    struct TypedNumber
    {
        const char* id;
        const char* text;
        float plain;
    };
    // Units convert within their kind. "0.25 s" equals 250 ms. For a frequency, a 500 ms period
    // gives 2 Hz and 4 s gives 0.25 Hz. Values beyond the range clamp: "1" to 20, "2.5s" to 2000
    // ms, and "1000%" to 400.
    const TypedNumber numbers[] = {
        {"TriggerFreeRate", "250", 250},
        {"TriggerFreeRate", "250ms", 250},
        {"TriggerFreeRate", "0.25 s", 250},
        {"TriggerFreeRate", "1.5s", 1500},
        {"TriggerFreeRate", "1", 20},
        {"Lfo1FreeRate", "2Hz", 2},
        {"Lfo1FreeRate", "500ms", 2},
        {"Lfo1FreeRate", "4.0s", 0.25f},
        {"SynthOscDecay", "0.5s", 500},
        {"SynthDelayFreeTime", "2.5s", 2000},
        {"Chance", "50", 50},
        {"Chance", "50%", 50},
        {"Gate", "1000%", 400},
        {"SynthVolume", "-10dB", -10},
        {"SynthDelayHighPass", "1.5kHz", 1500},
        {"Lfo1TimeShape", "-.50", -0.5f},
    };
    for (const auto& c : numbers)
    {
        auto* p = parameter(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        // Compares normalised values exactly, so the typed number must reach the same grid point
        // as the plain value.
        EXPECT_EQ(p->getValueForText(c.text), p->convertTo0to1(c.plain)) << c.id << " \"" << c.text << '"';
    }

    // Every label of every choice, in other cases and with spaces around.
    int labelsRead = 0;
    for (auto* dsp : host.parameters.dspParameters)
    {
        auto* p = parameter(dsp->name);
        // Only choice parameters have labels to retype; continuous ranges were covered by the
        // number cases above.
        if (p->getNumSteps() >= 1000)
            continue;
        for (float value : shownValues(*p))
        {
            const auto label = p->getText(value, 100);
            // Each label is tried in lower case, in upper case, and padded with spaces on both
            // sides.
            for (const auto& typed : {label.toLowerCase(), label.toUpperCase(), " " + label + "  "})
                EXPECT_EQ(p->getText(p->getValueForText(typed), 100), label) << dsp->name << " \"" << typed << '"';
            ++labelsRead;
        }
    }
    // More than 500 labels in all, so an empty table or a skipped loop cannot pass.
    EXPECT_GT(labelsRead, 500);
}

TEST_F(ParameterLayoutTest, TextThatNamesNoValueLeavesTheParameterWhereItIs)
{
    for (auto* dsp : host.parameters.dspParameters)
    {
        auto* p = parameter(dsp->name);
        SCOPED_TRACE(dsp->name);
        // Away from the default, so that falling back to it shows.
        p->setValueNotifyingHost(p->getDefaultValue() > 0.5f ? 0.13f : 0.87f);
        const float held = p->getValue();
        // A toggle's normalised value is stored as read, so it is compared only on which side of
        // 0.5 it falls.
        const bool toggle = dynamic_cast<juce::AudioParameterBool*>(p) != nullptr;
        // None of these names a value: empty text, blank text, letters, a comma decimal, bare
        // signs, a rate with trailing junk, and an unknown unit.
        for (const char* text : {"", "   ", "abc", "2,5", "--", "1/3x", "12 parsecs"})
        {
            const float read = p->getValueForText(text);
            // A toggle holds any value and reads it as on or off.
            if (toggle)
                EXPECT_EQ(read >= 0.5f, held >= 0.5f) << '"' << text << '"';
            else
                EXPECT_EQ(read, held) << '"' << text << '"';
        }
    }
}

// The grid step is 0.001. Here 0.0004 rounds down to 0, 0.0006 rounds up to 0.001, and negative
// values mirror positive ones.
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
    // Makes room for three entries, filled by index 0 to 2 below.
    SmallList() : ParameterList(3)
    {
        // The fractional default 2.9 must come out as 2 through truncation.
        add(0, "Count", 0.0f, 8.0f, 2.9f, ZeloraDSP::kUnitInteger, {}, 1.0f);
        ZeloraDSP::ParameterTemplate snapped;
        snapped.max = 10.0f;
        addTemplate(1, "Snapped", snapped, 5.0f, 0);
        // Replaces the snap with one that rounds to the nearest whole number, so
        // `snapToLegalValue(3.4)` must return 3.
        getDSPParameter(1)->snap = [](float, float, float v) { return std::round(v); };
        add(2, "Switch", 0.0f, 1.0f, 0.0f, ZeloraDSP::kUnitOnOff, {ZeloraDSP::kFlagStep}, 1.0f);
    }
    std::vector<unsigned long> getFavourites() override { return {}; }
};

TEST(ParameterLayoutSmallTest, TruncatesIntegerBoundsAndKeepsTheSnap)
{
    // This test has no fixture, so it sets up JUCE's GUI and message-manager support itself for
    // its own lifetime.
    juce::ScopedJuceInitialiser_GUI juce;
    SmallList list;
    // Builds the host tree from the small list instead of the product table.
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
