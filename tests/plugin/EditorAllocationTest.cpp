// Once the editor is open, its timer allocates nothing: neither on ticks
// where nothing changed nor on ticks that apply group changes from host
// automation, and the automation itself allocates nothing on its thread.

#include <thread>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "Editors/MidiEditor.h"
#include "UI/Controls/ContainerBuilder.h"
#include "UI/Performance/PerformanceView.h"
#include "plugin/ProcessorRig.h"
#include "support/CountingAllocator.h"
#include "support/EditorTestDesign.h"
#include "support/ScopedTestHome.h"

namespace
{
using namespace ArpParameterIndex;

TEST(EditorAllocation, TicksAndAutomationAllocateNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display(1920.0f);
    auto processor = ProcessorRig::makeProcessor();
    {
        MidiEditor editor(*processor, new TestSupport::EditorTestDesign(), new ContainerBuilder());
        // The first ticks show the preset name and take the lists over.
        for (int i = 0; i < 5; ++i)
            editor.timerCallback();

        auto* state = processor->hostParameter(kLfo1State);
        const auto automate = [state](float value) {
            std::thread host([state, value] {
                CountingAllocator::Scope counted;
                state->setValueNotifyingHost(state->convertTo0to1(value));
            });
            host.join();
        };
        // One change and its tick, so that every path has run once.
        automate(1.0f);
        editor.timerCallback();

        CountingAllocator::allocations = 0;
        {
            CountingAllocator::Scope counted;
            for (int i = 0; i < 10; ++i)
                editor.timerCallback();
        }
        EXPECT_EQ(CountingAllocator::allocations.load(), 0) << "idle ticks";
        automate(0.0f);
        EXPECT_EQ(CountingAllocator::allocations.load(), 0) << "automation reaching the editor";
        {
            CountingAllocator::Scope counted;
            for (int i = 0; i < 10; ++i)
                editor.timerCallback();
        }
        EXPECT_EQ(CountingAllocator::allocations.load(), 0) << "ticks";

        // What the processor mirrors to the keyboard and wheels, and the
        // ticks that show it (once, so that every path has run, then again).
        auto& view = *editor.performanceView;
        const auto play = [&view](int note, float wheel) {
            view.noteOnMIDI(note, false);
            view.noteOnMIDI(note + 4, true);
            view.noteOffMIDI(note - 1, false);
            view.pitchWheelMIDI(wheel);
            view.modWheelMIDI(wheel);
        };
        play(60, 0.25f);
        editor.timerCallback();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        {
            CountingAllocator::Scope counted;
            play(61, 0.75f);
            editor.timerCallback();
        }
        EXPECT_EQ(CountingAllocator::allocations.load(), 0) << "keyboard and wheels";
    }
    processor.reset();
}
} // namespace
