/*
 * Exercises Parameter and its templates: turning values into display text, mapping texts and
 * values to table indexes, which value holder a parameter builds from its unit and flags, and what
 * the plain, table, modulation-destination and sync-rate templates fill in. Parameters are built
 * either from a range, unit, flags and factor, or from a template. For display text, names take
 * precedence over a label function, and labels take precedence over table values or the unit's
 * number format.
 */
#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using namespace ZeloraDSP;

namespace
{
// Builds a parameter whose default equals min; flags and factor are optional.
std::unique_ptr<Parameter> makeParameter(float min, float max, ParameterUnit unit,
                                         std::vector<ParameterFlags> flags = {}, float factor = 1.0f)
{
    return std::make_unique<Parameter>(0, "P", min, max, min, unit, std::move(flags), factor);
}

// Builds a parameter from a value table with no flags and no label function; the template sets the
// range to the table's indexes.
std::unique_ptr<Parameter> makeTableParameter(std::vector<float> values)
{
    return std::make_unique<Parameter>(0, "T", ParameterTemplate(std::move(values), {}, nullptr), 0.0f, 0);
}

// Prefixes the index with "L", so a printed label can never be mistaken for a printed value.
std::string labelOf(int i)
{
    return "L" + std::to_string(i);
}

// Unit and flags are plain ints, cast when the parameter is built, so an int with no named unit
// can be tried as well.
struct TextCase
{
    const char* what;
    float min, max;
    int unit;
    int flags;
    float value;
    const char* text;
};

// Edge cases: 999.6 prints as 1000ms rather than 1.0s because the switch to seconds tests the
// value, not the rounded text. Ranges inside -1..1 drop the leading zero unless rounding reaches
// 1. -0.0 prints as 0.00 while -0.001 prints as -.00.
const TextCase kTextCases[] = {
    {"on/off at a half rounds up", 0, 1, 2, 0, 0.5f, "On"},
    {"on/off below a half", 0, 1, 2, 0, 0.49f, "Off"},
    {"on/off beyond one", 0, 1, 2, 0, 2.0f, "Off"},
    {"ms just below a rounding edge", 20, 4000, 5, 0, 999.4f, "999ms"},
    {"ms switch looks at the value, not the text", 20, 4000, 5, 0, 999.6f, "1000ms"},
    {"ms at 1000 switches to seconds", 20, 4000, 5, 0, 1000.0f, "1.0s"},
    {"ms in seconds", 20, 4000, 5, 0, 4000.0f, "4.0s"},
    {"rate 1 Hz as a period", 0.01f, 100, 7, 0, 1.0f, "1.0s"},
    {"rate 40 Hz as a period", 0.01f, 100, 7, 0, 40.0f, "25ms"},
    {"rate slow as a period", 0.01f, 100, 7, 0, 0.015625f, "64.0s"},
    {"rate shown in Hz", 0.01f, 100, 7, 0x10, 1.0f, "1.00Hz"},
    {"Hz below ten", -20, 20000, 8, 0, 9.4f, "9.4Hz"},
    {"Hz from ten", -20, 20000, 8, 0, 200.0f, "200Hz"},
    {"Hz negative", -20, 20000, 8, 0, -12.0f, "-12Hz"},
    {"small range drops the leading zero", -0.95f, 0.95f, 0, 0, 0.25f, ".25"},
    {"small range negative", -0.95f, 0.95f, 0, 0, -0.5f, "-.50"},
    {"small range zero", -0.95f, 0.95f, 0, 0, 0.0f, ".00"},
    {"small range negative zero", -0.95f, 0.95f, 0, 0, -0.0f, "0.00"},
    {"small range negative rounding to zero", -0.95f, 0.95f, 0, 0, -0.001f, "-.00"},
    {"small range rounding to one keeps the digit", -0.999f, 0.999f, 0, 0, 0.996f, "1.00"},
    {"small range rounding to minus one keeps the digit", -0.999f, 0.999f, 0, 0, -0.996f, "-1.00"},
    {"range -1..1 keeps the normal form", -1, 1, 0, 0, 0.3f, "0.3"},
    {"integer", 0, 10, 1, 0, 3.0f, "3"},
    {"percent", 0, 100, 3, 0, 50.0f, "50%"},
    {"seconds", 0, 10, 4, 0, 1.5f, "1.5s"},
    {"degrees", 0, 360, 6, 0, 90.0f, "90\xC2\xB0"},
    {"semitones", -24, 24, 9, 0, 7.0f, "7.0"},
    {"decibels", -60, 6, 10, 0, -10.0f, "-10dB"},
    {"degrees without suffix", 0, 360, 11, 0, 45.0f, "45.0"},
    {"unknown unit like a number", 0, 10, 42, 0, 2.3f, "2.3"},
    {"999.6 with 0 decimals", 0, 2000, 1, 0, 999.6f, "1000"},
};
} // namespace

