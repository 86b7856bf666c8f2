/*
 * Checks that rebuilding the arpeggiator's step list and processing it make no allocation while
 * the counting allocator is in scope. A window object zeroes the shared counter and keeps a
 * counting scope for its whole life. The test then holds 128 notes, sweeps every play mode through
 * eight setting variants, and swaps a held note per mode. It ends in MIDI-trigger mode with all
 * notes off, and expects a count of zero.
 */
#include "dsp/ArpeggiatorRig.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The step list is rebuilt and walked on the audio thread: after construction
// neither may allocate. This executable counts every allocation made while
// counted.

namespace
{
class CountAllocations
{
public:
    // The scope member is built before this body runs, so the reset here drops anything counted
    // before the window opened.
    CountAllocations() { CountingAllocator::allocations = 0; }
    int count() const { return CountingAllocator::allocations.load(); }

private:
    CountingAllocator::Scope scope;
};
} // namespace

using namespace ArpTest;

TEST(ArpeggiatorAllocation, RebuildingAndSteppingAtFullSizeDoNotAllocate)
{
    ZeloraDSP::NotesState held;
    Arpeggiator arp(allPlayModes());
    arp.init(1, 48000.0);
    std::vector<float> trigger(4096, 0.0f);
    for (std::size_t i = 0; i < trigger.size(); i += 700)
        trigger[i] = (i / 700) % 4 == 3 ? Arpeggiator::kMuteValue : Arpeggiator::kNoteOnValue;
    std::vector<float> reset(4096, 0.0f);
    reset[1000] = 1.0f;

    // The window opens before the notes are added, so filling the NotesState is counted too.
    CountAllocations window;
    for (int p = 0; p < 128; ++p)
        held.addNote((p * 37) % 128, 100, 0, 0);
    arp.setNotesState(&held);
    arp.setGate(4.0);
    const int modes = static_cast<int>(arp.getPlayModes().size());
    for (int mode = 0; mode < modes; ++mode)
    {
        arp.setPlayMode(mode);
        for (int variant = 0; variant < 8; ++variant)
        {
            arp.setOctaveRange(variant % 2 == 0 ? Arpeggiator::kMaxOctaveRange : 3);
            arp.setReversed(variant & 1);
            arp.setForwardAndBackward(variant & 2);
            arp.setChordMode(variant & 4);
            arp.setBassMode(variant % 3);
            arp.setPolyphonyCount(variant & 4 ? 1 : 4);
            arp.setPolyphonyNoteLookup(variant & 1);
            arp.computeArpNotes();
            // 2100 frames cover pulses at 0, 700 and 1400 and the reset at 1000. The mute at 2100
            // falls just outside.
            arp.process(trigger.data(), 2100, 0, reset.data());
            arp.getOutputNotes().notesProcessed();
        }
        // A change of held notes mid-sequence.
        held.removeNote((mode * 37) % 128, false);
        arp.setNotesState(&held);
        held.addNote((mode * 37) % 128, 90, 1, 0);
        arp.setNotesState(&held);
    }
    arp.setMidiTriggerMode(true);
    arp.process(trigger.data(), 4096, 0, nullptr);
    arp.allNotesOff(0);
    arp.getOutputNotes().notesProcessed();
    EXPECT_EQ(window.count(), 0);
}
