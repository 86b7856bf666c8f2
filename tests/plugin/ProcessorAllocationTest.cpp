// The audio thread never allocates inside processBlock once prepared: a few
// bars of notes with play-mode, rate and pattern changes and host automation
// on the audio thread, while the message thread loads presets and moves
// parameters. This executable replaces the global allocation functions.
#include "plugin/ProcessorRig.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ProcessorRig;
using namespace ArpParameterIndex;

TEST(ProcessorAllocation, ProcessBlockDoesNotAllocateOnTheAudioThread)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Host host(48000.0, 512);
    auto& processor = *host.processor;
    auto* presets = processor.getPresetManager();
    ASSERT_GT(presets->presets.size(), 10u);

    // A first block outside the count: the host's MIDI buffer and ours have
    // traded their storage once.
    host.block(512);

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 512);
        int round = 0;
        while (!stop)
        {
            host.midi.clear();
            const int pitch = 48 + (round % 24);
            const juce::uint8 on[3] = {0x90, static_cast<juce::uint8>(pitch), 100};
            const juce::uint8 off[3] = {0x80, static_cast<juce::uint8>(pitch - 5), 0};
            const juce::uint8 cc[3] = {0xB0, 1, static_cast<juce::uint8>(round % 128)};
            host.midi.addEvent(on, 3, (round * 37) % 512);
            host.midi.addEvent(off, 3, (round * 91) % 512);
            host.midi.addEvent(cc, 3, 100);
            {
                CountingAllocator::Scope counted;
                // Host automation arrives on the audio thread before the block.
                if (round % 7 == 0)
                    processor.hostParameter(kPlayMode)->setValueNotifyingHost(static_cast<float>(round % 20) / 19.0f);
                if (round % 11 == 0)
                    processor.hostParameter(kTriggerSyncRate)
                        ->setValueNotifyingHost(static_cast<float>(round % 9) / 9.0f);
                if (round % 13 == 0)
                    processor.hostParameter(kPattern)->setValueNotifyingHost(static_cast<float>(round % 63) / 62.0f);
                host.playHead.now += 512;
                host.playHead.ppq += 512.0 * 2.0 / 48000.0;
                processor.processBlock(buffer, host.midi);
            }
            ++round;
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        presets->setPreset(presets->presets[static_cast<size_t>(1 + i % 10)]);
        processor.hostParameter(kGate)->setValueNotifyingHost(static_cast<float>(i % 10) / 10.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    audio.join();

    EXPECT_EQ(CountingAllocator::allocations.load(), 0);
    EXPECT_EQ(CountingAllocator::deallocations.load(), 0);
}