TEST(ParameterTextTest, UnitTexts)
{
    for (const TextCase& c : kTextCases)
    {
        Parameter p(0, "P", c.min, c.max, c.min, static_cast<ParameterUnit>(c.unit), {}, 1.0f);
        // flags is overwritten after construction, replacing whatever the constructor derived from
        // the empty flag list.
        p.flags = c.flags;
        EXPECT_EQ(p.stringFromValue(c.value), c.text) << c.what;
    }
}

TEST(ParameterTextTest, NamesWinOverLabelsAndLabelsOverValues)
{
    auto p = makeTableParameter({0.5f, 1.0f, 2.0f});
    p->labelFunction = labelOf;
    // With only a label function set, index 2 prints its label.
    EXPECT_EQ(p->stringFromValue(2.0f), "L2");
    p->names = {"a", "b", "c"};
    EXPECT_EQ(p->stringFromValue(1.0f), "b");
    // Index rounding: halves away from zero.
    EXPECT_EQ(p->stringFromValue(1.5f), "c");
    EXPECT_EQ(p->stringFromValue(1.49f), "b");
}

// Each entry prints with as many decimals as it needs: 0.125 keeps three, 2 and -8 none, and
// 0.0625 four.
TEST(ParameterTextTest, TableEntriesUseTheDecimalsTheyNeed)
{
    auto p = makeTableParameter({0.125f, 0.25f, 0.5f, 1.0f, 2.0f, -8.0f, 0.0625f});
    EXPECT_EQ(p->stringFromValue(0), "0.125");
    EXPECT_EQ(p->stringFromValue(2), "0.5");
    EXPECT_EQ(p->stringFromValue(4), "2");
    EXPECT_EQ(p->stringFromValue(5), "-8");
    EXPECT_EQ(p->stringFromValue(6), "0.0625");
}

// An index past the end of the table, or below zero, throws out_of_range. Once names are set, the
// index is checked against the names, so index 1 throws with one name even though the table has
// two entries.
TEST(ParameterTextTest, IndexOutsideNamesOrTableThrows)
{
    auto p = makeTableParameter({1.0f, 2.0f});
    EXPECT_THROW(p->stringFromValue(2.0f), std::out_of_range);
    EXPECT_THROW(p->stringFromValue(-1.0f), std::out_of_range);
    p->names = {"x"};
    EXPECT_THROW(p->stringFromValue(1.0f), std::out_of_range);
}

TEST(ParameterTextTest, StringToIntValueSearchesTheRange)
{
    auto p = makeParameter(-8, 8, kUnitInteger);
    EXPECT_EQ(p->stringToIntValue("-8"), -8.0f);
    EXPECT_EQ(p->stringToIntValue("5"), 5.0f);
    // Text outside -8..8, non-numeric text and null all return 0.
    EXPECT_EQ(p->stringToIntValue("9"), 0.0f);
    EXPECT_EQ(p->stringToIntValue("nonsense"), 0.0f);
    EXPECT_EQ(p->stringToIntValue(nullptr), 0.0f);

    // For a sync rate the text is matched against the rate names and the result is an index, so
    // "1/16" gives entry 2.
    SyncRateParameterTemplate t({{1, 4}, {1, 8}, {1, 16}, {3, 16}}, SyncRateParameterTemplate::kStoreRatios, false, {});
    SyncRateParameter rate(0, "Rate", t, {1, 4}, 0);
    EXPECT_EQ(rate.stringToIntValue("1/16"), 2.0f);
    EXPECT_EQ(rate.stringToIntValue("3/16"), 3.0f);
}

