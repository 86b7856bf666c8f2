/*
 * Tests of the parameter table and its per-block publishing. ParameterList holds a fixed number of
 * id slots, and dspParameters keeps the non-display parameters in the order they were added. Each
 * block, prepareParameters and then checkOutBuffers publish ramped values into a
 * ParameterBufferList. setValue on a non-rendering thread only posts the target, and the renderer
 * starts the ramp on its next prepare; the rendering thread's own setters take effect at once. The
 * last test runs a setter thread against a rendering thread and checks sample ranges and final
 * values.
 */
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// A minimal list that reuses the base constructors and offers no favourites.
class TestList : public ParameterList
{
public:
    using ParameterList::ParameterList;
    std::vector<unsigned long> getFavourites() override { return {}; }
};
} // namespace

TEST(ParameterListTest, SlotsByIdAndDSPParametersInAddedOrder)
{
    // Four slots, so valid ids are 0 to 3.
    TestList list(4);
    list.add(2, "Gain", 0, 1, 0.5f, kUnitNumber, {}, 1);
    // A display-only slot: it stays out of dspParameters and keeps its feedback size of 1.
    list.addUI(1, "Meter", 1);
    list.addTemplate(0, "Mode", ParameterTemplate({1.0f, 2.0f}, {kFlagStep}, nullptr), 1.0f, 0);
    // The default SyncRate{1, 8} is stored as its index in the rate list, which is 1, as the
    // defaultValue check shows.
    list.addTemplate(3, "Rate",
                     SyncRateParameterTemplate({{1, 4}, {1, 8}}, SyncRateParameterTemplate::kStoreRatios, false, {}),
                     SyncRate{1, 8}, 1);

    ASSERT_EQ(list.dspParameters.size(), 3u);
    EXPECT_EQ(list.dspParameters[0]->name, "Gain");
    EXPECT_EQ(list.dspParameters[1]->name, "Mode");
    EXPECT_EQ(list.dspParameters[2]->name, "Rate");
    // parameters is indexed by id, so slot 2 and the first DSP entry are the same object.
    EXPECT_EQ(list.parameters[2], list.dspParameters[0]);
    EXPECT_NE(dynamic_cast<SyncRateParameter*>(list.getDSPParameter(3)), nullptr);
    EXPECT_EQ(list.getDSPParameter(3)->defaultValue, 1.0f);
    EXPECT_EQ(list.getDSPParameter(1), nullptr); // display-only
    EXPECT_EQ(list.parameters[1]->feedbackSize, 1);
    // Ids outside 0 to 3, including -1, throw instead of reading past the table.
    EXPECT_THROW(list.getDSPParameter(4), std::out_of_range);
    EXPECT_THROW(list.getDSPParameter(-1), std::out_of_range);

    EXPECT_EQ(list.getParameter("Meter"), list.parameters[1]);
    // Name lookup is exact and case-sensitive, so "gain" finds nothing.
    EXPECT_EQ(list.getParameter("gain"), nullptr); // exact, case included
    EXPECT_EQ(list.getParameter("Nothing"), nullptr);
    EXPECT_TRUE(list.getUnrandomizable().empty());
    EXPECT_TRUE(list.displayModulations());
}

TEST(ParameterListTest, AddingBeyondTheTableThrows)
{
    TestList list(2);
    // An id at or beyond the slot count throws, and nothing is added.
    EXPECT_THROW(list.add(2, "X", 0, 1, 0, kUnitNumber, {}, 1), std::out_of_range);
    EXPECT_THROW(list.addUI(5, "Y", 0), std::out_of_range);
    EXPECT_TRUE(list.dspParameters.empty());
}

