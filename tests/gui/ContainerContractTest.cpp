// The container contract's shared code: the plain-value write, the listener
// binding with its pending value, the feedback binding, and the undo steps
// that every mouse edit opens.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Processors/PlainValueWrite.h"
#include "UI/Controls/Buttons/BitFlagsContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Curves/CurveSequencerStep.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "UI/Controls/Curves/StepSequencerStep.h"
#include "UI/Controls/Dynamics/MultibandCompressorBandContainer.h"
#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "UI/Controls/Samples/SampleViewContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "UI/Controls/XYControlContainer.h"
#include "support/ControlRig.h"

namespace
{
using namespace ControlRig;

class CountingListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    void parameterChanged(const juce::String& id, float value) override
    {
        lastId = id;
        last.post(value);
        ++calls;
    }
    juce::String lastId;
    PendingValue<float> last;
    std::atomic<int> calls{0};
};

class ContainerContract : public ::testing::Test
{
protected:
    Rig rig;
};

TEST_F(ContainerContract, PlainValueWriteConvertsAndSkipsWhatChangesNothing)
{
    struct Case
    {
        int index;
        float start;
        float written;
        float expected;
        int hostCalls;
    };
    const Case cases[] = {
        {kTranspose, 0.0f, -12.0f, -12.0f, 1},                                // a range not starting at 0
        {kTime, 100.0f, 400.0f, 400.0f, 1},                                   // skewed: the parameter's own mapping
        {kTime, 400.0f, 400.0f, 400.0f, 0},                                   // unchanged
        {kSteps, 4.0f, 6.0f, 6.0f, 1},         {kSteps, 6.0f, 6.2f, 6.0f, 0}, // snaps to the value it holds
        {kActive, 1.0f, 0.7f, 1.0f, 0},                                       // on stays on
        {kActive, 1.0f, 0.0f, 0.0f, 1},        {kLevel, 0.5f, std::nanf(""), 0.5f, 0}, // not a number: nothing
    };
    for (const auto& c : cases)
    {
        rig.setValue(c.index, c.start);
        HostCalls calls(*rig.processor);
        writePlainValue(rig.host(c.index), c.written);
        EXPECT_NEAR(rig.value(c.index), c.expected, 0.1f) << "parameter " << c.index << " written " << c.written;
        EXPECT_EQ(calls.count.load(), c.hostCalls) << "parameter " << c.index << " written " << c.written;
        EXPECT_EQ(calls.gestures.load(), 0);
    }
}

TEST_F(ContainerContract, ListenerBindingSeedsListensWritesAndLetsGo)
{
    CountingListener listener;
    ListenerBinding binding;
    EXPECT_FALSE(binding.attach(rig.tree(), "NoSuchParameter", listener));
    EXPECT_FALSE(binding.isAttached());
    binding.write(3.0f); // unbound: nothing
    binding.beginEdit();

    rig.setValue(kTranspose, 5.0f);
    ASSERT_TRUE(binding.attach(rig.tree(), "Transpose", listener));
    EXPECT_EQ(binding.valueTreeState, &rig.tree());
    EXPECT_EQ(binding.hostParameter, &rig.host(kTranspose));
    EXPECT_FLOAT_EQ(binding.plainValue(), 5.0f);

    binding.write(-3.0f);
    EXPECT_FLOAT_EQ(rig.value(kTranspose), -3.0f);
    float shown = 0.0f;
    ASSERT_TRUE(listener.last.take(shown));
    EXPECT_FLOAT_EQ(shown, -3.0f);
    EXPECT_EQ(listener.lastId, "Transpose");
    EXPECT_FALSE(listener.last.take(shown)) << "a value is taken once";

    binding.detach();
    const int before = listener.calls.load();
    rig.setValue(kTranspose, 7.0f);
    EXPECT_EQ(listener.calls.load(), before);
    binding.write(1.0f);
    EXPECT_FLOAT_EQ(rig.value(kTranspose), 7.0f);
}

TEST_F(ContainerContract, PendingValueShowsTheLaterOfTwoPosts)
{
    PendingValue<float> pending(1.0f);
    float out = 0.0f;
    EXPECT_FALSE(pending.take(out));
    pending.post(2.0f);
    pending.post(3.0f);
    ASSERT_TRUE(pending.take(out));
    EXPECT_FLOAT_EQ(out, 3.0f);
    EXPECT_FALSE(pending.take(out));
    pending.set(4.0f);
    EXPECT_FALSE(pending.isPending());
    EXPECT_FLOAT_EQ(pending.latest(), 4.0f);
}

