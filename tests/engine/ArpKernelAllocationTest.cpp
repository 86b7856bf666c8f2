// Neither process nor the MIDI input allocates on the audio thread. This
// executable counts every global new and delete made by the thread while it
// is inside a kernel call; a message thread meanwhile hands over parameter
// changes and on-screen keyboard notes, which process applies.
#include "engine/ArpKernelRig.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string_view>
#include <thread>

using namespace ArpRig;

namespace
{
// Returns the name's index in the master list, or the list size when the name is absent.
int destinationIndex(std::string_view name)
{
    const auto& list = ModulationDestinations::kMasterList;
    return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
}
} // namespace

TEST(ArpKernelAllocation, ProcessAndMidiInputDoNotAllocateOnTheAudioThread)
{
    Host host;
    // The hooks switch counting on and off around the kernel calls the host makes.
    host.enter = [] { CountingAllocator::counting = true; };
    host.leave = [] { CountingAllocator::counting = false; };
    host.set(kPolyphonyCount, 4);
    host.set(kOctaveRange, 4);
    host.set(kTriggerSyncRate, 2); // 1/32
    host.set(kGate, 250);
    host.set(kPlayMode, 1);
    host.set(kLfo1State, 1);
    host.set(kLfo2State, 1);
    host.set(kLfo1Destination1, static_cast<float>(destinationIndex("Gate")));
    host.set(kLfo1Amount1, 40);
    host.set(kLfo2Destination1, static_cast<float>(destinationIndex("PlayMode")));
    host.set(kLfo2Amount1, 30);
    host.set(kSequencerState, 1);
    host.set(kSequencerDestination1, static_cast<float>(destinationIndex("OctaveRange")));
    host.set(kSequencerAmount1, 50);
    host.set(kModWheelDestination1, static_cast<float>(destinationIndex("Pattern")));
    host.set(kModWheelAmount1, 80);
    host.set(kResetTarget, 15);
    host.set(kResetRate, 6);
    host.settle();

    // Sixteen held notes, then the chord changes every half beat.
    for (int i = 0; i < 16; ++i)
        host.noteOn(0, 36 + i * 5, 60 + i, i % 3);
    // Every 12000 samples, a quarter of a second at 48 kHz, one of the sixteen notes is released
    // and pressed again 6000 samples later. A wheel move, a pitch bend on channel 1, 2 or 3, CC 74
    // and channel 2 pressure follow, giving 39 rounds before 480000.
    for (int64_t at = 12000, k = 0; at < 480000; at += 12000, ++k)
    {
        host.noteOff(at, 36 + static_cast<int>(k % 16) * 5, static_cast<int>(k % 16) % 3);
        host.noteOn(at + 6000, 36 + static_cast<int>(k % 16) * 5, 100, static_cast<int>(k % 16) % 3);
        host.send(at + 100, 0xB0, 1, static_cast<int>(k * 13 % 128));
        host.send(at + 200, 0xE0 | static_cast<int>(k % 3), 0, static_cast<int>(k * 7 % 128));
        host.send(at + 300, 0xB0, 74, static_cast<int>(k % 128));
        host.send(at + 400, 0xD1, static_cast<int>(k % 128));
    }
    // This block runs before the counters are reset, so it is not measured.
    host.runTo(480, 480); // binds the audio thread

    std::atomic<bool> stop{false};
    // The thread calls the kernel directly while the host is processing, changing arp, sequencer,
    // LFO, wheel and synth parameters and sending a note pair.
    std::thread messageThread([&] {
        ArpDSPKernel& k = *host.kernel;
        int round = 0;
        while (!stop.load())
        {
            const float flip = static_cast<float>(round % 2);
            k.setParameter(kReversed, flip);
            k.setParameter(kForwardAndBackward, 1.0f - flip);
            k.setParameter(kChordMode, static_cast<float>(round % 5 == 0));
            k.setParameter(kPlayMode, static_cast<float>(round % 20));
            k.setParameter(kBassMode, static_cast<float>(round % 4));
            k.setParameter(kPattern, static_cast<float>(round % 63));
            k.setParameter(kTriggerMode, static_cast<float>(round % 3));
            k.setParameter(kSequencerMode, static_cast<float>(round % 3));
            k.setParameter(kSequencerLength, static_cast<float>(2 + round % 15));
            k.setParameter(ArpParameterIndex::stepValue(1 + round % 16), 0.1f * static_cast<float>(round % 10));
            k.setParameter(kLfo1Waveform, static_cast<float>(round % 6));
            k.setParameter(kLfo2SyncMode, static_cast<float>(round % 3));
            k.setParameter(kModWheelCurve, 0.1f * static_cast<float>(round % 9) - 0.4f);
            k.setParameter(kSynthState, static_cast<float>(round % 2));
            const uint8_t on[3] = {0x90, static_cast<uint8_t>(90 + round % 10), 100};
            const uint8_t off[3] = {0x80, static_cast<uint8_t>(90 + round % 10), 0};
            k.sendMIDIEvent(on, 3, 0, 0);
            k.sendMIDIEvent(off, 3, 0, 0);
            ++round;
            // A 200 µs pause between rounds keeps changes arriving throughout the ten seconds
            // being measured.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    // Resetting here makes only the run below count.
    CountingAllocator::allocations = 0;
    CountingAllocator::deallocations = 0;
    // 480000 samples at 48 kHz are ten seconds in 480-frame blocks.
    host.runTo(480000, 480);
    stop = true;
    messageThread.join();
    host.runTo(480000 + 4800, 480); // whatever the thread sent last

    // More than 100 note-ons show that the arpeggiator kept playing while the counters were
    // running.
    EXPECT_GT(noteOns(host.output).size(), 100u);
    EXPECT_EQ(CountingAllocator::allocations.load(), 0);
    EXPECT_EQ(CountingAllocator::deallocations.load(), 0);
}
