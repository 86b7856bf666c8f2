#include "Instrument/Arpeggiator/Arpeggiator.h"

#include <benchmark/benchmark.h>

#include <vector>

using ZeloraDSP::Arpeggiator;
using ZeloraDSP::ArpeggiatorPlayModes;

namespace
{
ZeloraDSP::ArpeggiatorPlayModeList modes()
{
    return {ArpeggiatorPlayModes::Up, ArpeggiatorPlayModes::Gratitude, ArpeggiatorPlayModes::RandomOnce};
}

void hold(ZeloraDSP::NotesState& held, int count)
{
    for (int i = 0; i < count; ++i)
        held.addNote(36 + (i * 7) % 72, 100, 0, 0);
}
} // namespace

// Rebuilding the step list (audio thread, on every held-note or mode change).
// Arguments: held notes, octave range, play mode index.
static void BM_ComputeArpNotes(benchmark::State& state)
{
    ZeloraDSP::NotesState held;
    hold(held, static_cast<int>(state.range(0)));
    Arpeggiator arp(modes());
    arp.setOctaveRange(state.range(1));
    arp.setPlayMode(static_cast<int>(state.range(2)));
    arp.setForwardAndBackward(true);
    arp.setNotesState(&held);
    for (auto _ : state)
    {
        arp.computeArpNotes();
        benchmark::DoNotOptimize(arp.getGroupCount());
    }
}
BENCHMARK(BM_ComputeArpNotes)->Args({4, 0, 0})->Args({12, 3, 1})->Args({128, 5, 1})->Args({12, 3, 2});

// One 512-frame block at 48 kHz with a step every 375 samples (1/32 at 240
// BPM), four voices and overlapping gates. Argument: held notes.
static void BM_ProcessBlock(benchmark::State& state)
{
    ZeloraDSP::NotesState held;
    hold(held, static_cast<int>(state.range(0)));
    Arpeggiator arp(modes());
    arp.init(1, 48000.0);
    arp.setNotesState(&held);
    arp.setPolyphonyCount(4);
    arp.setGate(2.0);
    arp.setStepPeriod(7.8125f);
    std::vector<float> trigger(512, 0.0f);
    long long t = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 512; ++i, ++t)
            trigger[static_cast<std::size_t>(i)] = t % 375 == 0 ? Arpeggiator::kNoteOnValue : 0.0f;
        arp.process(trigger.data(), 512, 0, nullptr);
        arp.getOutputNotes().notesProcessed();
    }
}
BENCHMARK(BM_ProcessBlock)->Arg(4)->Arg(32);