TEST(ParameterListTest, RefillingASlotLeavesNoStaleRecord)
{
    TestList list(1);
    list.add(0, "First", 0, 1, 0, kUnitNumber, {}, 1);
    // Adding to a filled id replaces its DSP record instead of appending a second one. A
    // display-only refill removes the record entirely.
    list.add(0, "Second", 0, 1, 0, kUnitNumber, {}, 1);
    ASSERT_EQ(list.dspParameters.size(), 1u);
    EXPECT_EQ(list.dspParameters[0]->name, "Second");
    list.addUI(0, "Display", 0);
    EXPECT_TRUE(list.dspParameters.empty());
}

TEST(ParameterListDeathTest, ColonInANameStops)
{
    // Any colon, at either end or alone, stops the process. EXPECT_DEATH runs each body in a child
    // process.
    for (const char* name : {"Lfo:Rate", ":", "Rate:"})
    {
        EXPECT_DEATH(
            {
                TestList list(1);
                list.add(0, name, 0, 1, 0, kUnitNumber, {}, 1);
            },
            "")
            << name;
    }
}

TEST(ParameterListTest, CheckOutPublishesRampedParametersOnly)
{
    TestList list(3);
    list.add(0, "Step", 0, 4, 0, kUnitInteger, {kFlagStep}, 1);
    list.add(1, "Level", 0, 1, 0, kUnitNumber, {}, 1);
    list.add(2, "Pan", -1, 1, 0, kUnitNumber, {}, 1);
    list.rampLength = 100;
    ParameterBufferList buffers;

    // The step parameter takes 3 at once and publishes no buffer. Level ramps from 0 to 1 over 100
    // frames, so sample 63 of the first block is 0.63.
    list.getDSPParameter(0)->setValue(3.0f, 0);
    list.getDSPParameter(1)->setValue(1.0f, 100);
    list.prepareParameters();
    list.checkOutBuffers(64, &buffers);

    EXPECT_EQ(list.getDSPParameter(0)->getDSPValue(), 3.0f);
    EXPECT_EQ(list.getDSPParameter(0)->checkoutValue(64, nullptr), nullptr);
    ASSERT_EQ(buffers.buffers.size(), 3u);
    EXPECT_EQ(buffers.buffers[0]->buffer, nullptr); // the step parameter publishes nothing
    EXPECT_EQ(buffers.frames, 64u);
    EXPECT_TRUE(buffers.buffers[1]->changed);
    EXPECT_NEAR(buffers[1][63], 0.63f, 1e-5f);
    EXPECT_EQ(buffers[2][63], 0.0f);

    // In the second block Level is still ramping, so it counts as changed, while Pan has held 0
    // throughout and does not.
    list.checkOutBuffers(64, &buffers);
    EXPECT_TRUE(buffers.buffers[1]->changed);
    EXPECT_FALSE(buffers.buffers[2]->changed); // still constant
}

// Published buffers carry the constant mark exactly while they hold one
// value: not while ramping, not in the block a ramp ends in, and not for a
// block longer than the one last rendered.
TEST(ParameterListTest, CheckOutMarksBuffersThatHoldOneValue)
{
    TestList list(2);
    list.add(0, "Level", 0, 1, 0, kUnitNumber, {}, 1);
    list.add(1, "Pan", -1, 1, 0, kUnitNumber, {}, 1);
    ParameterBufferList buffers;
    list.getDSPParameter(0)->setValue(1.0f, 100);
    list.prepareParameters();

    struct Step
    {
        unsigned long frames;
        bool levelConstant;
    };
    // Level ramps over 100 frames: it ramps in block one and ends inside block two, so both are
    // unmarked. Blocks three and four hold one value. The 128-frame fifth block is expected to be
    // marked too.
    const Step steps[] = {{64, false}, {64, false}, {64, true}, {64, true}, {128, true}};
    for (const Step& step : steps)
    {
        list.checkOutBuffers(step.frames, &buffers);
        EXPECT_EQ(buffers.isConstant(0, 0), step.levelConstant) << step.frames;
        EXPECT_TRUE(buffers.isConstant(0, 1));
        // A marked buffer must really hold its first value across every frame of the block.
        if (buffers.isConstant(0, 0))
        {
            for (unsigned long i = 0; i < step.frames; ++i)
                ASSERT_EQ(buffers[0][i], buffers[0][0]);
        }
    }
}