// Two edits in quick succession, before the tree's own timer copied the
// first into its state: each must stay its own undo step.
TEST_F(ContainerContract, QuickEditsStayTwoUndoSteps)
{
    CountingListener listener;
    ListenerBinding binding;
    ASSERT_TRUE(binding.attach(rig.tree(), "Active", listener));
    rig.tree().copyState();
    rig.undoManager().clearUndoHistory();

    binding.beginEdit();
    binding.write(1.0f);
    binding.beginEdit();
    binding.write(0.0f);

    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kActive), 1.0f) << "the first undo reverts the second click only";
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kActive), 0.0f);
    EXPECT_FALSE(rig.undoManager().canUndo());
}

TEST_F(ContainerContract, FeedbackBindingFindsCellsByIndex)
{
    struct Case
    {
        int index;
        bool hasCell;
        int size;
    };
    const Case cases[] = {
        {kLevel, true, 1},       {kAmount, false, 0},      {kActivity, true, 1},
        {kStereoMeter, true, 2}, {kPitchDisplay, true, 4}, {kCompressorView, true, 5},
        {kBandsView, true, 6},   {kSequence, true, 16},    {kCount, false, 0},
        {-1, false, 0},
    };
    for (const auto& c : cases)
    {
        FeedbackBinding feedback;
        feedback.attach(rig.tree(), c.index);
        EXPECT_EQ(feedback.hasCell(), c.hasCell) << "index " << c.index;
        EXPECT_EQ(feedback.size, c.size) << "index " << c.index;
        EXPECT_EQ(feedback.read(c.size), 0.0f) << "past the cell's end reads 0";
        const bool inTable = c.index >= 0 && c.index < kCount;
        EXPECT_EQ(feedback.flag != nullptr, inTable) << "index " << c.index;
    }

    FeedbackBinding level;
    level.attach(rig.tree(), kLevel);
    rig.writeCell(kLevel, 0.75f);
    rig.writeFlag(kLevel, true);
    EXPECT_FLOAT_EQ(level.read(), 0.75f);
    EXPECT_TRUE(level.isModulated());

    FeedbackBinding sequence;
    sequence.attach(rig.tree(), kSequence);
    rig.writeCell(kSequence, 0.25f, 15);
    EXPECT_FLOAT_EQ(sequence.read(15), 0.25f);
}

TEST_F(ContainerContract, AnEventIsTakenOnceAndOnlyWhenAboveZero)
{
    FeedbackBinding activity;
    activity.attach(rig.tree(), kActivity);

    rig.writeCell(kActivity, 0.8f);
    EXPECT_FLOAT_EQ(activity.takeEvent(), 0.8f);
    EXPECT_FLOAT_EQ(rig.readCell(kActivity), 0.0f);
    EXPECT_FLOAT_EQ(activity.takeEvent(), 0.0f);

    rig.writeCell(kActivity, -1.0f); // not an event: left for whoever wrote it
    EXPECT_FLOAT_EQ(activity.takeEvent(), 0.0f);
    EXPECT_FLOAT_EQ(rig.readCell(kActivity), -1.0f);
}

