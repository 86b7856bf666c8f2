/*
 * Checks the randomise rules in two ways. The statistical way draws 4000 randomisations once per
 * suite from a test kernel whose fine-tuning goes through ArpRandomizeRules::fineTune. The direct
 * way calls fineTune with hand-made maps of values already chosen. Each run is kept as a map from
 * parameter id to value. share and outcomes scan all runs, so every statistical test reads the
 * same shared data and relies on SetUpTestSuite having filled it.
 */
#include "ArpParameterIndex.h"
#include "ArpParameterList.h"
#include "ArpRandomizeRules.h"
#include "engine/ArpTestKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

using namespace ArpParameterIndex;

namespace
{
// Many randomisations, collected per parameter index.
class RandomizeTest : public testing::Test
{
protected:
    static constexpr int kRuns = 4000;

    static void SetUpTestSuite()
    {
        std::srand(20240611);
        ArpTestKernel kernel;
        // Heap-held so the runs last from the suite's set-up to its tear-down and are shared by
        // every test of the fixture.
        runs = new std::vector<std::map<int, float>>();
        for (int run = 0; run < kRuns; ++run)
        {
            std::map<int, float> values;
            // Keying by the parameter's id lets the tests look values up with the
            // ArpParameterIndex constants.
            for (const auto& [parameter, value] : kernel.randomize())
                values[parameter->id] = value;
            runs->push_back(std::move(values));
        }
    }

    static void TearDownTestSuite()
    {
        delete runs;
        runs = nullptr;
    }

    // Share of runs in which parameter `index` came out as `value`.
    static double share(int index, float value)
    {
        int count = 0;
        for (const auto& run : *runs)
            count += run.at(index) == value;
        return static_cast<double>(count) / kRuns;
    }

    // Distinct values across all runs, compared as exact floats, so this only suits parameters
    // with discrete outcomes.
    static std::set<float> outcomes(int index)
    {
        std::set<float> seen;
        for (const auto& run : *runs)
            seen.insert(run.at(index));
        return seen;
    }