TEST(ParameterValueTest, ValueOperations)
{
    // setValue takes an entry value, and 1.0 is entry 1 of {0.5, 1, 2}, so the UI value, which is
    // the index, is also 1.
    Parameter table(0, "T", ParameterTemplate({0.5f, 1.0f, 2.0f}, {}, nullptr), 0, 0);
    table.setValue(1.0f, 10);
    EXPECT_EQ(table.getDSPValue(), 1.0f);
    EXPECT_EQ(table.value->value.load(), 1.0f);
    EXPECT_EQ(table.getUIValue(), 1.0f); // the index of the entry 1.0

    Parameter step(0, "S", 0, 10, 0, kUnitInteger, {kFlagStep}, 1);
    // A step parameter ignores the 100-frame ramp length. prepare, init and reset all leave it at
    // 7.
    step.setValue(7.0f, 100);
    EXPECT_EQ(step.getDSPValue(), 7.0f);
    step.prepare(100);
    step.init();
    step.reset();
    EXPECT_EQ(step.getUIValue(), 7.0f);
}

// Setters on a thread other than the renderer only hand over the value; the
// renderer starts the ramp in prepare. The renderer's own setters apply at once.
TEST(ParameterValueTest, HandOverBetweenThreads)
{
    Parameter p(0, "P", 0, 1, 0, kUnitNumber, {}, 1);
    ParameterRamper& r = *p.value->ramper;

    // Nothing has rendered yet: even this thread only posts.
    p.setValue(0.5f, 100);
    EXPECT_EQ(p.getDSPValue(), 0.5f);
    EXPECT_EQ(r.remaining, 0u);
    // prepare adopts the posted request and starts the 100-frame ramp. From here on this thread
    // counts as the renderer.
    p.prepare(959);
    EXPECT_EQ(r.remaining, 100u);
    EXPECT_EQ(r.current, 0.5f);

    // This thread now renders: its setters apply at once.
    p.setValue(0.25f, 200);
    EXPECT_EQ(r.remaining, 200u);
    EXPECT_EQ(r.current, 0.25f);

    // Another thread's setter waits for the next prepare.
    std::thread([&] { p.setValue(1.0f, 300); }).join();
    EXPECT_EQ(p.getDSPValue(), 1.0f);
    EXPECT_EQ(r.current, 0.25f);
    p.prepare(959);
    EXPECT_EQ(r.remaining, 300u);
    EXPECT_EQ(r.current, 1.0f);

    // A direct set supersedes an older request still waiting.
    std::thread([&] { p.setValue(0.0f, 300); }).join();
    // The renderer's own set comes after the waiting request from the other thread, and prepare
    // does not bring the older request back.
    p.setValue(0.75f, 10);
    p.prepare(959);
    EXPECT_EQ(r.current, 0.75f);
    EXPECT_EQ(r.remaining, 10u);
}

TEST(ParameterValueTest, InitJumpsToAWaitingValue)
{
    Parameter p(0, "P", 0, 8, 0, kUnitInteger, {}, 1);
    // The value is posted only. init then jumps to it without a ramp, rounded to 3 for an integer
    // unit.
    p.setValue(2.5f, 0); // posted: nothing renders yet
    p.init();
    ParameterRamper& r = *p.value->ramper;
    EXPECT_EQ(r.current, 3.0f);
    EXPECT_EQ(r.remaining, 0u);
    bool changed = false;
    // The checked-out buffer holds 3 on all 16 frames and reports a change.
    EXPECT_EQ(p.checkoutValue(16, &changed)[15], 3.0f);
    EXPECT_TRUE(changed);

    p.setValue(6.0f, 500);
    // init also ends a waiting 500-frame ramp at once, rather than starting it.
    p.init(); // a waiting ramp ends at once
    EXPECT_EQ(r.current, 6.0f);
    EXPECT_EQ(r.remaining, 0u);

    // reset sets both change counters back to zero.
    p.reset();
    EXPECT_EQ(r.changeCount.load(), 0);
    EXPECT_EQ(r.seenCount, 0);
}

