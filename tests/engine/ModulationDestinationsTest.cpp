/*
 * Checks the modulation destination lists: which parameters each modulator may reach, that every
 * list is a prefix of one master order, and how bind ties each named record to its parameter,
 * buffer list, range and step ratio. kExpectedMasterList gives that order with each name's
 * parameter index. With it the tests compare names against ArpParameterList and bindings against
 * getDSPParameter. BindingTest builds the longest list, then sets
 * ModulationDestination::ratioFactor and binds before every test.
 */
#include "ArpConstants.h"
#include "ArpParameterList.h"
#include "GenericTemplates.h"
#include "ModulationDestinations.h"

#include "Common/Parameters/ParameterBufferList.h"

#include <gtest/gtest.h>

#include <set>

using namespace ZeloraDSP;

namespace
{
// Each destination with the index of the parameter it names.
const std::pair<const char*, int> kExpectedMasterList[] = {
    {"None", -1},
    {"TriggerSyncRate", 7},
    {"TriggerFreeRate", 8},
    {"TriggerRateMultiplier", 9},
    {"TriggerGroove", 11},
    {"Pattern", 14},
    {"PatternOffset", 15},
    {"Chance", 17},
    {"PlayMode", 18},
    {"OctaveRange", 25},
    {"OctaveOffset", 24},
    {"NoteRepeat", 27},
    {"Gate", 26},
    {"SequenceOffset", 23},
    {"StepJump", 22},
    {"SequenceRepeats", 19},
    {"BassMode", 29},
    {"PolyphonyCount", 30},
    {"PolyphonyGap", 31},
    {"PolyphonyVelocitySpread", 32},
    {"FixedVelocity", 35},
    {"VelocityRandomness", 36},
    {"Lfo1FreeRate", 42},
    {"Lfo1SyncRate", 40},
    {"Lfo1TimeOffset", 41},
    {"Lfo1TimeShape", 44},
    {"Lfo1Smooth", 45},
    {"Lfo1Amount1", 48},
    {"Lfo1Amount2", 50},
    {"Lfo2FreeRate", 56},
    {"Lfo2SyncRate", 54},
    {"Lfo2TimeOffset", 55},
    {"Lfo2TimeShape", 58},
    {"Lfo2Smooth", 59},
    {"Lfo2Amount1", 62},
    {"Lfo2Amount2", 64},
    {"SequencerAmount1", 106},
    {"SequencerAmount2", 108},
};

TEST(ModulationDestinationsTest, ListsArePrefixesOfTheMasterList)
{
    const ArpParameterList parameters;
    // Sizes by modulator, in the prefix order below. The first list of 22 ends at
    // VelocityRandomness, the second adds the seven Lfo1 entries, the third the seven Lfo2
    // entries, and the fourth the two Sequencer ones.
    const size_t sizes[] = {22, 29, 36, 38};
    for (int k = 0; k < ModulationDestinations::kModulatorCount; ++k)
    {
        const ModulationDestinations list(static_cast<EModulator>(k));
        ASSERT_EQ(list.size(), sizes[k]);
        for (size_t i = 0; i < list.size(); ++i)
        {
            const auto& [name, index] = kExpectedMasterList[i];
            EXPECT_EQ(list[i].name, name);
            if (index >= 0)
            {
                // The parameter at the listed index must carry the destination's name, so a
                // renumbered parameter table shows up here.
                EXPECT_EQ(parameters.parameters[static_cast<size_t>(index)]->name, name);
            }
            // Unbound until the kernel binds them.
            EXPECT_EQ(list[i].parameter, nullptr);
            EXPECT_EQ(list[i].bufferList, nullptr);
        }
        EXPECT_EQ(list[21].name, "VelocityRandomness");
    }
}

// No modulator reaches its own parameters or those after it, so routes
// cannot feed back.
TEST(ModulationDestinationsTest, NoModulatorReachesItself)
{
    const char* ownPrefix[] = {"Lfo1", "Lfo2", "Sequencer", "ModWheel"};
    for (int k = 0; k < ModulationDestinations::kModulatorCount; ++k)
    {
        const ModulationDestinations list(static_cast<EModulator>(k));
        for (int later = k; later < ModulationDestinations::kModulatorCount; ++later)
            for (size_t i = 0; i < list.size(); ++i)
                EXPECT_NE(list[i].name.rfind(ownPrefix[later], 0), 0u) << k << " reaches " << list[i].name;
    }
    const ModulationDestinations lfo2(kModulatorLfo2);
    // The rule is one-way: Lfo2, later in the order, does reach an Lfo1 parameter.
    EXPECT_EQ(lfo2[27].name, "Lfo1Amount1");
}

TEST(ModulationDestinationsTest, ModulatedParametersAreTheDestinations)
{
    // 37 entries, one per master-list destination except None, each per voice. As a set they must
    // equal the destinations' indices.
    ASSERT_EQ(modulatedParameters.size(), 37u);
    std::set<unsigned long> modulated;
    for (const ParameterElement& e : modulatedParameters)
    {
        EXPECT_TRUE(e.perVoice);
        modulated.insert(e.index);
    }
    std::set<unsigned long> destinations;
    for (const auto& [name, index] : kExpectedMasterList)
        if (index >= 0)
            destinations.insert(static_cast<unsigned long>(index));
    EXPECT_EQ(modulated, destinations);
    // Order matters too. The list starts at PlayMode (18) rather than at the lowest index 7, and
    // ends at SequencerAmount2 (108).
    EXPECT_EQ(modulatedParameters.front().index, 18u);
    EXPECT_EQ(modulatedParameters.back().index, 108u);
}

class BindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The expected ratios below assume a factor of 0.01, so it is set before every bind.
        ModulationDestination::ratioFactor = 0.01f;
        ModulationDestinations::bind(list, parameters, &buffers);
    }

    // Linear search by name that throws std::out_of_range for an unknown name, so a mistyped case
    // fails the test.
    const ModulationDestination& record(const std::string& name) const
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return list[i];
        throw std::out_of_range(name);
    }

    ArpParameterList parameters;
    ParameterBufferList buffers;
    // The mod-wheel list, last in the prefix order and so the full 38 entries, lets the binding
    // tests cover every destination.
    ModulationDestinations list{kModulatorModWheelXY};
};