TEST(ParameterConversionTest, ValueToIndexFindsTheNearestEntry)
{
    auto p = makeTableParameter({0.125f, 0.25f, 0.5f, 1.0f});
    // 0.3 is nearest to 0.25, so the result is index 1.
    EXPECT_EQ(p->valueToIndex(0.3f, 0), 1.0f);
    EXPECT_EQ(p->valueToIndex(0.5f, 0), 2.0f);
    EXPECT_EQ(p->valueToIndex(0.5f, 2), 2.0f); // the hint's entry matches
    EXPECT_EQ(p->valueToIndex(7.0f, 0), 3.0f); // beyond the last entry
    EXPECT_EQ(p->valueToIndex(-7.0f, 0), 0.0f);
    EXPECT_EQ(p->valueToIndex(0.3f, 99), 1.0f); // a hint outside the table is not read
    EXPECT_EQ(p->valueToIndex(0.3f, -3), 1.0f);

    auto even = makeTableParameter({0.0f, 1.0f, 2.0f});
    EXPECT_EQ(even->valueToIndex(0.5f, 0), 0.0f); // a tie goes to the earlier entry
}

TEST(ParameterConversionTest, ValueToIndexOnAnEmptyTableReadsNothing)
{
    auto p = makeParameter(0, 10, kUnitNumber);
    // A parameter built from a range has no table, so every lookup returns 0 whatever the hint.
    EXPECT_EQ(p->valueToIndex(3.0f, 0), 0.0f);
    EXPECT_EQ(p->valueToIndex(3.0f, 5), 0.0f);
}

TEST(ParameterConversionTest, BufferFormsMapEverySample)
{
    auto p = makeTableParameter({10.0f, 20.0f, 30.0f, 40.0f});
    float indexes[] = {12.0f, 29.0f, 40.0f, -100.0f, 26.0f};
    // Maps each sample in place to the index of its nearest entry: 12 to 0, 29 and 26 to 2 (30),
    // 40 to 3 and -100 to 0. lastIndex keeps the result for the final sample.
    p->valueToIndex(indexes, 5);
    EXPECT_EQ(std::vector<float>(indexes, indexes + 5), (std::vector<float>{0, 2, 3, 0, 2}));
    EXPECT_EQ(p->lastIndex, 2.0f);

    // Clipped to the table, rounded halves to even, then looked up.
    float values[] = {-1.0f, 0.5f, 1.5f, 2.5f, 7.0f};
    // 0.5 rounds to index 0 and 2.5 to index 2, giving 10 and 30; -1 clips to index 0 and 7 to
    // index 3.
    p->indexToValue(values, 5);
    EXPECT_EQ(std::vector<float>(values, values + 5), (std::vector<float>{10, 10, 30, 30, 40}));

    auto empty = makeParameter(0, 1, kUnitNumber);
    float untouched[] = {0.7f};
    // With no table the buffer is left as it was.
    empty->indexToValue(untouched, 1);
    EXPECT_EQ(untouched[0], 0.7f);
}

TEST(ParameterConversionTest, ConvertValueForUI)
{
    auto gate = makeParameter(5, 400, kUnitPercent, {}, 0.01f);
    // The value is scaled by 1 / factor and clamped to the range: 0.5 gives 50, 10 would give 1000
    // and clamps to 400, and 0 clamps up to 5.
    EXPECT_NEAR(gate->convertValueForUI(0.5f), 50.0f, 1e-4f);
    EXPECT_EQ(gate->convertValueForUI(10.0f), 400.0f);
    EXPECT_EQ(gate->convertValueForUI(0.0f), 5.0f);
    auto table = makeTableParameter({0.125f, 0.25f, 0.5f, 1.0f});
    // On a table the value becomes the index of the matching entry: 0.5 is entry 2.
    EXPECT_EQ(table->convertValueForUI(0.5f), 2.0f);
}