// One thread renders blocks of varying length while another sets values:
// every sample stays in range, and once the setter stops every ramp and step
// value settles on the last value set. Run under ThreadSanitizer too.
TEST(ParameterValueTest, SetterThreadAgainstRenderingThread)
{
    constexpr int kRamped = 8;
    TestList list(kRamped + 1);
    for (int i = 0; i < kRamped; ++i)
    {
        std::string name(1, 'P');
        name += std::to_string(i);
        // Even slots are continuous from -1 to 1; odd slots are integers from 0 to 10. The extra
        // slot is a step parameter.
        if (i % 2 == 0)
            list.add(i, name, -1, 1, 0, kUnitNumber, {}, 1);
        else
            list.add(i, name, 0, 10, 0, kUnitInteger, {}, 1);
    }
    list.add(kRamped, "Step", 0, 10, 0, kUnitInteger, {kFlagStep}, 1);
    list.rampLength = ParameterList::rampLengthFor(48000);
    ParameterBufferList buffers(kRamped + 1);

    std::atomic<bool> settersDone{false};
    std::atomic<int> badSamples{0};
    std::vector<float> last(kRamped + 1, 0.0f);

    std::thread renderer([&] {
        unsigned long frames = 1;
        auto renderBlock = [&] {
            list.prepareParameters();
            list.checkOutBuffers(frames, &buffers);
            for (int i = 0; i < kRamped; ++i)
            {
                const Parameter* p = list.dspParameters[i];
                const float* b = buffers[i];
                for (unsigned long k = 0; k < frames; ++k)
                {
                    // The comparison is negated so that a NaN sample also counts as out of range.
                    if (!(b[k] >= p->min && b[k] <= p->max))
                        badSamples.fetch_add(1);
                }
            }
            // Block lengths stay within 1 to 511 and vary: 1, 8, 57, 400, 246 and so on.
            frames = frames * 7 % 511 + 1;
        };
        while (!settersDone.load())
            renderBlock();
        // Extra blocks after the setter stops give the last ramps time to reach their targets.
        for (int i = 0; i < 20; ++i)
            renderBlock();
    });

    std::thread setter([&] {
        unsigned seed = 12345;
        for (int n = 0; n < 20000; ++n)
        {
            // A linear congruential sequence with a fixed seed, so every run sets the same values.
            seed = seed * 1103515245u + 12345u;
            // The index includes the step slot, 8, so it gets set as well.
            const int index = static_cast<int>(seed >> 8) % (kRamped + 1);
            Parameter* p = list.getDSPParameter(index);
            // Sixteen bits of the seed give a unit value from 0 to 1, scaled into the parameter's
            // range.
            const float unit = static_cast<float>((seed >> 4) & 0xffff) / 65535.0f;
            const float v = p->min + unit * (p->max - p->min);
            p->setValue(v, list.rampLength);
            // Only the setter thread writes last, and it is read only after both threads have
            // joined.
            last[index] = v;
        }
        settersDone.store(true);
    });
    setter.join();
    renderer.join();

    EXPECT_EQ(badSamples.load(), 0);
    for (int i = 0; i < kRamped; ++i)
    {
        const Parameter* p = list.dspParameters[i];
        // Rounded parameters are expected at trunc(v + 0.49999997), so for example 7.3 gives 7 and
        // 7.6 gives 8.
        const float expected = p->value->roundToInt ? std::trunc(last[i] + 0.49999997f) : last[i];
        EXPECT_EQ(buffers[i][0], expected) << p->name;
    }
    // The step parameter has no ramp, so its value must equal the last one set exactly.
    EXPECT_EQ(list.getDSPParameter(kRamped)->getDSPValue(), last[kRamped]);
}