// Every kind of container that listens to the tree, taken apart again and
// again while a host thread automates each parameter it listens to: no
// listener call may reach a part of the object that is already gone, nor
// race with its taking apart (what the sanitizer builds report). A derived
// container whose base registered the listener is the case to watch.
TEST_F(ContainerContract, ConcurrentAutomationNeverReachesAContainerBeingTakenApart)
{
    const auto p = [this](int index) { return rig.dspParameter(index); };
    // A container sized, attached and ticked once, as the editor shows it.
    const auto shown = [this](UIContainer* container) {
        container->setBounds(0, 0, 120, 120);
        container->attach(rig.tree());
        Rig::tick(*container);
        return std::unique_ptr<juce::Component>(container);
    };
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        std::vector<int> automated;
    };
    const Case cases[] = {
        {"pad with hold",
         [&] { return shown(new XYMidiContainer(p(kLevel), p(kTranspose), p(kActive), "XY")); },
         {kLevel, kTranspose, kActive}},
        {"pad",
         [&] { return shown(new XYControlContainer<XYControlView>(p(kLevel), p(kTranspose), "XY")); },
         {kLevel, kTranspose}},
        {"filter display",
         [&] { return shown(new FilterContainer(p(kCutoff), p(kResonance), "FILTER")); },
         {kCutoff, kResonance}},
        {"double filter display",
         [&] {
             return shown(new DoubleFilterContainer({p(kCutoff), p(kResonance), p(kGain), p(kActive)},
                                                    {p(kTime), p(kPresence), p(kTranspose), p(kFlags)}, "FILTERS"));
         },
         {kCutoff, kResonance, kGain, kActive, kTime, kPresence, kTranspose, kFlags}},
        {"time-stop pad",
         [&] { return shown(new TimeStopXYControlContainer(p(kLevel), p(kTime), p(kActive), "STOP")); },
         {kLevel, kTime, kActive}},
        {"bit toggle",
         [&] {
             return shown(new BitFlagsContainer(p(kFlags), "BIT", {"B", "B"}, 2));
         },
         {kFlags}},
        {"toggle", [&] { return shown(new OnOffContainer(p(kActive), "ON", {})); }, {kActive}},
        {"radio",
         [&] {
             return shown(new RadioContainer(p(kShape), "SHAPE", {"Sine", "Triangle", "Saw"}));
         },
         {kShape}},
        {"list", [&] { return shown(new DropdownListContainer(p(kMode), "MODE", {}, {})); }, {kMode}},
        {"band",
         [&] { return shown(new DoubleSliderContainer(p(kCutoff), p(kAmount), "BAND", {})); },
         {kCutoff, kAmount}},
        {"curve",
         [&] { return shown(new SimpleCurveContainer(p(kLevel), "CURVE", nullptr, p(kActive))); },
         {kLevel, kActive}},
        {"sequencer step", [&] { return shown(new StepSequencerStep(p(kLevel), "STEP")); }, {kLevel}},
        // Not a container: the curve sequencer's grid attaches and ticks it.
        {"curve sequencer step",
         [&] {
             auto step = std::make_unique<CurveSequencerStep>(0, p(kLevel), p(kShape));
             step->setBounds(0, 0, 40, 120);
             step->attach(rig.tree());
             step->update();
             return std::unique_ptr<juce::Component>(std::move(step));
         },
         {kLevel, kShape}},
        {"compressor band",
         [&] {
             return shown(new MultibandCompressorBandContainer({p(kResonance), p(kGain), p(kLevel), p(kAmount)}, "B"));
         },
         {kResonance, kGain, kLevel, kAmount}},
        {"mutable",
         [&] {
             return shown(new MutableContainer({p(kLevel), p(kActive), p(kAmount)}, "MUTABLE"));
         },
         {kLevel, kActive, kAmount}},
        // Reverse, amplitude, start, end, loop start, mode, loop, crossfade.
        {"sample editor",
         [&] {
             return shown(new SampleViewContainer(nullptr,
                                                  {p(kActive), p(kGain), p(kLevel), p(kAmount), p(kTranspose),
                                                   p(kShape), p(kMode), p(kPresence)},
                                                  "SAMPLE"));
         },
         {kActive, kGain, kLevel, kAmount, kTranspose, kShape, kMode, kPresence}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::atomic<bool> running{true};
        std::atomic<int> writes{0};
        std::thread host([&] {
            for (int i = 0; running.load(std::memory_order_relaxed); ++i)
                for (int index : c.automated)
                {
                    // Through 0, 0.25, ..., 1: toggles go on and off.
                    rig.host(index).setValueNotifyingHost((float)(i % 5) / 4.0f);
                    writes.fetch_add(1, std::memory_order_relaxed);
                }
        });
        for (int round = 0; round < 20; ++round)
        {
            const auto container = c.make();
            const int before = writes.load();
            while (writes.load() < before + 2) // the host is busy with this container's parameters
                std::this_thread::yield();
        }
        running.store(false);
        host.join();
        EXPECT_GT(writes.load(), 0);
    }
}

// Events added by an "audio thread" that never waits for the reader: an
// event that lands between the reader's look at the cell and its clearing
// must be neither wiped (lost) nor taken again later (doubled), so the
// amounts taken add up to the amount written.
//
// Such an event can only land while both threads run at once, which a busy
// machine grants in some rounds and not in others (the writer may finish its
// burst before the reader gets a look). So rounds of fresh threads go on
// until the reader has taken events 500 times while the writer was still
// writing, or for half a second at most.
TEST_F(ContainerContract, ConcurrentEventsAreNeitherLostNorDoubled)
{
    FeedbackBinding activity;
    activity.attach(rig.tree(), kActivity);
    rig.writeCell(kActivity, 0.0f);
    float* cell = rig.kernel().feedbackCells.at(static_cast<size_t>(kActivity));
    constexpr int kEventsPerRound = 5000; // small whole numbers: every sum below is exact in a float
    constexpr int kWantedOverlaps = 500;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    long long written = 0;
    long long taken = 0;
    int overlaps = 0; // takes of events while the writer was still writing
    while (overlaps < kWantedOverlaps && (written == 0 || std::chrono::steady_clock::now() < deadline))
    {
        std::atomic<bool> started{false};
        std::atomic<bool> done{false};
        std::thread audio([&] {
            started = true;
            for (int i = 0; i < kEventsPerRound; ++i)
                std::atomic_ref<float>(*cell).fetch_add(1.0f, std::memory_order_relaxed);
            done = true;
        });
        while (!started)
            std::this_thread::yield();
        while (!done || rig.readCell(kActivity) > 0.0f)
        {
            const bool writing = !done;
            const float event = activity.takeEvent();
            taken += (long long)event;
            overlaps += writing && event > 0.0f ? 1 : 0;
        }
        audio.join();
        written += kEventsPerRound;
    }
    EXPECT_EQ(taken, written) << overlaps << " takes while the writer wrote";
}
} // namespace