TEST(ParameterConstructionTest, HoldersFollowFlagsAndUnit)
{
    auto ramped = makeParameter(0, 1, kUnitNumber);
    // A plain number ramps without rounding, while kUnitInteger makes the holder round to whole
    // values.
    EXPECT_TRUE(ramped->hasRamp());
    EXPECT_FALSE(ramped->value->roundToInt);
    auto integer = makeParameter(0, 8, kUnitInteger);
    EXPECT_TRUE(integer->value->roundToInt);
    // kFlagStep removes the ramp; the two flags together read back as 0x22.
    auto step = makeParameter(0, 8, kUnitInteger, {kFlagStep, kFlagStoredByLabel});
    EXPECT_FALSE(step->hasRamp());
    EXPECT_EQ(step->flags, 0x22);
    // An integer with a value table ramps between entries, unrounded.
    auto table = makeTableParameter({0.5f, 1.0f});
    EXPECT_TRUE(table->hasRamp());
    EXPECT_FALSE(table->value->roundToInt);
}

TEST(ParameterConstructionTest, TemplatesCarryTheirFields)
{
    // A default template has max 0, factor 1 and the number unit.
    ParameterTemplate plain;
    EXPECT_EQ(plain.max, 0.0f);
    EXPECT_EQ(plain.factor, 1.0f);
    EXPECT_EQ(plain.unit, kUnitNumber);

    // A table template takes its range from the entries, 0 to size - 1, and gets the integer unit.
    ParameterTemplate table({0.125f, 0.25f, 0.5f}, {kFlagStoredByLabel}, labelOf);
    EXPECT_EQ(table.min, 0.0f);
    EXPECT_EQ(table.max, 2.0f);
    EXPECT_EQ(table.unit, kUnitInteger);
    EXPECT_EQ(table.flags, 0x20);
    EXPECT_EQ(table.labelFunction, &labelOf);

    // Entries are appended in order. The last one reads back every field passed to add, and its
    // buffer list and parameter start out null.
    ModulationDestinationGroup group;
    group.add("None", 1, false, false, 0, 1);
    group.add("Gate", 1, false, false, 0, 1);
    group.add("Chance", 0.5f, true, true, -2, 3);
    const ModulationDestination& last = group[2];
    EXPECT_EQ(last.ratio, 0.5f);
    EXPECT_TRUE(last.pitchDomain && last.centred);
    EXPECT_EQ(last.minimum, -2.0f);
    EXPECT_EQ(last.maximum, 3.0f);
    EXPECT_FALSE(last.indexed || last.hzDomain);
    EXPECT_EQ(last.bufferList, nullptr);
    EXPECT_EQ(last.parameter, nullptr);
    EXPECT_FLOAT_EQ(ModulationDestination::ratioFactor, 0.01f);

    // A choice over the group has max = entries - 1 = 2. The parameter built from it does not
    // ramp, and it prints and reads destination names.
    ParameterTemplate choice(&group);
    EXPECT_EQ(choice.max, 2.0f);
    EXPECT_EQ(choice.flags, 0xa);
    EXPECT_EQ(choice.destinationGroup, &group);
    Parameter p(3, "Destination", choice, 1.0f, 0);
    EXPECT_FALSE(p.hasRamp());
    EXPECT_EQ(p.stringFromValue(2.0f), "Chance");
    EXPECT_EQ(p.stringToIntValue("Gate"), 1.0f);
}

