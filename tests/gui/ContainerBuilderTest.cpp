// The control factory: codes that build nothing and the sorting of a double
// filter display's parameters.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/UIContainer.h"
#include "support/ControlBench.h"

namespace
{
using namespace ControlBench;

TEST(ContainerBuilder, CodesOutsideTheCatalogueBuildNothing)
{
    Bench bench;
    ContainerBuilder builder;
    for (int code : {-1, 33, 1000, -1000})
    {
        EXPECT_EQ(builder.build(bench.parameter(kLevel), "Level", code, {}, {}, {}), nullptr) << code;
        EXPECT_EQ(builder.build(nullptr, "", code, {nullptr}, {}, {}), nullptr) << code;
    }
}

TEST(ContainerBuilder, FilterParametersSortByUnitAndName)
{
    Bench bench;
    // Two of each role: the first goes to filter 1, the second to filter 2.
    // The second frequency stands in for "frequency 2" by order alone.
    auto* frequency1 = bench.parameter(kCutoff);
    auto* gain1 = bench.parameter(kGain);
    auto* onOff1 = bench.parameter(kActive);
    auto* resonance2 = bench.parameter(kResonance);

    auto [first, second] = ContainerBuilder::sortFilterParameters(
        frequency1, {gain1, onOff1, frequency1, resonance2, onOff1, bench.parameter(kActivity), nullptr,
                     bench.parameter(kLevel)});
    EXPECT_EQ(first.frequency, frequency1);
    EXPECT_EQ(first.gain, gain1);
    EXPECT_EQ(first.onOff, onOff1);
    EXPECT_EQ(first.resonance, resonance2) << "the first resonance goes to filter 1";
    EXPECT_EQ(second.frequency, frequency1);
    EXPECT_EQ(second.onOff, onOff1);
    EXPECT_EQ(second.resonance, nullptr);
    EXPECT_EQ(second.gain, nullptr);

    // "res" in lower case is no resonance: a gain. A third of a role replaces
    // the second.
    auto [a, b] = ContainerBuilder::sortFilterParameters(
        bench.parameter(kPresence), {bench.parameter(kGain), bench.parameter(kResonance), bench.parameter(kGain),
                                     bench.parameter(kPresence)});
    EXPECT_EQ(a.gain, bench.dspParameter(kPresence));
    EXPECT_EQ(b.gain, bench.dspParameter(kPresence));
    EXPECT_EQ(a.resonance, bench.dspParameter(kResonance));
    EXPECT_EQ(b.resonance, nullptr);

    auto [none1, none2] = ContainerBuilder::sortFilterParameters(nullptr, {});
    EXPECT_EQ(none1.frequency, nullptr);
    EXPECT_EQ(none2.onOff, nullptr);
}

// The Part's example: (frequency 1, gain 1, on/off 1, frequency 2,
// resonance 2, on/off 2).
TEST(ContainerBuilder, FilterSortingOfTheDesignExample)
{
    Bench bench;
    auto* f = bench.parameter(kCutoff);
    auto* g = bench.parameter(kGain);
    auto* o = bench.parameter(kActive);
    auto* r = bench.parameter(kResonance);
    auto [first, second] = ContainerBuilder::sortFilterParameters(f, {g, o, f, r, o});
    EXPECT_EQ(first.frequency, f);
    EXPECT_EQ(first.gain, g);
    EXPECT_EQ(first.onOff, o);
    EXPECT_EQ(first.resonance, r);
    EXPECT_EQ(second.frequency, f);
    EXPECT_EQ(second.onOff, o);
    EXPECT_EQ(second.gain, nullptr);
}
TEST(ContainerBuilder, InputChoicesOfThePadsCurvesAndGroups)
{
    Bench bench;
    auto* y = bench.parameter(kLevel);
    auto* hold = bench.parameter(kActive);

    EXPECT_THROW(ContainerBuilder::padInputs({}), std::out_of_range);
    const auto two = ContainerBuilder::padInputs({y});
    EXPECT_EQ(two.y, y);
    EXPECT_FALSE(two.withHold);
    const auto three = ContainerBuilder::padInputs({y, hold, bench.parameter(kAmount)});
    EXPECT_EQ(three.y, y);
    EXPECT_EQ(three.hold, hold);
    EXPECT_TRUE(three.withHold);

    struct CurveCase
    {
        std::vector<int> linked;
        ZeloraDSP::ParameterBase* feedback;
        ZeloraDSP::ParameterBase* polarity;
    };
    const CurveCase curves[] = {
        {{}, nullptr, nullptr},
        {{kSequence}, bench.parameter(kSequence), nullptr},
        {{kSequence, kActive}, bench.parameter(kSequence), bench.parameter(kActive)},
        {{kSequence, kActive, kLevel}, bench.parameter(kSequence), bench.parameter(kActive)},
        {{kLevel, kActivity}, nullptr, nullptr}, // the wrong kinds give nulls
    };
    for (const auto& c : curves)
    {
        std::vector<ZeloraDSP::ParameterBase*> linked;
        for (int i : c.linked)
            linked.push_back(bench.parameter(i));
        const auto inputs = ContainerBuilder::curveInputs(linked);
        EXPECT_EQ(inputs.feedback, c.feedback) << c.linked.size();
        EXPECT_EQ(inputs.polarity, c.polarity) << c.linked.size();
    }

    const auto list = ContainerBuilder::withLinked(bench.parameter(kActive),
                                                   {bench.parameter(kLevel), nullptr, bench.parameter(kActivity)});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], bench.dspParameter(kActive));
    EXPECT_EQ(list[1], bench.dspParameter(kLevel));
    EXPECT_EQ(list[2], nullptr) << "a null entry keeps its place";
    EXPECT_EQ(list[3], nullptr) << "so does a display-only one";
}
} // namespace
