// The arpeggiator's control settings: every row against the expected table,
// the rows against the parameter table they name, the pattern knob that
// stands in for a type code, and parameters without a control.

#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "ArpDesign.h"
#include "Common/Parameters/Parameter.h"
#include "Engine/ArpParameterList.h"
#include "PatternKnobContainer.h"
#include "gui/Arpeggiator/ArpSettingsTable.h"

namespace
{
using namespace ArpSettingsTable;

// The settings of one call, with the pattern knob (which the caller owns)
// deleted at the end. The groups, which the editor would delete, are
// deleted before the design.
class SettingsFixture : public ::testing::Test
{
protected:
    SettingsFixture() : settings(design->getUiSettings()), patternKnob(settings[14].customContainer) {}
    ~SettingsFixture() override
    {
        for (auto* group : design->getParameterGroups())
            delete group;
        for (auto* group : design->getMutableGroups())
            delete group;
    }

    std::unique_ptr<ArpDesign> design = std::make_unique<ArpDesign>();
    std::map<int, ParameterUISettings> settings;
    std::unique_ptr<UIContainer> patternKnob;
};

TEST_F(SettingsFixture, EveryRowAsExpected)
{
    ASSERT_EQ(kRows.size(), 112u);
    EXPECT_EQ(settings.size(), kRows.size());
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(testing::Message() << row.index << " " << row.id);
        ASSERT_EQ(settings.count(row.index), 1u);
        const auto& s = settings.at(row.index);
        EXPECT_EQ(s.controlType, row.code);
        EXPECT_EQ(s.label, row.label);
        EXPECT_EQ(s.linkedParameters, row.linked);
        EXPECT_EQ(s.valueNames, row.valueNames);
        EXPECT_EQ(s.connectors, (std::vector<bool>{row.join == left, row.join == right}));
        EXPECT_TRUE(s.colors.empty());
        EXPECT_EQ(s.sectionColor, juce::Colours::black) << "the editor writes the section colour later";
        EXPECT_EQ(s.customContainer != nullptr, row.code == kCustom);
    }
}

// The pattern has no type code: a knob titled "PATTERN", new on every call,
// unbound until the editor binds it.
TEST_F(SettingsFixture, ThePatternIsAReadyMadeKnob)
{
    auto* knob = dynamic_cast<PatternKnobContainer*>(patternKnob.get());
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->title, "PATTERN");
    EXPECT_EQ(knob->parameter, nullptr);
    EXPECT_TRUE(knob->needsUpdate);

    auto again = design->getUiSettings();
    std::unique_ptr<UIContainer> second(again[14].customContainer);
    EXPECT_NE(second.get(), nullptr);
    EXPECT_NE(second.get(), patternKnob.get());
}

// Parameters bound through another control, or read by the editor itself
// (104, 110, ...), get no entry, so the editor's defaults apply: no code, no
// control.
TEST_F(SettingsFixture, ParametersWithoutAControl)
{
    std::set<int> expected{104, 110, 115, 117, 122, 124, 69};
    for (int index = 71; index <= 100; ++index)
        expected.insert(index);
    std::set<int> absent;
    for (int index = 0; index < 149; ++index)
        if (settings.count(index) == 0)
            absent.insert(index);
    EXPECT_EQ(absent, expected);
}

// Cross-checks of the expected table: the counts per code and the
// connector lists as the design states them.
TEST_F(SettingsFixture, CountsPerCodeAndConnectors)
{
    std::map<int, int> counts;
    std::set<int> joinedLeft, joinedRight;
    for (const auto& [index, s] : settings)
    {
        ++counts[s.controlType];
        if (s.connectors[0])
            joinedLeft.insert(index);
        if (s.connectors[1])
            joinedRight.insert(index);
    }
    const std::map<int, int> expected{{kCustom, 1},   {kKnob, 59},      {kList, 14},    {kOnOff, 13}, {kRadio, 11},
                                      {kLED, 3},      {kCurve, 3},      {kMeter, 2},    {kXYPad, 2},  {kSlider, 1},
                                      {kBitFlags, 1}, {kPushButton, 1}, {kSequencer, 1}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(joinedRight, (std::set<int>{7, 8, 47, 49, 61, 63, 105, 107, 111, 113, 118, 120, 125, 127}));
    EXPECT_EQ(joinedLeft, (std::set<int>{9, 48, 50, 62, 64, 106, 108, 112, 114, 119, 121, 126, 128}));
}

// The rows against the product's parameter table: every id is the id of
// its index; meters, LEDs and the reset button are display-only slots, the
// other controls value-carrying parameters; value names give one name per
// value (or, for the bit-flag group, per bit).
TEST(ArpSettingsRows, MatchTheParameterTable)
{
    ArpParameterList list;
    ASSERT_EQ(list.parameters.size(), 149u);
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(testing::Message() << row.index << " " << row.id);
        auto* parameter = list.parameters.at(static_cast<size_t>(row.index));
        EXPECT_EQ(parameter->name, row.id);
        const bool displayOnly = row.code == kMeter || row.code == kLED || row.code == kPushButton;
        EXPECT_EQ(parameter->asParameter() == nullptr, displayOnly);
        for (int linked : row.linked)
            EXPECT_NE(list.parameters.at(static_cast<size_t>(linked)), nullptr);
        if (row.valueNames.empty())
            continue;
        auto* values = parameter->asParameter();
        ASSERT_NE(values, nullptr);
        const int states = static_cast<int>(values->max - values->min) + 1;
        if (row.code == kBitFlags)
            EXPECT_EQ(1 << row.valueNames.size(), states) << "one name per bit";
        else
            EXPECT_EQ(static_cast<int>(row.valueNames.size()), states);
    }
    // The curve's link is the mod wheel's feedback, a display-only slot.
    EXPECT_EQ(list.parameters.at(110)->asParameter(), nullptr);
}
} // namespace