TEST_F(BindingTest, NoneStaysUnbound)
{
    const ModulationDestination& none = list[0];
    EXPECT_EQ(none.buffer, nullptr);
    EXPECT_EQ(none.bufferList, nullptr);
    EXPECT_EQ(none.parameter, nullptr);
}

TEST_F(BindingTest, EveryOtherRecordBindsToItsParameter)
{
    for (size_t i = 1; i < list.size(); ++i)
    {
        // Entry i must bind to the parameter at the master list's index i, which holds because
        // this list is the whole master order.
        EXPECT_EQ(list[i].parameter, parameters.getDSPParameter(kExpectedMasterList[i].second)) << list[i].name;
        EXPECT_EQ(list[i].bufferList, &buffers);
        EXPECT_EQ(list[i].voice, 0u);
        EXPECT_EQ(list[i].buffer, nullptr);
        EXPECT_FALSE(list[i].pitchDomain);
        EXPECT_FALSE(list[i].centred);
        EXPECT_FALSE(list[i].hzDomain) << list[i].name; // no destination is a pitch-domain frequency
    }
}

struct BindingCase
{
    const char* name;
    bool indexed;
    float minimum, maximum, ratio;
    bool mapped;
};

TEST_F(BindingTest, RangesAndRatiosFollowTheParameter)
{
    // Plain ranges get (maximum − minimum) × 0.01: Chance gives 100 × 0.01 = 1 and TriggerFreeRate
    // 3980 × 0.01 = 39.8. Indexed ones count steps of their table, so the 15 steps between 16 sync
    // rates give 0.15 and Pattern's 62 give 0.62.
    const BindingCase cases[] = {
        // 16 rates from 1/64 to 8 bars: moved by steps of the table.
        {"TriggerSyncRate", true, 0.015625f, 8, 0.15f, false},
        {"TriggerRateMultiplier", true, 0.125f, 8, 0.1f, false},
        {"Pattern", true, 0, 62, 0.62f, false},
        {"PolyphonyGap", true, -8, 8, 0.15f, false},
        {"PatternOffset", true, -8, 8, 0.16f, false},
        // Percent with factor 0.01: the DSP range.
        {"Gate", false, 0.05f, 4, (4 - 0.05f) / 100, false},
        {"Lfo1TimeOffset", false, 0, 1, 0.01f, false},
        {"Chance", false, 0, 100, 1, false},
        {"TriggerFreeRate", false, 20, 4000, 39.8f, true},
        {"Lfo2FreeRate", false, 0.015625f, 40, (40 - 0.015625f) / 100, true},
        {"SequencerAmount2", false, -100, 100, 2, false},
    };
    for (const BindingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ModulationDestination& r = record(c.name);
        EXPECT_EQ(r.indexed, c.indexed);
        EXPECT_FLOAT_EQ(r.minimum, c.minimum);
        EXPECT_FLOAT_EQ(r.maximum, c.maximum);
        EXPECT_FLOAT_EQ(r.ratio, c.ratio);
        EXPECT_EQ(r.fromNormalised != nullptr, c.mapped);
        // Records copy the parameter's own mapping functions. Among these cases only the two free
        // rates have them.
        EXPECT_EQ(r.fromNormalised, r.parameter->fromNormalised);
        EXPECT_EQ(r.toNormalised, r.parameter->toNormalised);
    }
    EXPECT_EQ(record("TriggerFreeRate").fromNormalised, GenericTemplates::powFour);
    EXPECT_EQ(record("TriggerFreeRate").toNormalised, GenericTemplates::invertPowFour);
}

// A later set-up (another sample rate) binds again to the same result.
TEST_F(BindingTest, BindingAgainChangesNothing)
{
    // Copied before binding again, so the comparison is against the first binding.
    std::vector<ModulationDestination> first = list.destinations;
    ModulationDestinations::bind(list, parameters, &buffers);
    ASSERT_EQ(list.size(), first.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(list[i].parameter, first[i].parameter);
        EXPECT_EQ(list[i].ratio, first[i].ratio);
        EXPECT_EQ(list[i].minimum, first[i].minimum);
        EXPECT_EQ(list[i].maximum, first[i].maximum);
        EXPECT_EQ(list[i].indexed, first[i].indexed);
    }
}

TEST(ModulationDestinationsBindTest, UnknownNamesStayUnbound)
{
    ArpParameterList parameters;
    ParameterBufferList buffers;
    ModulationDestinationGroup group;
    group.add("NoSuchParameter", 1, false, false, 0, 1);
    group.add("gate", 1, false, false, 0, 1); // names compare exactly
    // Neither name matches a parameter, so every record must stay without parameter and buffer
    // list.
    ModulationDestinations::bind(group, parameters, &buffers);
    for (size_t i = 0; i < group.size(); ++i)
    {
        EXPECT_EQ(group[i].parameter, nullptr);
        EXPECT_EQ(group[i].bufferList, nullptr);
    }
}
} // namespace
