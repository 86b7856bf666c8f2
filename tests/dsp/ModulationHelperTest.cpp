#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Common/Modulation/ModulationHelper.h"
#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterTemplate.h"

using namespace ZeloraDSP;

namespace
{
constexpr unsigned long kFrames = 8;

float noteOf(float hz)
{
    return 17.3123398f * std::log(0.122312203f * hz);
}

float hzOf(float note)
{
    return 8.17579937f * std::exp(0.0577622652f * note);
}

// x -> sqrt of its share of the range, and back: a mapping that is not linear.
void squareRootToNormalised(float min, float max, float* buffer, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        buffer[i] = std::sqrt((buffer[i] - min) / (max - min));
}

void squareFromNormalised(float min, float max, float* buffer, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        buffer[i] = min + buffer[i] * buffer[i] * (max - min);
}

// One modulator's destination list: entry 0 is "None", entry 1 the record
// under test, modulating `values` directly.
class ModulationHelperTest : public ::testing::Test
{
protected:
    ModulationHelperTest()
    {
        group.add("None", 0, false, false, 0, 1);
        group.add("Target", 0, false, false, 0, 1);
    }

    ModulationDestination& target() { return group[1]; }

    // A linear destination over min..max with the kernel's ratio of 1 % of the range.
    void linear(float min, float max)
    {
        target().minimum = min;
        target().maximum = max;
        target().ratio = std::fabs(max - min) * 0.01f;
        target().buffer = values.data();
    }

    // Runs one route with a constant source and amount; returns sample 0.
    float route(float start, float source, float amountPercent, bool centre = false, int destination = 1)
    {
        values.assign(kFrames, start);
        return modulate(source, amountPercent, centre, destination);
    }

    // Runs one route on the buffer as it is.
    float modulate(float source, float amountPercent, bool centre = false, int destination = 1)
    {
        std::vector<float> s(kFrames, source), amount(kFrames, amountPercent), scratch(kFrames);
        ModulationHelper::processDestinations({destination, amount.data()}, kFrames, s.data(), scratch.data(), &group,
                                              centre, 1.0f);
        for (float v : values)
            EXPECT_EQ(v, values[0]) << "constant inputs give a constant buffer";
        return values[0];
    }

    ModulationDestinationGroup group;
    std::vector<float> values = std::vector<float>(kFrames, 0.0f);
};
} // namespace