TEST(SyncRateParameterTest, RateTexts)
{
    // Whole bars print with "bar" or "bars", singular for 1; other ratios print as fractions; 0/1
    // prints as Off.
    SyncRateParameterTemplate t({{8, 1}, {1, 1}, {3, 16}, {0, 1}, {128, 1}}, SyncRateParameterTemplate::kStoreRatios,
                                false, {});
    SyncRateParameter p(0, "Rate", t, {1, 1}, 0);
    EXPECT_EQ(p.stringFromValue(0), "8bars");
    EXPECT_EQ(p.stringFromValue(1), "1bar");
    EXPECT_EQ(p.stringFromValue(2), "3/16");
    EXPECT_EQ(p.stringFromValue(3), "Off");
    EXPECT_EQ(p.stringFromValue(4), "128bars");
    // 1.5 rounds up to index 2, and index 5 lies past the five entries, so it throws.
    EXPECT_EQ(p.stringFromValue(1.5f), "3/16");
    EXPECT_THROW(p.stringFromValue(5), std::out_of_range);
}

TEST(SyncRateParameterTest, TemplateReversesAndStoresRatios)
{
    // With reversing on, the rates are stored back to front, so rates[0] is 1/4, and values holds
    // each ratio as numerator / denominator.
    SyncRateParameterTemplate t({{1, 16}, {1, 8}, {1, 4}}, SyncRateParameterTemplate::kStoreRatios, true,
                                {kFlagStoredByLabel});
    ASSERT_EQ(t.rates.size(), 3u);
    EXPECT_EQ(t.rates[0], (SyncRate{1, 4}));
    EXPECT_EQ(t.values, (std::vector<float>{0.25f, 0.125f, 0.0625f}));
    EXPECT_EQ(t.max, 2.0f);
    EXPECT_EQ(t.unit, kUnitInteger);
    EXPECT_EQ(t.flags, 0x20);

    // Stored as ratios, the parameter ramps over the ratio values. The default 1/8 is index 1, and
    // the last argument becomes feedbackSize.
    SyncRateParameter ratios(0, "R", t, {1, 8}, 1);
    EXPECT_EQ(ratios.defaultValue, 1.0f);
    EXPECT_EQ(ratios.values, t.values);
    EXPECT_TRUE(ratios.hasRamp());
    EXPECT_FALSE(ratios.value->roundToInt);
    EXPECT_EQ(ratios.feedbackSize, 1);

    // Stored as indexes, there is no values table, the flags gain a bit (0x22 instead of 0x20),
    // and the holder rounds without ramping. The default 1/16 is index 2 after reversal.
    t.storeMode = SyncRateParameterTemplate::kStoreIndex;
    SyncRateParameter index(0, "I", t, {1, 16}, 0);
    EXPECT_EQ(index.defaultValue, 2.0f);
    EXPECT_TRUE(index.values.empty());
    EXPECT_EQ(index.flags, 0x22);
    EXPECT_FALSE(index.hasRamp());
    EXPECT_TRUE(index.value->roundToInt);
}

TEST(SyncRateParameterTest, DefaultMissingFromTheListStillNamesAnEntry)
{
    const std::vector<SyncRate> rates{{1, 16}, {1, 8}, {1, 4}, {1, 1}};
    SyncRateParameterTemplate t(rates, SyncRateParameterTemplate::kStoreRatios, false, {});
    struct Case
    {
        SyncRate missing;
        float index;
    };
    // A missing default takes the entry with the nearest ratio, a tie going to the earlier one.
    // 3/16 lies midway between 1/8 and 1/4 and gives 1; 3/32 lies midway between 1/16 and 1/8 and
    // gives 0; 8/1 gives the last entry, 3; 0/1 and 1/0 give 0.
    const Case cases[] = {{{5, 16}, 2}, {{3, 16}, 1}, {{1, 32}, 0}, {{8, 1}, 3},
                          {{0, 1}, 0},  {{1, 0}, 0},  {{1, 10}, 1}, {{3, 32}, 0}};
    for (const Case& c : cases)
    {
        SyncRateParameter p(0, "R", t, c.missing, 0);
        EXPECT_EQ(p.defaultValue, c.index) << c.missing.numerator << "/" << c.missing.denominator;
        EXPECT_NO_THROW(p.stringFromValue(p.defaultValue));
    }
    // An empty rate list gives index 0.
    EXPECT_EQ(SyncRateParameter::defaultIndexFor({}, {1, 4}), 0.0f);
}
