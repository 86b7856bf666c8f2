/*
 * Tests the kernel through a test rig: construction-order checks that abort the process, ramp
 * length derived from the sample rate, defaults, clamping and unit conversion on set,
 * randomisation, destination binding and the modulation feedback cells read by an editor. Most
 * tests set values with setParameter or startRamp, render with process, then read a parameter's
 * block with checkoutValue. Feedback tests first publish one block into a ParameterBufferList,
 * then call fillModulationFeedbacks. Randomise tests seed std::srand so their draws repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "dsp/KernelRig.h"

using namespace ZeloraDSP;
using namespace ZeloraDSP::testing;

namespace
{
class DSPKernelTest : public ::testing::Test
{
protected:
    // Passing true lets construction complete, so init does not abort (see the contract tests).
    // Every fixture test starts at 44100 Hz, which gives a ramp of 881 samples unless the test
    // calls init again.
    DSPKernelTest() : kernel(new TestParameterList(), true) { kernel.init(2, 44100.0); }

    Parameter* parameter(unsigned long index)
    {
        return kernel.getParameters()->getDSPParameter(static_cast<int>(index));
    }

    // Renders one block of every ramp and returns the last sample of `index`.
    float renderBlock(unsigned long index, unsigned long frames)
    {
        // process advances every ramp by `frames` samples. checkoutValue then hands back that
        // parameter's block buffer, so its last element is the value reached at the end of the
        // block. The changed flag is ignored.
        kernel.process(frames, 0, 0);
        bool changed = false;
        const float* buffer = parameter(index)->checkoutValue(frames, &changed);
        return buffer[frames - 1];
    }

    TestKernel kernel;
};

// Removes kSwitch from the DSP list and leaves a null slot in the main list. Allocation must
// reject that null slot.
class GapList : public TestParameterList
{
public:
    GapList()
    {
        // The pointer is erased from dspParameters before it is deleted, so neither list keeps a
        // dangling pointer.
        std::erase_if(dspParameters, [](Parameter* p) { return p->id == kSwitch; });
        delete parameters[kSwitch];
        parameters[kSwitch] = nullptr;
    }
};
} // namespace

TEST(DSPKernelContractTest, EmptySlotStopsAllocation)
{
    // EXPECT_DEATH runs the construction in a child process. The regex escapes the final period.
    EXPECT_DEATH({ TestKernel kernel(new GapList(), true); }, "Parameter not setted\\.");
}

TEST(DSPKernelContractTest, InitWithoutInitParametersStops)
{
    EXPECT_DEATH(
        {
            TestKernel kernel(new TestParameterList(), false);
            kernel.init(2, 44100.0);
        },
        "You should call allocParameters\\(\\) at the beginning of child constructor and initParameters\\(\\) at "
        "the end of child constructor\\.");
}

TEST(DSPKernelContractTest, CompleteConstructionInitialises)
{
    TestKernel kernel(new TestParameterList(), true);
    kernel.init(2, 48000.0);
    EXPECT_TRUE(kernel.parametersAlloc);
    EXPECT_TRUE(kernel.parametersInit);
}

TEST_F(DSPKernelTest, RampLengthFollowsTheSampleRateInSinglePrecision)
{
    // Each expected length is one below the rate divided by 50. For example, 44100 Hz gives 881
    // rather than 882. The test ties this shortfall to single-precision arithmetic.
    const std::pair<double, uint64_t> cases[] = {
        {22050.0, 440},  {44100.0, 881},   {48000.0, 959},   {88200.0, 1763},
        {96000.0, 1919}, {176400.0, 3527}, {192000.0, 3839},
    };
    for (const auto& [rate, length] : cases)
    {
        // init may be called again on a live kernel. Both the kernel and its parameter list take
        // the new length.
        kernel.init(2, rate);
        EXPECT_EQ(kernel.rampLength, length) << rate;
        EXPECT_EQ(kernel.getParameters()->rampLength, length) << rate;
        EXPECT_FLOAT_EQ(kernel.nyquist, static_cast<float>(rate) / 2.0f);
        EXPECT_FLOAT_EQ(kernel.inverseNyquist, 2.0f / static_cast<float>(rate));
    }
}

TEST_F(DSPKernelTest, ConstructionAppliesDefaultsAndPassesStepDefaultsToTheKernel)
{
    // getParameter returns user values. Cutoff needs a tolerance because it is stored in the pitch
    // domain. Multiplier's user value 3 is a table index, and its DSP value 1.0 is the entry at
    // that index.
    EXPECT_FLOAT_EQ(kernel.getParameter(kMode), 1.0f);
    EXPECT_FLOAT_EQ(kernel.getParameter(kGate), 50.0f);
    EXPECT_NEAR(kernel.getParameter(kCutoff), 1000.0f, 0.01f);
    EXPECT_FLOAT_EQ(kernel.getParameter(kMultiplier), 3.0f);
    EXPECT_FLOAT_EQ(parameter(kMultiplier)->getDSPValue(), 1.0f);

    // Defaults apply without a ramp: the first block already holds them.
    EXPECT_FLOAT_EQ(renderBlock(kGate, 64), 0.5f);

    // Step parameters in table order: Mode, Rate (as a ratio), Destination, Switch.
    const std::vector<std::pair<unsigned long, float>> expected = {
        {kMode, 1.0f}, {kRate, 0.25f}, {kDestination, 0.0f}, {kSwitch, 0.0f}};
    // updates logs each (index, value) pair handed to the kernel for step parameters, in the order
    // they arrived.
    EXPECT_EQ(kernel.updates, expected);
}

TEST_F(DSPKernelTest, StepParameterClampsAtOnceAndPassesTheUserValue)
{
    kernel.updates.clear();
    // Mode's DSP value clamps 7 down to 4, yet the update carries the 7 exactly as given. A NaN
    // that follows ends at 4 in both places.
    kernel.setParameter(kMode, 7.0f);
    EXPECT_FLOAT_EQ(parameter(kMode)->getDSPValue(), 4.0f);
    ASSERT_EQ(kernel.updates.size(), 1u);
    EXPECT_EQ(kernel.updates[0], (std::pair<unsigned long, float>{kMode, 7.0f}));

    kernel.setParameter(kMode, NAN);
    EXPECT_FLOAT_EQ(parameter(kMode)->getDSPValue(), 4.0f);
    EXPECT_FLOAT_EQ(kernel.updates.back().second, 4.0f);
}

TEST_F(DSPKernelTest, SyncRateReachesTheKernelAsItsRatio)
{
    kernel.updates.clear();
    // Rate 3 maps to a ratio of 0.5. Rate 2.6 lands on the same ratio as 3. Rate 99 lands on 1.0,
    // the ratio at the top of the range.
    kernel.setParameter(kRate, 3.0f);
    ASSERT_EQ(kernel.updates.size(), 1u);
    EXPECT_FLOAT_EQ(kernel.updates[0].second, 0.5f);
    kernel.setParameter(kRate, 2.6f);
    EXPECT_FLOAT_EQ(kernel.updates.back().second, 0.5f);
    kernel.setParameter(kRate, 99.0f);
    EXPECT_FLOAT_EQ(kernel.updates.back().second, 1.0f);
}

TEST_F(DSPKernelTest, RampedParameterRampsOverTheRampLength)
{
    // The user value is the target at once, while the DSP buffer ramps from 0.5 toward 4.0, that
    // is 400 % over 100.
    kernel.setParameter(kGate, 400.0f);
    EXPECT_FLOAT_EQ(kernel.getParameter(kGate), 400.0f);
    // 881 samples at 44100 Hz: the sample after them is the first at the target.
    float last = 0.0f;
    // One-sample blocks: after 881 blocks the value is still short of the target, and the 882nd
    // block reaches it.
    for (int i = 0; i < 881; ++i)
        last = renderBlock(kGate, 1);
    EXPECT_LT(last, 4.0f);
    EXPECT_FLOAT_EQ(renderBlock(kGate, 1), 4.0f);

    // Beyond the range: clamped.
    kernel.setParameter(kGate, 1000.0f);
    EXPECT_FLOAT_EQ(kernel.getParameter(kGate), 400.0f);
    kernel.setParameter(kGate, -3.0f);
    EXPECT_FLOAT_EQ(kernel.getParameter(kGate), 5.0f);
}

TEST_F(DSPKernelTest, LongerRampRequestsAreKept)
{
    // A requested length of 2000 is longer than the 881-sample default, and it is kept instead of
    // being cut short.
    kernel.startRamp(kGate, 400.0f, 2000);
    float last = 0.0f;
    for (int i = 0; i < 2000; ++i)
        last = renderBlock(kGate, 1);
    EXPECT_LT(last, 4.0f);
    EXPECT_FLOAT_EQ(renderBlock(kGate, 1), 4.0f);
}

TEST_F(DSPKernelTest, HertzParametersRampInThePitchDomain)
{
    // The DSP value is the pitch of the frequency: 440 Hz becomes 69.
    kernel.setParameter(kCutoff, 440.0f);
    EXPECT_NEAR(parameter(kCutoff)->getDSPValue(), 69.0f, 1e-3f); // MIDI note of A4
    EXPECT_NEAR(kernel.getParameter(kCutoff), 440.0f, 1e-3f);

    // 0 Hz has no pitch: the minimum applies.
    kernel.setParameter(kCutoff, 0.0f);
    EXPECT_NEAR(kernel.getParameter(kCutoff), 20.0f, 1e-3f);
    // The pitch round trip is inexact at 20000 Hz, hence the 0.05 tolerance.
    kernel.setParameter(kCutoff, 1e9f);
    EXPECT_NEAR(kernel.getParameter(kCutoff), 20000.0f, 0.05f);
}

TEST_F(DSPKernelTest, ValueTableStoresTheIndexAndRampsToTheEntry)
{
    struct Case
    {
        float set;
        float index;
        float dsp;
    };
    // The cases run in order on one kernel. 2.4 keeps its index but ramps to entry 2 (0.5). 2.5
    // selects entry 3 (1.0). -1 clamps to index 0 (0.125). 9 clamps to index 4 (2.0). The NaN that
    // follows 9 also ends at index 4.
    for (const Case c : {Case{2.4f, 2.4f, 0.5f}, Case{2.5f, 2.5f, 1.0f}, Case{-1.0f, 0.0f, 0.125f},
                         Case{9.0f, 4.0f, 2.0f}, Case{NAN, 4.0f, 2.0f}})
    {
        kernel.setParameter(kMultiplier, c.set);
        EXPECT_FLOAT_EQ(kernel.getParameter(kMultiplier), c.index) << c.set;
        EXPECT_FLOAT_EQ(parameter(kMultiplier)->getDSPValue(), c.dsp) << c.set;
    }
}

TEST_F(DSPKernelTest, BadIndicesAreRangeErrorsOrIgnored)
{
    // kParameterCount is one past the last valid index. kMeter is a valid slot, but setting it has
    // no effect.
    EXPECT_THROW(kernel.setParameter(kParameterCount, 1.0f), std::out_of_range);
    EXPECT_NO_THROW(kernel.setParameter(kMeter, 1.0f)); // display-only slot
    EXPECT_FLOAT_EQ(kernel.getParameter(kMeter), 0.0f);
}

TEST_F(DSPKernelTest, ClearRequestRunsOnceInTheNextBlock)
{
    // Two requests before a block produce one clear. process consumes the request, so the next
    // block clears nothing.
    kernel.requestClear();
    kernel.requestClear();
    EXPECT_EQ(kernel.clears, 0);
    kernel.process(64, 0, 0);
    EXPECT_EQ(kernel.clears, 1);
    kernel.process(64, 0, 0);
    EXPECT_EQ(kernel.clears, 1);
}

TEST_F(DSPKernelTest, RandomizeFollowsTheRangesAndRequestsAClear)
{
    std::srand(1234);
    for (int pass = 0; pass < 50; ++pass)
    {
        // randomize returns a (parameter, value) pair for each drawn parameter. Whole-number units
        // must draw whole numbers.
        const auto drawn = kernel.randomize();
        ASSERT_EQ(drawn.size(), 7u); // every DSP parameter
        for (const auto& [p, value] : drawn)
        {
            EXPECT_GE(value, p->min) << p->name;
            EXPECT_LE(value, p->max) << p->name;
            if (p->unit == kUnitInteger || p->unit == kUnitOnOff)
            {
                EXPECT_EQ(value, std::trunc(value)) << p->name;
            }
        }
    }
    // Fifty randomise calls still add up to a single clear in the next block.
    kernel.process(64, 0, 0);
    EXPECT_EQ(kernel.clears, 1);
}

TEST(DSPKernelRandomizeTest, NothingToDrawStillRequestsAClear)
{
    // With indices 0 to 7 passed to the list, randomize draws nothing, yet it still requests a
    // clear.
    TestKernel kernel(new TestParameterList({0, 1, 2, 3, 4, 5, 6, 7}), true);
    kernel.init(2, 44100.0);
    EXPECT_TRUE(kernel.randomize().empty());
    kernel.process(64, 0, 0);
    EXPECT_EQ(kernel.clears, 1);
}

namespace
{
// Forces every value it sees to the maximum of its parameter and remembers
// what was drawn before each call.
class FineTuningKernel : public TestKernel
{
public:
    FineTuningKernel() : TestKernel(new TestParameterList(), true) {}
    // The map holds the draws made so far, keyed by id. The returned value replaces the draw. The
    // recorded sizes 0 to 6 show one call per parameter, in turn.
    float getFineTunedRandomize(std::map<int, float> drawn, int id, float value) override
    {
        seenSizes.push_back(drawn.size());
        (void)value;
        return getParameters()->getDSPParameter(id)->max;
    }
    std::vector<size_t> seenSizes;
};
} // namespace

TEST(DSPKernelRandomizeTest, FineTuningSeesEarlierDrawsAndDecides)
{
    FineTuningKernel kernel;
    const auto drawn = kernel.randomize();
    EXPECT_EQ(kernel.seenSizes, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6}));
    for (const auto& [p, value] : drawn)
        EXPECT_EQ(value, p->max);
}

TEST(DSPKernelRandomizeTest, SwitchesUseTheirThreshold)
{
    // With indices 0 to 6 passed, the first pair is the switch draw. Over 4000 draws the standard
    // deviation of the rate is about 0.008, so the 0.03 tolerance is close to four deviations.
    TestKernel kernel(new TestParameterList({0, 1, 2, 3, 4, 5, 6}), true);
    int ones = 0;
    const int draws = 4000;
    std::srand(99);
    for (int i = 0; i < draws; ++i)
        ones += kernel.randomize().at(0).second == 1.0f ? 1 : 0;
    // 499 of 1000 residues give 1.
    EXPECT_NEAR(static_cast<double>(ones) / draws, 0.499, 0.03);
}

TEST_F(DSPKernelTest, DestinationsAreBoundByName)
{
    // Slot 0 stays unbound. Slots 1 and 2 bind to the Gate and Cutoff parameters by name.
    auto* list = static_cast<TestParameterList*>(kernel.getParameters());
    EXPECT_EQ(list->destinations[0].parameter, nullptr);
    EXPECT_EQ(list->destinations[1].parameter, parameter(kGate));
    EXPECT_EQ(list->destinations[2].parameter, parameter(kCutoff));
}

namespace
{
class RenamingKernel : public TestKernel
{
public:
    // nullptr and false keep the base from allocating. Allocating here means the virtual rename
    // hook dispatches to this override; a virtual call made from the base constructor would reach
    // the base version.
    RenamingKernel() : TestKernel(nullptr, false)
    {
        // allocParameters runs in this constructor, after the override exists.
        allocParameters(new TestParameterList());
        initParameters();
    }
    // Rewriting "Gate" as "Cutoff" rebinds destination 1 to the Cutoff parameter.
    std::string destinationNameToParameter(std::string name) override { return name == "Gate" ? "Cutoff" : name; }
};
} // namespace

TEST(DSPKernelBindingTest, DestinationNamesGoThroughTheHook)
{
    RenamingKernel kernel;
    auto* list = static_cast<TestParameterList*>(kernel.getParameters());
    EXPECT_EQ(list->destinations[1].parameter, list->getDSPParameter(kCutoff));
}

class FeedbackTest : public DSPKernelTest
{
protected:
    FeedbackTest() : buffers(kParameterCount)
    {
        // Marks Gate and Multiplier as modulated, matching the `modulated` list that the tests
        // pass to fillModulationFeedbacks.
        buffers.setModulatedParameters({{kGate, false}, {kMultiplier, false}}, 1);
    }

    // Publishes one block in which `index` holds `value` at sample 0.
    void publish(unsigned long index, float value)
    {
        // Renders and checks out a real block first, then overwrites that parameter's sample 0 so
        // the cell reflects the chosen value.
        kernel.process(16, 0, 0);
        kernel.getParameters()->checkOutBuffers(16, &buffers);
        buffers.getBuffer(0, index)[0] = value;
    }

    float cell(unsigned long index) { return DSPKernel::readFeedback(kernel.feedbackCells[index]); }
    bool flag(unsigned long index) { return DSPKernel::readFlag(kernel.modulationFlags[index]); }

    ParameterBufferList buffers;
    const std::vector<ParameterElement> modulated{{kGate, false}, {kMultiplier, false}};
};

TEST_F(FeedbackTest, CellsAndFlagsAreAllocatedPerParameter)
{
    // Ramped and display parameters get cells; step parameters such as Mode get none. Meter's cell
    // holds at least two floats, and every flag starts false.
    ASSERT_EQ(kernel.feedbackCells.size(), kParameterCount);
    EXPECT_NE(kernel.feedbackCells[kGate], nullptr);
    EXPECT_NE(kernel.feedbackCells[kMeter], nullptr);
    EXPECT_EQ(kernel.feedbackCells[kMode], nullptr);
    EXPECT_EQ(kernel.feedbackCells[kMeter][1], 0.0f);
    for (bool* f : kernel.modulationFlags)
        EXPECT_FALSE(*f);
}

TEST_F(FeedbackTest, ModulatedValuesAreNormalisedToTheRange)
{
    // The DSP value 2.025 is 202.5 %. (202.5 - 5) / (400 - 5) = 197.5 / 395 = 0.5.
    publish(kGate, 2.025f); // DSP value of 202.5 %, halfway through 5..400
    kernel.fillModulationFeedbacks(&buffers, modulated);
    EXPECT_NEAR(cell(kGate), 0.5f, 1e-5f);
    EXPECT_FALSE(flag(kGate));

    // A value-table parameter shows its index.
    publish(kMultiplier, 0.5f);
    kernel.fillModulationFeedbacks(&buffers, modulated);
    // A DSP value of 0.5 maps back to table index 2, and 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(cell(kMultiplier), 0.5f); // index 2 of 0..4
}

TEST_F(FeedbackTest, FlagBitsChooseUnnormalisedValuesAndTheShownFlag)
{
    // The unnormalised bit writes the user value, 202.5, and the shown bit raises this parameter's
    // own flag.
    parameter(kGate)->flags |= kFlagUnnormalisedFeedback | kFlagModulationShown;
    publish(kGate, 2.025f);
    kernel.fillModulationFeedbacks(&buffers, modulated);
    EXPECT_NEAR(cell(kGate), 202.5f, 1e-3f);
    EXPECT_TRUE(flag(kGate));
}

TEST_F(FeedbackTest, ZeroRangeGivesZeroInsteadOfDividingByIt)
{
    // With min equal to max the range is zero, and the cell becomes 0.
    parameter(kGate)->min = 50.0f;
    parameter(kGate)->max = 50.0f;
    publish(kGate, 0.5f);
    kernel.fillModulationFeedbacks(&buffers, modulated);
    EXPECT_EQ(cell(kGate), 0.0f);
}

TEST_F(FeedbackTest, ChosenDestinationRaisesTheFlagOfItsParameter)
{
    // Destination value 2 selects Cutoff, so only Cutoff's flag rises.
    kernel.setParameter(kDestination, 2.0f); // Cutoff
    kernel.fillModulationFeedbacks(&buffers, modulated);
    EXPECT_TRUE(flag(kCutoff));
    EXPECT_FALSE(flag(kGate));

    // "None" raises nothing; the earlier flag stays until a later pass clears it.
    kernel.setParameter(kDestination, 0.0f);
    kernel.fillModulationFeedbacks(&buffers, modulated);
    EXPECT_TRUE(flag(kCutoff));
}

TEST_F(FeedbackTest, ClosedEditorLeavesEverythingUntouched)
{
    // With the editor closed, neither the cells nor the flags change.
    kernel.editorOpen = false;
    kernel.setParameter(kDestination, 2.0f);
    publish(kGate, 2.025f);
    kernel.fillModulationFeedbacks(&buffers, modulated);
    EXPECT_EQ(cell(kGate), 0.0f);
    EXPECT_FALSE(flag(kCutoff));
}
