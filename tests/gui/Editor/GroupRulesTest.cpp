// Greying and switching groups: the verdict of a condition table, the order
// of section and design groups on one tick, mutable groups, and designs
// that name parameters without controls.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "UI/GroupRules.h"
#include "gui/Editor/GroupRulesRig.h"

namespace
{
using TestSupport::ControlSet;
using TestSupport::FakeParameters;

struct VerdictCase
{
    const char* name;
    bool anyOf;
    std::optional<std::vector<int>> accepted; // no value: a group without conditions
    float value;
    bool grey;
};

class GroupVerdict : public ::testing::TestWithParam<VerdictCase>
{
};

TEST_P(GroupVerdict, GreysUnlessActive)
{
    const auto& c = GetParam();
    FakeParameters parameters(4);
    ControlSet controls({2, 3});
    std::vector<ParameterGroup::StateParameter> conditions;
    if (c.accepted)
        conditions.emplace_back(1, *c.accepted);
    ParameterGroup group(conditions, {2, 3}, c.anyOf);
    GroupRules rules(parameters, controls.map);
    rules.setGroups({&group}, {});

    // Through the initial read...
    parameters.values[1] = c.value;
    rules.initParameterGroups();
    EXPECT_EQ(controls[2].isGrey, c.grey);
    EXPECT_EQ(controls[3].isGrey, c.grey);
    EXPECT_FALSE(group.dirty.load());

    // ...and through a change from the listener, starting from the other verdict.
    if (!c.accepted)
        return; // no condition hears the change
    controls[2].setIsGrey(!c.grey);
    rules.parameterChanged("P1", c.value);
    EXPECT_TRUE(group.dirty.load());
    rules.updateAllParameterGroups();
    EXPECT_EQ(controls[2].isGrey, c.grey);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupVerdict,
    ::testing::Values(VerdictCase{"AllOfAccepted", false, std::vector<int>{1, 2}, 2.0f, false},
                      VerdictCase{"AllOfNotAccepted", false, std::vector<int>{1, 2}, 3.0f, true},
                      VerdictCase{"AllOfEmptyListZero", false, std::vector<int>{}, 0.0f, true},
                      VerdictCase{"AllOfEmptyListOne", false, std::vector<int>{}, 1.0f, false},
                      VerdictCase{"AllOfEmptyListMinusOne", false, std::vector<int>{}, -1.0f, false},
                      VerdictCase{"AllOfAcceptsMinusOne", false, std::vector<int>{-1}, -1.0f, false},
                      VerdictCase{"AnyOfAccepted", true, std::vector<int>{0, 3}, 0.0f, false},
                      VerdictCase{"AnyOfNotAccepted", true, std::vector<int>{0, 3}, 1.0f, true},
                      VerdictCase{"AnyOfEmptyListZero", true, std::vector<int>{}, 0.0f, true},
                      VerdictCase{"AnyOfEmptyListOne", true, std::vector<int>{}, 1.0f, false},
                      VerdictCase{"AnyOfEmptyListMinusOne", true, std::vector<int>{}, -1.0f, true},
                      VerdictCase{"AllOfNoConditions", false, std::nullopt, 0.0f, false},
                      VerdictCase{"AnyOfNoConditions", true, std::nullopt, 0.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupRules, SeveralConditionsAllOfAndAnyOf)
{
    FakeParameters parameters(4);
    ControlSet controls({5, 6});
    ParameterGroup all({{1, {1}}, {2, {}}}, {5}, false);
    ParameterGroup any({{1, {1}}, {2, {}}}, {6}, true);
    GroupRules rules(parameters, controls.map);
    rules.setGroups({&all, &any}, {});

    parameters.values = {0.0f, 1.0f, 0.0f, 0.0f}; // first holds, second does not
    rules.initParameterGroups();
    EXPECT_TRUE(controls[5].isGrey);
    EXPECT_FALSE(controls[6].isGrey);

    rules.parameterChanged("P2", 4.0f); // both hold
    rules.updateAllParameterGroups();
    EXPECT_FALSE(controls[5].isGrey);
    EXPECT_FALSE(controls[6].isGrey);

    rules.parameterChanged("P1", 0.0f);
    rules.parameterChanged("P2", 0.0f); // neither holds
    rules.updateAllParameterGroups();
    EXPECT_TRUE(controls[5].isGrey);
    EXPECT_TRUE(controls[6].isGrey);
}

// Values from the host read at start-up round halves away from zero; values
// from the listener are truncated toward zero.
TEST(GroupRules, InitialValuesRoundAndChangesTruncate)
{
    struct Case
    {
        float value;
        int initial, changed;
    };
    const Case cases[] = {{0.5f, 1, 0}, {-0.5f, -1, 0}, {0.49f, 0, 0}, {2.7f, 3, 2}, {-2.7f, -3, -2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        FakeParameters parameters(2);
        ControlSet controls({});
        ParameterGroup group({{1, {}}}, {}, false);
        MutableGroup swap{1, {}};
        GroupRules rules(parameters, controls.map);
        rules.setGroups({&group}, {&swap});
        parameters.values[1] = c.value;
        rules.initParameterGroups();
        EXPECT_EQ(group.conditions[0].currentValue.load(), c.initial);
        EXPECT_EQ(swap.selected.load(), c.initial);
        rules.parameterChanged("P1", c.value);
        EXPECT_EQ(group.conditions[0].currentValue.load(), c.changed);
        EXPECT_EQ(swap.selected.load(), c.changed);
    }
}

// A control greyed by a section's state group and by a design group: on a
// tick where both changed the design group (applied later) decides; where
// only one changed, that one decides.
TEST(GroupRules, OnlyChangedGroupsDecideAndTheDesignGroupComesLast)
{
    FakeParameters parameters(3);
    ControlSet controls({10});
    ParameterGroup sectionState({{1, {}}}, {10}, false); // active while P1 is on
    ParameterGroup designGroup({{2, {1}}}, {10}, false); // active while P2 is 1
    GroupRules rules(parameters, controls.map);
    rules.setGroups({&sectionState, &designGroup}, {});

    parameters.values = {0.0f, 0.0f, 1.0f}; // section off (grey), design active
    rules.initParameterGroups();
    EXPECT_FALSE(controls[10].isGrey) << "both dirty: the design group's verdict";

    rules.parameterChanged("P1", 1.0f);
    rules.parameterChanged("P1", 0.0f);
    rules.updateAllParameterGroups();
    EXPECT_TRUE(controls[10].isGrey) << "only the section's state changed";

    rules.parameterChanged("P2", 0.0f);
    rules.parameterChanged("P2", 1.0f);
    rules.updateAllParameterGroups();
    EXPECT_FALSE(controls[10].isGrey) << "only the design's parameter changed";

    rules.parameterChanged("P2", 0.0f);
    rules.parameterChanged("P1", 1.0f);
    rules.updateAllParameterGroups();
    EXPECT_TRUE(controls[10].isGrey) << "both changed: the design group's verdict";

    // A clean tick applies nothing.
    controls[10].setIsGrey(false);
    rules.updateAllParameterGroups();
    EXPECT_FALSE(controls[10].isGrey);
}

TEST(GroupRules, MutableGroupShowsTheSelectedListOnly)
{
    FakeParameters parameters(2);
    ControlSet controls({20, 21, 22, 23});
    MutableGroup swap{1, {{20, 21}, {22}, {21, 23}}};
    GroupRules rules(parameters, controls.map);
    rules.setGroups({}, {&swap});

    struct Case
    {
        float value;
        std::vector<bool> visible; // of 20, 21, 22, 23
    };
    const Case cases[] = {
        {0.0f, {true, true, false, false}},
        {2.0f, {false, true, false, true}}, // 21 in two lists: shown with the selected one
        {1.0f, {false, false, true, false}},
        {3.0f, {false, false, false, false}}, // past the lists: everything hidden
        {-1.0f, {false, false, false, false}},
    };
    rules.initParameterGroups();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        rules.parameterChanged("P1", c.value);
        rules.updateAllParameterGroups();
        EXPECT_FALSE(swap.dirty.load());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(controls[20 + i].isVisible(), c.visible[static_cast<size_t>(i)]) << "control " << 20 + i;
    }
}

// Designs that name parameters without controls, ids no group knows, and
// changes before the groups are known do nothing at all.
TEST(GroupRules, MissingControlsUnknownIdsAndEarlyChangesAreSkipped)
{
    FakeParameters parameters(4);
    ControlSet controls({2});
    ParameterGroup group({{1, {}}}, {2, 99, -5}, false);
    MutableGroup swap{3, {{2, 98}, {97}}};
    GroupRules rules(parameters, controls.map);

    rules.parameterChanged("P1", 1.0f); // before setGroups: ignored
    EXPECT_FALSE(group.dirty.load());

    rules.setGroups({&group, nullptr}, {&swap, nullptr});
    EXPECT_EQ(rules.getGroups().size(), 1u);
    EXPECT_EQ(rules.getMutableGroups().size(), 1u);
    rules.initParameterGroups();
    EXPECT_TRUE(controls[2].isGrey);
    EXPECT_TRUE(controls[2].isVisible());
    EXPECT_EQ(controls.map.size(), 1u) << "looking controls up must not add entries";

    rules.parameterChanged("Nope", 1.0f);
    EXPECT_FALSE(group.dirty.load());
    EXPECT_FALSE(swap.dirty.load());

    rules.parameterChanged("P3", 1.0f);
    rules.updateAllParameterGroups();
    EXPECT_FALSE(controls[2].isVisible());
    EXPECT_EQ(controls.map.size(), 1u);
}
} // namespace
