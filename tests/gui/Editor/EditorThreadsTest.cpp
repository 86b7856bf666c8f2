// The editor opened and closed again and again while the audio thread plays
// a held chord (the processor mirrors it to the keyboard) and the host
// automates a section's state parameter from a thread of its own: every
// change reaches the groups or is read afresh at the next opening, the
// keyboard delegate is gone before its view, and nothing is touched after it
// is freed (the GUI sanitizer builds run this too).

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/UIContainer.h"
#include "UI/Performance/PerformanceView.h"
#include "gui/Editor/EditorRig.h"

namespace
{
using namespace ArpParameterIndex;
using EditorRig::Rig;

TEST(EditorThreads, OpensAndClosesWhilePlayingAndAutomating)
{
    Rig rig;
    auto& processor = *rig.processor;
    processor.setRateAndBufferSizeDetails(48000.0, 128);
    processor.prepareToPlay(48000.0, 128);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 128);
        juce::MidiBuffer midi;
        midi.ensureSize(4096);
        bool first = true;
        while (running.load())
        {
            midi.clear();
            if (first)
                for (int note : {60, 64, 67})
                    midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 0);
            first = false;
            buffer.clear();
            processor.processBlock(buffer, midi);
            blocks.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    std::atomic<int> lastState{-1};
    std::thread automation([&] {
        auto* state = processor.hostParameter(kLfo1State);
        for (int i = 0; running.load(); ++i)
        {
            const int value = i % 2;
            state->setValueNotifyingHost(state->convertTo0to1(static_cast<float>(value)));
            lastState.store(value);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        auto& editor = rig.open();
        rig.tick();
        if (i % 50 == 0)
            editor.performanceView->update();
        rig.close();
    }
    running.store(false);
    audio.join();
    automation.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(processor.getDelegate(), nullptr);

    // The state the host left is what the next editor shows.
    auto& editor = rig.open();
    rig.tick();
    EXPECT_EQ(editor.containers.at(kLfo1Smooth)->isGrey, lastState.load() == 0);
    EXPECT_EQ(processor.getDelegate(), editor.performanceView);
}
} // namespace
