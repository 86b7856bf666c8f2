/*
 * Tests reading typed text back into a parameter value: valueFromText takes a parameter and a
 * string and returns either a value or nothing. A helper builds one parameter of each kind, and a
 * table of cases covers units, bare numbers, the other unit of a kind, clamping, choice texts and
 * texts that must be rejected. A second test shows values across every range and checks that each
 * shown text reads back as a value that shows the same.
 */
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/Parameters/ParameterTextReader.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include "support/ShownTexts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

using namespace ZeloraDSP;
using ZeloraDSP::ParameterTextReader::valueFromText;

namespace
{
// Indexes its array directly, so it is valid only for 0 to 2, matching the labelled parameter's
// max.
std::string labelOf(int i)
{
    static const char* const kLabels[] = {"Normal", "Climb Up", "Random Once"};
    return kLabels[i];
}

// One parameter of each kind a text is read for.
struct Kinds
{
    Parameter ms{0, "Ms", 20, 4000, 250, kUnitMilliseconds, {}, 1};
    Parameter seconds{0, "S", 0.1f, 10, 1, kUnitSeconds, {}, 1};
    Parameter period{0, "Period", 0.015625f, 40, 1, kUnitRate, {}, 1};
    // Same range as Period, but the flag shows it in Hz, which changes how a bare number is read.
    Parameter hzRate{0, "HzRate", 0.015625f, 40, 1, kUnitRate, {kFlagRateInHz}, 1};
    Parameter frequency{0, "F", 20, 20000, 200, kUnitHz, {}, 1};
    Parameter percent{0, "Pc", -100, 100, 0, kUnitPercent, {}, 1};
    Parameter decibels{0, "Db", -90, 0, -10, kUnitDecibels, {}, 1};
    Parameter degrees{0, "Deg", 0, 360, 0, kUnitDegrees, {}, 1};
    Parameter small{0, "Small", -0.95f, 0.95f, 0, kUnitNumber, {}, 1};
    Parameter integer{0, "Int", -8, 8, 0, kUnitInteger, {}, 1};
    Parameter onOff{0, "OnOff", 0, 1, 0, kUnitOnOff, {kFlagStep}, 1};
    Parameter table{0, "Table", ParameterTemplate({0.125f, 0.25f, 0.5f, 1, 2, 8}, {}, nullptr), 3, 0};
    // Built from empty tables and given a max and either labels or names in the constructor, so
    // only those choice texts identify its values.
    Parameter labelled{0, "Label", ParameterTemplate({}, {}, nullptr), 0, 0};
    Parameter named{0, "Named", ParameterTemplate({}, {}, nullptr), 0, 0};
    SyncRateParameterTemplate rateTemplate{
        {{0, 1}, {1, 64}, {1, 4}, {1, 1}, {2, 1}}, SyncRateParameterTemplate::kStoreRatios, false, {}};
    SyncRateParameter rates{0, "Rates", rateTemplate, {1, 4}, 0};

    Kinds()
    {
        labelled.max = 2;
        labelled.labelFunction = labelOf;
        named.max = 2;
        named.names = {"Free", "Beat", "Note Change"};
    }

