// Once the product editor is open, neither its timer nor host automation
// reaching it allocates: not the automating thread (it only stores values
// and flags), not the ticks that rebuild the keyboard marks, apply the snap
// and push the sequencer's values, not idle ticks, and not the ticks of a
// playing processor (meters, LEDs, pattern ring and playhead moving).

#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ArpEditor.h"
#include "ArpParameterIndex.h"
#include "plugin/ProcessorRig.h"
#include "support/CountingAllocator.h"
#include "support/ScopedTestHome.h"

namespace
{
using namespace ArpParameterIndex;

int allocationsDuring(const std::function<void()>& work)
{
    CountingAllocator::allocations = 0;
    {
        CountingAllocator::Scope counted;
        work();
    }
    return CountingAllocator::allocations.load();
}

TEST(ArpEditorAllocation, AutomationAndTicksAllocateNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display(1920.0f);
    ProcessorRig::Host host;
    auto& processor = *host.processor;
    std::unique_ptr<juce::AudioProcessorEditor> opened(processor.createEditor());
    auto* editor = dynamic_cast<ArpEditor*>(opened.get());
    ASSERT_NE(editor, nullptr) << "createEditor gave JUCE's generic editor: the product editor could not be built";

    const auto automate = [&host](float trigger, float note, float snap, float length) {
        std::thread automation([&] {
            CountingAllocator::Scope counted;
            host.set(kTriggerMode, trigger);
            host.set(kTriggerMidiNote, note);
            host.set(kResetMode, 1.0f);
            host.set(kResetTarget, trigger);
            host.set(kResetMidiNote, note + 1.0f);
            host.set(kSequencerSnap, snap);
            host.set(kSequencerLength, length);
            host.set(kSequencerStepsPerBeat, length / 2.0f);
            host.set(kSequencerRandomness, length * 5.0f);
        });
        automation.join();
    };
    const auto tick = [editor](int count) {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    };

    // Every path once: the first ticks show the preset name and take the lists over.
    tick(5);
    automate(3.0f, 60.0f, 1.0f, 12.0f);
    tick(5);
    host.noteOn(host.now, 60);
    host.noteOn(host.now, 64);
    for (int i = 0; i < 40; ++i)
    {
        host.block(512);
        tick(1);
    }

    EXPECT_EQ(allocationsDuring([&] { tick(10); }), 0) << "idle ticks";
    CountingAllocator::allocations = 0;
    automate(2.0f, 40.0f, 0.0f, 5.0f);
    EXPECT_EQ(CountingAllocator::allocations.load(), 0) << "automation reaching the editor";
    EXPECT_EQ(allocationsDuring([&] { tick(5); }), 0) << "ticks that apply the automation";
    automate(3.0f, 72.0f, 1.0f, 16.0f);
    EXPECT_EQ(allocationsDuring([&] { tick(5); }), 0) << "ticks that apply the automation";

    // Playing: the blocks run uncounted, the ticks between them counted.
    host.block(512);              // takes the automation in before the changes below
    host.set(kTriggerMode, 1.0f); // steps in sync with the transport
    tick(1);
    int playing = 0;
    const size_t notesBefore = host.noteOns().size();
    for (int i = 0; i < 200; ++i)
    {
        host.block(512);
        playing += allocationsDuring([&] { tick(1); });
    }
    EXPECT_EQ(playing, 0) << "ticks while playing";
    EXPECT_GT(host.noteOns().size(), notesBefore + 3) << "the arpeggiator played";

    opened.reset();
}
} // namespace