    static inline std::vector<std::map<int, float>>* runs = nullptr;
};

// With 4000 runs a share near one half has a standard deviation of about sqrt(0.25 / 4000) ≈
// 0.0079, so 0.035 is roughly four and a half of them.
constexpr double kTolerance = 0.035;

TEST_F(RandomizeTest, NeverRandomisedParametersAreLeftOut)
{
    ArpParameterList list;
    const std::vector<unsigned long> never = list.getUnrandomizable();
    for (const auto& run : *runs)
    {
        // Every parameter except the unrandomizable ones, counting 141 parameters in all.
        ASSERT_EQ(run.size(), 141u - never.size());
        for (unsigned long index : never)
            ASSERT_EQ(run.count(static_cast<int>(index)), 0u) << list.parameters[index]->name;
    }
}

TEST_F(RandomizeTest, TriggerModeIsNeverMidiNote)
{
    EXPECT_EQ(outcomes(kTriggerMode), (std::set<float>{0, 1, 2}));
    // About 1333 of 4000 runs per mode, give or take 140 within the tolerance.
    for (float mode : {0.0f, 1.0f, 2.0f})
        EXPECT_NEAR(share(kTriggerMode, mode), 1.0 / 3, kTolerance);
}

TEST_F(RandomizeTest, FixedOutcomes)
{
    EXPECT_EQ(outcomes(kTriggerRateMultiplier), std::set<float>{3});
    EXPECT_EQ(outcomes(kResetMode), std::set<float>{0});
    EXPECT_EQ(outcomes(kSequenceRepeats), std::set<float>{0});
    EXPECT_EQ(outcomes(kSequencerLength), (std::set<float>{2, 4, 8, 16}));
    for (float length : {2.0f, 4.0f, 8.0f, 16.0f})
        EXPECT_NEAR(share(kSequencerLength, length), 0.25, kTolerance);
}

struct ShareCase
{
    int index;
    float value;
    double expected;
};

// Probabilities that follow from the rules and the uniform draw.
TEST_F(RandomizeTest, OutcomeShares)
{
    // Worked case: kOctaveOffset keeps 0 in 5/6 of runs, and in the other sixth the uniform draw
    // hits 0 one time in six, so 5/6 + 1/36 ≈ 0.861.
    const ShareCase cases[] = {
        {kReversed, 1, 0.499 / 4}, // switch on, kept one time in four
        {kForwardAndBackward, 1, 0.499 / 4},
        {kResetTarget, 0, 0.75 + 0.25 / 30}, // default unless kept; 0 is half a step wide
        {kPolyphonyCount, 1, 0.75 + 0.25 / 6},
        {kSequencerState, 1, 1.0 / 3},
        {kTriggerGroove, 50, 2.0 / 3},
        {kStepJump, 1, 0.8 + 0.2 / 16},
        {kChance, 100, 0.75},
        {kNoteRepeat, 1, 5.0 / 6},
        {kBassMode, 1, 0.2 + 0.2 / 3},
        {kOctaveOffset, 0, 5.0 / 6 + 1.0 / 6 / 6},
        // k = 0, 1, 2 give 1/32, 1/16 and 1/8; otherwise the uniform draw stays.
        {kTriggerSyncRate, 4, 0.2 + 0.4 / 15},
        {kTriggerSyncRate, 0, 0.4 / 30},
        {kLfo1Destination1, 0, 0.75 + 0.25 / 42},
    };
    for (const ShareCase& c : cases)
        EXPECT_NEAR(share(c.index, c.value), c.expected, kTolerance) << c.index << " = " << c.value;
}

TEST_F(RandomizeTest, ShapedValuesStayInTheirRanges)
{
    for (const auto& run : *runs)
    {
        ASSERT_GE(run.at(kGate), 5.0f);
        ASSERT_LE(run.at(kGate), 400.0f);
        ASSERT_GE(run.at(kOctaveRange), 0.0f);
        ASSERT_LE(run.at(kOctaveRange), 5.0f);
        ASSERT_GE(run.at(kNoteRepeat), 1.0f);
        ASSERT_LE(run.at(kNoteRepeat), 16.0f);
        ASSERT_GE(run.at(kFixedVelocity), 0.0f);
        ASSERT_LE(run.at(kFixedVelocity), 100.0f);
        ASSERT_GE(run.at(kChance), 0.0f);
        ASSERT_LE(run.at(kChance), 100.0f);
    }
}

// With the sequencer off, every step returns to curve 0 and value 0.5; with
// it on, the steps keep their draws.
TEST_F(RandomizeTest, StepsFollowTheSequencerState)
{
    bool sawVariedStep = false;
    for (const auto& run : *runs)
    {
        const bool on = run.at(kSequencerState) >= 0.5f;
        for (int step = 1; step <= 16; ++step)
        {
            const float curve = run.at(stepCurve(step));
            const float value = run.at(stepValue(step));
            if (!on)
            {
                ASSERT_EQ(curve, 0.0f);
                ASSERT_EQ(value, 0.5f);
            }
            else
            {
                // At least one step in one run with the sequencer on must leave curve 0 or value
                // 0.5, so rules that reset every step regardless of state would fail.
                sawVariedStep |= curve != 0.0f || value != 0.5f;
            }
        }
    }
    EXPECT_TRUE(sawVariedStep);
}

TEST(ArpRandomizeRulesTest, RulesWithoutDraws)
{
    // Values already chosen in a randomisation; fineTune reads the sequencer state from them.
    const std::map<int, float> sequencerOff = {{kSequencerState, 0}};
    const std::map<int, float> sequencerOn = {{kSequencerState, 1}};
    // The drawn value is replaced: reset mode always becomes 0 and the multiplier 3, matching
    // FixedOutcomes.
    EXPECT_EQ(ArpRandomizeRules::fineTune({}, kResetMode, 1), 0);
    EXPECT_EQ(ArpRandomizeRules::fineTune({}, kTriggerRateMultiplier, 7), 3);
    EXPECT_EQ(ArpRandomizeRules::fineTune(sequencerOff, kStep01Curve, 3), 0);
    EXPECT_EQ(ArpRandomizeRules::fineTune(sequencerOff, kStep16Value, 0.9f), 0.5f);
    EXPECT_EQ(ArpRandomizeRules::fineTune(sequencerOn, kStep16Curve, 3), 3);
    EXPECT_EQ(ArpRandomizeRules::fineTune(sequencerOn, kStep01Value, 0.9f), 0.9f);
    // No state decided yet counts as off.
    EXPECT_EQ(ArpRandomizeRules::fineTune({}, kStep01Value, 0.9f), 0.5f);
    // Parameters without a rule, and unknown indices, keep their value.
    EXPECT_EQ(ArpRandomizeRules::fineTune({}, kLfo1Smooth, 123), 123);
    EXPECT_EQ(ArpRandomizeRules::fineTune({}, 5000, 0.25f), 0.25f);
    EXPECT_EQ(ArpRandomizeRules::fineTune({}, -1, 0.25f), 0.25f);
}
} // namespace