TEST_F(ModulationHelperTest, LinearDestinationMovesByItsRangeAndIsClamped)
{
    linear(0, 10);
    struct Case
    {
        float start, source, amount, expected;
    };
    const Case cases[] = {
        {5, 1, 50, 10},   {5, 1, 100, 10}, {5, 1, -100, 0},
        {5, 0.5f, 20, 6}, {5, 1, 0, 5}, // amount 0 leaves the value alone
        {5, 0, 100, 5},                 // a silent source too
        {12, 0, 0, 12},                 // and nothing is clamped when nothing runs
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(route(c.start, c.source, c.amount), c.expected)
            << c.start << " + " << c.source << " x " << c.amount << "%";
}

TEST_F(ModulationHelperTest, NoneEntryChangesNothing)
{
    linear(0, 10);
    EXPECT_EQ(route(5, 1, 100, false, 0), 5.0f);
    // A destination beyond the list is no route either.
    EXPECT_EQ(route(5, 1, 100, false, 7), 5.0f);
}

TEST_F(ModulationHelperTest, CentredSourcesSwingAroundTheHalf)
{
    linear(0, 10);
    target().centred = true;
    // Centred by both the call and the record: (s - 0.5) x 2.
    EXPECT_FLOAT_EQ(route(2, 0.75f, 100, true), 7.0f);
    EXPECT_NEAR(route(5, 0.25f, 100, true), 0.0f, 1e-5f);
    // A silent centred source pulls down by the full amount.
    EXPECT_FLOAT_EQ(route(5, 0.0f, 20, true), 3.0f);
    // Without the call's flag the source is taken as it is.
    EXPECT_FLOAT_EQ(route(2, 0.75f, 100, false), 9.5f);
    EXPECT_FLOAT_EQ(route(2, 0.0f, 100, false), 2.0f);
}

TEST_F(ModulationHelperTest, IndexedDestinationLandsOnATableEntry)
{
    Parameter table(4, "Target", ParameterTemplate({10, 20, 30, 40, 50}, {}, nullptr), 1, 0);
    target().parameter = &table;
    target().indexed = true;
    target().minimum = 10;
    target().maximum = 50;
    target().ratio = 4 * 0.01f; // (count of values - 1) %
    target().buffer = values.data();
    // From index 1, half the source at 100 % moves two steps.
    EXPECT_EQ(route(20, 0.5f, 100), 40.0f);
    EXPECT_EQ(route(20, 1.0f, 100), 50.0f);
    EXPECT_EQ(route(50, 1.0f, -30), 40.0f); // 1.2 steps down rounds to one
    EXPECT_EQ(route(20, 1.0f, -100), 10.0f);
}

TEST_F(ModulationHelperTest, IndexedDestinationWithoutATableRoundsHalvesToEven)
{
    target().indexed = true;
    target().minimum = 0;
    target().maximum = 8;
    target().ratio = 1.0f;
    target().buffer = values.data();
    EXPECT_EQ(route(2, 1, 0.5f), 2.0f);
    EXPECT_EQ(route(3, 1, 0.5f), 4.0f);
    EXPECT_EQ(route(2, 1, 0.75f), 3.0f);
    EXPECT_EQ(route(7, 1, 5), 8.0f);
}

TEST_F(ModulationHelperTest, HertzDestinationMovesInHertzAndKeepsItsPitchBuffer)
{
    // The buffer holds a pitch (note numbers); range and ratio are in Hz.
    linear(20, 20000);
    target().hzDomain = true;
    EXPECT_NEAR(route(69, 1, 10), noteOf(440.0f + 1998.0f), 1e-3f);
    EXPECT_NEAR(route(69, 1, 100), noteOf(20000.0f), 1e-3f);
    EXPECT_NEAR(route(69, 1, -100), noteOf(20.0f), 1e-3f);
    EXPECT_EQ(route(69, 1, 0), 69.0f);
}

TEST_F(ModulationHelperTest, PitchDestinationMovesInSemitones)
{
    // The buffer holds Hz; 100 % of a ratio of 0.12 moves by 12 semitones.
    target().pitchDomain = true;
    target().minimum = 20;
    target().maximum = 20000;
    target().ratio = 0.12f;
    target().buffer = values.data();
    EXPECT_NEAR(route(440, 1, 100), 880.0f, 0.05f);
    EXPECT_NEAR(route(440, 0.5f, -100), hzOf(noteOf(440.0f) - 6.0f), 0.05f);
    EXPECT_EQ(route(15000, 1, 100), 20000.0f);
}

TEST_F(ModulationHelperTest, MappedDestinationMovesOnItsNormalisedScale)
{
    linear(0, 100);
    target().ratio = 123.0f; // replaced by 1 % of the normalised range
    target().toNormalised = squareRootToNormalised;
    target().fromNormalised = squareFromNormalised;
    EXPECT_NEAR(route(25, 1, 20), 49.0f, 1e-4f); // 0.5 -> 0.7
    EXPECT_NEAR(route(25, 1, 100), 100.0f, 1e-4f);
}

TEST_F(ModulationHelperTest, RoutesToOneDestinationAddUpAndClampInTurn)
{
    linear(0, 10);
    values.assign(kFrames, 5.0f);
    modulate(1, 80);                         // 13 -> 10
    EXPECT_FLOAT_EQ(modulate(1, -30), 7.0f); // from the clamped 10
}

TEST_F(ModulationHelperTest, BufferFromTheListIsTheVoiceCopyNotTheRamp)
{
    Parameter p(3, "Target", 0, 10, 0, kUnitNumber, {}, 1);
    ParameterBufferList list(4);
    list.setModulatedParameters({{3, false}}, 1);
    std::vector<float> ramp(4096, 5.0f);
    list.writeAt(3, ramp.data(), true, kFrames);

    target().minimum = 0;
    target().maximum = 10;
    target().ratio = 0.1f;
    target().bufferList = &list;
    target().parameter = &p;

    std::vector<float> s(kFrames, 1.0f), amount(kFrames, 20.0f), scratch(kFrames);
    ModulationHelper::processDestinations({1, amount.data()}, kFrames, s.data(), scratch.data(), &group, false, 1.0f);
    EXPECT_FLOAT_EQ(list.getBuffer(0, 3)[kFrames - 1], 7.0f);
    EXPECT_EQ(ramp[0], 5.0f);

    // Without a list or a parameter there is nothing to modulate.
    target().bufferList = nullptr;
    EXPECT_NO_THROW(ModulationHelper::processDestinations({1, amount.data()}, kFrames, s.data(), scratch.data(), &group,
                                                          false, 1.0f));
}

TEST_F(ModulationHelperTest, AmountVariesPerSample)
{
    linear(0, 10);
    values.assign(kFrames, 5.0f);
    std::vector<float> s(kFrames, 1.0f), amount(kFrames, 0.0f), scratch(kFrames);
    amount[3] = 10.0f;
    amount[5] = -100.0f;
    ModulationHelper::processDestinations({1, amount.data()}, kFrames, s.data(), scratch.data(), &group, false, 1.0f);
    EXPECT_EQ(values[0], 5.0f);
    EXPECT_FLOAT_EQ(values[3], 6.0f);
    EXPECT_EQ(values[5], 0.0f);
}

// A caller's constant marks only spare scans and per-sample reads: every kind
// of destination ends with the same bits as without them.
TEST_F(ModulationHelperTest, ConstantMarksGiveTheUnmarkedResults)
{
    constexpr unsigned long kLong = 37; // a tail after the groups of four and sixteen
    std::vector<float> source(kLong), steadySource(kLong, 0.375f);
    for (unsigned long i = 0; i < kLong; ++i)
        source[i] = 0.8f * std::sin(0.3f * static_cast<float>(i)) - 0.1f;
    enum Kind
    {
        kLinear,
        kIndexed,
        kMapped,
        kHertz
    };
    for (const Kind kind : {kLinear, kIndexed, kMapped, kHertz})
        for (const float amountPercent : {37.5f, -80.0f, 0.0f})
            for (const bool steady : {false, true})
            {
                target() = ModulationDestination{};
                target().name = "Target";
                linear(kind == kHertz ? 20.0f : -3.0f, kind == kHertz ? 2000.0f : 7.0f);
                target().indexed = kind == kIndexed;
                target().hzDomain = kind == kHertz;
                if (kind == kMapped)
                {
                    target().minimum = 0.0f;
                    target().toNormalised = squareRootToNormalised;
                    target().fromNormalised = squareFromNormalised;
                }
                const std::vector<float>& s = steady ? steadySource : source;
                const std::vector<float> amount(kLong, amountPercent);
                std::vector<float> scratch(kLong);
                const auto run = [&](bool marked) {
                    values.assign(kLong, 0.0f);
                    for (unsigned long i = 0; i < kLong; ++i)
                        values[i] = kind == kHertz ? noteOf(200.0f + 10.0f * static_cast<float>(i))
                                                   : 0.1f * static_cast<float>(i);
                    target().buffer = values.data();
                    ModulationNode node{1, const_cast<float*>(amount.data())};
                    node.amountConstant = marked;
                    node.sourceConstant = marked && steady;
                    ModulationHelper::processDestinations(node, kLong, const_cast<float*>(s.data()), scratch.data(),
                                                          &group, false, 1.0f);
                    return values;
                };
                const std::vector<float> plain = run(false);
                const std::vector<float> marked = run(true);
                for (unsigned long i = 0; i < kLong; ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(marked[i]), std::bit_cast<uint32_t>(plain[i]))
                        << "kind " << kind << " amount " << amountPercent << " sample " << i;
            }
}

TEST_F(ModulationHelperTest, ReachesDestinationOnlyWithATargetAndAnAmount)
{
    linear(0, 10);
    std::vector<float> amount(kFrames, 0.0f);
    const auto reaches = [&](int destination, bool constant) {
        ModulationNode node{destination, amount.data()};
        node.amountConstant = constant;
        return ModulationHelper::reachesDestination(node, kFrames, &group);
    };
    EXPECT_FALSE(reaches(1, false));
    EXPECT_FALSE(reaches(1, true));
    amount.back() = -2.0f; // the last sample only
    EXPECT_TRUE(reaches(1, false));
    amount.assign(kFrames, std::nanf(""));
    EXPECT_FALSE(reaches(1, false)); // NaN counts as silence
    amount.assign(kFrames, 50.0f);
    EXPECT_TRUE(reaches(1, true));
    EXPECT_FALSE(reaches(0, true)); // "None"
    EXPECT_FALSE(reaches(2, true)); // beyond the list
    EXPECT_FALSE(reaches(-1, true));
    target().buffer = nullptr; // no buffer, no list
    EXPECT_FALSE(reaches(1, true));
    EXPECT_FALSE(ModulationHelper::reachesDestination({1, amount.data()}, 0, &group));
}
