// The control factory: codes that build nothing and the sorting of a double
// filter display's parameters.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/UIContainer.h"
#include "support/ControlRig.h"

namespace
{
using namespace ControlRig;

// Codes below 0 and from 33 up lie outside the catalogue; build returns nullptr for each of them,
// without reading its arguments.
TEST(ContainerBuilder, CodesOutsideTheCatalogueBuildNothing)
{
    Rig rig;
    ContainerBuilder builder;
    for (int code : {-1, 33, 1000, -1000})
    {
        EXPECT_EQ(builder.build(rig.parameter(kLevel), "Level", code, {}, {}, {}), nullptr) << code;
        // A null parameter, an empty name and a single null linked entry also give nullptr, so an
        // unknown code is rejected before any input is read.
        EXPECT_EQ(builder.build(nullptr, "", code, {nullptr}, {}, {}), nullptr) << code;
    }
}

// sortFilterParameters takes the design parameter and its linked list, and returns two groups;
// each parameter lands in a role by its unit and name.
TEST(ContainerBuilder, FilterParametersSortByUnitAndName)
{
    using namespace ZeloraDSP;
    // Every parameter is its own object, so that a parameter sorted into the
    // wrong filter shows.
    const auto make = [](int id, const char* name, ParameterUnit unit) {
        // Every parameter shares the same range and flags, so only the unit and the name can
        // decide where it is sorted.
        return std::make_unique<Parameter>(id, name, 0.0f, 1.0f, 0.0f, unit, std::vector<ParameterFlags>{}, 1.0f);
    };
    const auto frequency1 = make(0, "Filter1Frequency", kUnitHz);
    const auto gain1 = make(1, "Filter1Gain", kUnitDecibels);
    const auto resonance1 = make(2, "Filter1Resonance", kUnitDecibels);
    const auto onOff1 = make(3, "Filter1On", kUnitOnOff);
    const auto frequency2 = make(4, "Filter2Frequency", kUnitHz);
    const auto gain2 = make(5, "Filter2Gain", kUnitDecibels);
    const auto resonance2 = make(6, "Filter2Resonance", kUnitDecibels);
    const auto onOff2 = make(7, "Filter2On", kUnitOnOff);
    const auto frequency3 = make(8, "Filter3Frequency", kUnitHz);
    // Its unit is decibels, and the lower-case "res" inside "Presence" does not make it a
    // resonance, so it sorts as a gain.
    const auto presence = make(9, "LowPresence", kUnitDecibels); // "res" in lower case only: a gain
    const auto level = make(10, "Level", kUnitNumber);
    // A display-only parameter is not a ParameterBase of a sortable kind, so the sorting skips it
    // like a null.
    ParameterUI display(11, "StepActivity", 1);

    struct Case
    {
        const char* name;
        ParameterBase* parameter;
        std::vector<ParameterBase*> linked;
        FilterParameterGroup first, second; // frequency, resonance, gain, on/off
    };
    // Each row lists the expected groups in the order frequency, resonance, gain, on/off; an empty
    // group means all four are null.
    const Case cases[] = {
        // Two filters as a design lists them: frequency 1, gain 1, on/off 1,
        // frequency 2, resonance 2, on/off 2. The first resonance found goes
        // to filter 1.
        {"two filters in a design's order",
         frequency1.get(),
         {gain1.get(), onOff1.get(), frequency2.get(), resonance2.get(), onOff2.get()},
         {frequency1.get(), resonance2.get(), gain1.get(), onOff1.get()},
         {frequency2.get(), nullptr, nullptr, onOff2.get()}},
        {"every role twice, interleaved",
         onOff1.get(),
         {resonance1.get(), frequency1.get(), gain1.get(), gain2.get(), onOff2.get(), frequency2.get(),
          resonance2.get()},
         {frequency1.get(), resonance1.get(), gain1.get(), onOff1.get()},
         {frequency2.get(), resonance2.get(), gain2.get(), onOff2.get()}},
        {"other units, display-only slots and gaps are skipped",
         frequency1.get(),
         {level.get(), &display, nullptr, frequency2.get(), onOff1.get(), level.get(), onOff2.get()},
         {frequency1.get(), nullptr, nullptr, onOff1.get()},
         {frequency2.get(), nullptr, nullptr, onOff2.get()}},
        {"a third of a role replaces the second",
         frequency1.get(),
         {frequency2.get(), frequency3.get()},
         {frequency1.get(), nullptr, nullptr, nullptr},
         {frequency3.get(), nullptr, nullptr, nullptr}},
        {"\"res\" in lower case is no resonance",
         presence.get(),
         {resonance1.get(), gain2.get()},
         {nullptr, resonance1.get(), presence.get(), nullptr},
         {nullptr, nullptr, gain2.get(), nullptr}},
        {"nothing", nullptr, {}, {}, {}},
    };
    // Each role is compared on its own, so a failure reports which slot holds the wrong pointer.
    const auto expectGroup = [](const FilterParameterGroup& actual, const FilterParameterGroup& expected) {
        EXPECT_EQ(actual.frequency, expected.frequency);
        EXPECT_EQ(actual.resonance, expected.resonance);
        EXPECT_EQ(actual.gain, expected.gain);
        EXPECT_EQ(actual.onOff, expected.onOff);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The design parameter is sorted first, then the linked entries; for example, in the
        // third-of-a-role case frequency1 fills filter 1, frequency2 fills filter 2, and
        // frequency3 then overwrites filter 2.
        const auto [first, second] = ContainerBuilder::sortFilterParameters(c.parameter, c.linked);
        {
            SCOPED_TRACE("filter 1");
            expectGroup(first, c.first);
        }
        {
            SCOPED_TRACE("filter 2");
            expectGroup(second, c.second);
        }
    }
}

TEST(ContainerBuilder, InputChoicesOfThePadsCurvesAndGroups)
{
    Rig rig;
    auto* y = rig.parameter(kLevel);
    auto* hold = rig.parameter(kActive);

    // An empty list throws std::out_of_range, because the Y input is always read from the first
    // entry.
    EXPECT_THROW(ContainerBuilder::padInputs({}), std::out_of_range);
    const auto two = ContainerBuilder::padInputs({y});
    EXPECT_EQ(two.y, y);
    EXPECT_FALSE(two.withHold);
    // Only the first two entries are read: Y, then hold; the third, kAmount, is ignored, and
    // withHold becomes true.
    const auto three = ContainerBuilder::padInputs({y, hold, rig.parameter(kAmount)});
    EXPECT_EQ(three.y, y);
    EXPECT_EQ(three.hold, hold);
    EXPECT_TRUE(three.withHold);

    struct CurveCase
    {
        std::vector<int> linked;
        ZeloraDSP::ParameterBase* feedback;
        ZeloraDSP::ParameterBase* polarity;
    };
    // Feedback comes from the first linked entry and polarity from the second; any further entries
    // are ignored, and an entry of the wrong kind leaves its slot null.
    const CurveCase curves[] = {
        {{}, nullptr, nullptr},
        {{kSequence}, rig.parameter(kSequence), nullptr},
        {{kSequence, kActive}, rig.parameter(kSequence), rig.parameter(kActive)},
        {{kSequence, kActive, kLevel}, rig.parameter(kSequence), rig.parameter(kActive)},
        {{kLevel, kActivity}, nullptr, nullptr}, // the wrong kinds give nulls
    };
    for (const auto& c : curves)
    {
        std::vector<ZeloraDSP::ParameterBase*> linked;
        for (int i : c.linked)
            linked.push_back(rig.parameter(i));
        const auto inputs = ContainerBuilder::curveInputs(linked);
        // The list length is streamed so that a failure identifies its case.
        EXPECT_EQ(inputs.feedback, c.feedback) << c.linked.size();
        EXPECT_EQ(inputs.polarity, c.polarity) << c.linked.size();
    }

    // withLinked puts the design parameter in front of the linked entries, so three entries become
    // a list of four.
    const auto list = ContainerBuilder::withLinked(rig.parameter(kActive),
                                                   {rig.parameter(kLevel), nullptr, rig.parameter(kActivity)});
    ASSERT_EQ(list.size(), 4u);
    // The list holds DSP parameters, so it is compared with dspParameter rather than with the
    // rig's parameter.
    EXPECT_EQ(list[0], rig.dspParameter(kActive));
    EXPECT_EQ(list[1], rig.dspParameter(kLevel));
    EXPECT_EQ(list[2], nullptr) << "a null entry keeps its place";
    EXPECT_EQ(list[3], nullptr) << "so does a display-only one";
}
} // namespace