    // Looks a parameter up by its name field and throws invalid_argument for a name that matches
    // none. The cast gives the brace list a single element type, because rates is a
    // SyncRateParameter.
    Parameter& byName(const std::string& name)
    {
        for (Parameter* p : {&ms, &seconds, &period, &hzRate, &frequency, &percent, &decibels, &degrees, &small,
                             &integer, &onOff, &table, &labelled, &named, static_cast<Parameter*>(&rates)})
            if (p->name == name)
                return *p;
        throw std::invalid_argument(name);
    }
};

struct ReadCase
{
    const char* parameter;
    const char* text;
    // Empty when the text must be rejected.
    std::optional<float> value;
};

const ReadCase kReadCases[] = {
    // Numbers with their unit, without it, and with the other unit of the kind.
    {"Ms", "250ms", 250.0f},
    {"Ms", "250", 250.0f},
    {"Ms", "0.25 s", 250.0f},
    {"Ms", " 1.5S ", 1500.0f},
    {"Ms", "250 MS", 250.0f},
    {"Ms", "+250", 250.0f},
    {"Ms", "1e3", 1000.0f},
    {"S", "2.5s", 2.5f},
    {"S", "2500ms", 2.5f},
    {"S", "2.5", 2.5f},
    // A rate shown as a period: a bare number is the period in ms.
    {"Period", "250ms", 4.0f},
    {"Period", "250", 4.0f},
    {"Period", "1.0s", 1.0f},
    {"Period", "2Hz", 2.0f},
    {"Period", "2 hz", 2.0f},
    {"Period", "0", 40.0f},
    {"HzRate", "2.00Hz", 2.0f},
    {"HzRate", "2", 2.0f},
    {"HzRate", "500ms", 2.0f},
    {"F", "200Hz", 200.0f},
    {"F", "9.4Hz", 20.0f},
    {"F", "1.5kHz", 1500.0f},
    {"F", "200", 200.0f},
    {"Pc", "50", 50.0f},
    {"Pc", "50%", 50.0f},
    {"Pc", "-12.5 %", -12.5f},
    {"Db", "-10dB", -10.0f},
    {"Db", "-10", -10.0f},
    {"Deg", "90\xC2\xB0", 90.0f},
    {"Small", ".25", 0.25f},
    {"Small", "-.50", -0.5f},
    {"Small", "0.3", 0.3f},
    {"Small", "-.00", 0.0f},
    // Out of range clamps.
    {"Ms", "10", 20.0f},
    {"Ms", "99s", 4000.0f},
    {"Pc", "1e300", 100.0f},
    {"Pc", "-1e300", -100.0f},
    {"Int", "12", 8.0f},
    {"Int", "-2.6", -3.0f},
    // Choices by their texts, in any case and with any spacing.
    {"Label", "climb up", 1.0f},
    {"Label", "  RANDOM ONCE ", 2.0f},
    {"Label", "ClimbUp", 1.0f},
    {"Named", "note change", 2.0f},
    {"Rates", "1/4", 2.0f},
    {"Rates", "1bar", 3.0f},
    {"Rates", "2 BARS", 4.0f},
    {"Rates", "off", 0.0f},
    {"OnOff", "On", 1.0f},
    {"OnOff", " off ", 0.0f},
    {"OnOff", "1", 1.0f},
    // A table without labels: its entries, else the nearest one.
    {"Table", "0.125", 0.0f},
    {"Table", "8", 5.0f},
    {"Table", "0.3", 1.0f},
    {"Table", "100", 5.0f},
    {"Table", "-5", 0.0f},
    // Text that names no value.
    {"Ms", "", std::nullopt},
    {"Ms", "   ", std::nullopt},
    {"Ms", "abc", std::nullopt},
    {"Ms", "2,5", std::nullopt},
    {"Ms", "250Hz", std::nullopt},
    {"Ms", "nan", std::nullopt},
    {"Ms", "inf", std::nullopt},
    {"Ms", "- 5", std::nullopt},
    {"Ms", "++5", std::nullopt},
    {"Ms", "250ms!", std::nullopt},
    {"Pc", "50dB", std::nullopt},
    {"Small", "0.3s", std::nullopt},
    {"Int", "3%", std::nullopt},
    {"Label", "1", std::nullopt},
    {"Label", "Climb", std::nullopt},
    {"Named", "", std::nullopt},
    {"Rates", "1/3", std::nullopt},
    {"Rates", "0.25", std::nullopt},
    {"OnOff", "maybe", std::nullopt},
};

TEST(ParameterTextReaderTest, ReadsTypedTexts)
{
    Kinds kinds;
    for (const auto& c : kReadCases)
    {
        SCOPED_TRACE(std::string(c.parameter) + " \"" + c.text + "\"");
        const auto v = valueFromText(kinds.byName(c.parameter), c.text);
        // Presence must match first; the values are compared only when both sides have one.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (c.value)
        {
            // The tolerance grows with magnitude above 1: 1e-4 times the value, so 1500 allows
            // 0.15.
            EXPECT_NEAR(*v, *c.value, 1e-4f * std::max(1.0f, std::abs(*c.value)));
        }
    }
}

// What a parameter shows reads back as a value that shows the same: every
// choice, and many numbers across each range.
TEST(ParameterTextReaderTest, ShownTextsReadBackAsTheSameText)
{
    Kinds kinds;
    for (Parameter* p : {&kinds.ms, &kinds.seconds, &kinds.period, &kinds.hzRate, &kinds.frequency, &kinds.percent,
                         &kinds.decibels, &kinds.degrees, &kinds.small, &kinds.integer, &kinds.onOff, &kinds.table,
                         &kinds.labelled, &kinds.named, static_cast<Parameter*>(&kinds.rates)})
    {
        // Integer and on/off kinds visit every whole value in range; the others take 998 evenly
        // spaced points, min and max included.
        const int steps = p->unit == kUnitInteger || p->unit == kUnitOnOff ? static_cast<int>(p->max - p->min) : 997;
        for (int i = 0; i <= steps; ++i)
        {
            const float v = p->min + (p->max - p->min) * static_cast<float>(i) / static_cast<float>(steps);
            const std::string shown = p->stringFromValue(v);
            SCOPED_TRACE(p->name + " \"" + shown + "\"");
            const auto back = valueFromText(*p, shown);
            ASSERT_TRUE(back.has_value());
            // The texts are compared through ShownTexts rather than for exact equality, and the
            // re-shown text is printed on failure.
            EXPECT_TRUE(ShownTexts::readsBackAsShown(shown, p->stringFromValue(*back))) << p->stringFromValue(*back);
        }
    }
}
} // namespace
