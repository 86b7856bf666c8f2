// The preview road's cost: fourteen sounding three-operator voices, mixed,
// through the stereo delay with feedback, at 48 kHz in 512-frame blocks.
// Counters: per_op_sample (time per computed operator sample) and
// realtime_x (seconds of audio rendered per second of CPU).

#include "ArpParameterIndex.h"
#include "ArpPolySynth.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "SynthDelay.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

using namespace ZeloraDSP;
namespace P = ArpParameterIndex;

namespace
{
constexpr double kRate = 48000.0;
constexpr unsigned long kBlock = 512;
constexpr unsigned long kVoices = 14;

// Holds a preview synth and delay whose operator parameters live in a 149-slot buffer list the
// synth reads. The constructor writes those parameters before init, then renders 200 blocks with
// the delay, about 2.1 s of audio, so that no benchmark times the first blocks.
class PreviewRig
{
public:
    PreviewRig()
    {
        set(P::kSynthOscDecay, 1000.0f);
        set(P::kSynthOscCoarse, 1.0f);
        set(P::kSynthFm1Decay, 600.0f);
        set(P::kSynthFm1Coarse, 2.0f);
        set(P::kSynthFm1Amount, 0.75f);
        set(P::kSynthFm2Decay, 400.0f);
        set(P::kSynthFm2Coarse, 4.0f);
        set(P::kSynthFm2Amount, 0.5f);
        synth.init(2, kRate);
        delay.init(2, kRate);
        delay.setTempo(120.0f);
        settings = {ParameterSlot::constant(0.6f),     ParameterSlot::constant(50.0f),
                    ParameterSlot::constant(0.1875f),  ParameterSlot::constant(250.0f),
                    ParameterSlot::constant(10000.0f), ParameterSlot::constant(200.0f),
                    ParameterSlot::constant(1.0f)};
        for (int b = 0; b < 200; ++b)
            renderBlock(true);
    }

    void set(int id, float v)
    {
        // Each id keeps its own 4096-float vector in the map, which leaves the vector in place as
        // other ids are added, so the pointer passed to writeAt stays valid.
        values[id].assign(4096, v);
        buffers.writeAt(static_cast<unsigned long>(id), values[id].data(), true, 4096);
    }

    // Every voice plays; notes are released and struck again every half second
    // so that every operator keeps sounding.
    void events()
    {
        // A cycle is 48 blocks, 24576 samples or about 0.51 s: voices are released on its first
        // block and struck on its second.
        const unsigned long phase = block % 48;
        if (phase == 0)
            for (auto& voice : synth.voices)
                voice->releaseNote(false);
        else if (phase == 1)
            for (unsigned long v = 0; v < kVoices; ++v)
            {
                Note n;
                // Pitches stay within 48 to 83; voice 3 in the third cycle gets 48 + (15 + 2) % 36
                // = 65.
                n.pitch = 48 + static_cast<int>((v * 5 + block / 48) % 36);
                n.velocity = 100;
                // A shared atomic counter gives each note a distinct, increasing arrival number.
                n.arrival = NotesState::noteIterator.fetch_add(1);
                synth.voices[v]->currentNote = n;
                synth.voices[v]->queueNote(n);
            }
        ++block;
    }

    void renderBlock(bool withDelay)
    {
        events();
        synth.preProcess(kBlock);
        synth.mixVoices(left.data(), kBlock);
        // The mix is mono, so the right channel is a copy, and the delay gets two channels.
        std::copy(left.begin(), left.end(), right.begin());
        if (withDelay)
        {
            delay.process(left.data(), kBlock, 0, settings);
            delay.process(right.data(), kBlock, 1, settings);
        }
    }

    ParameterBufferList buffers{149};
    std::map<int, std::vector<float>> values;
    // Declared after buffers, whose address it takes: members are built in declaration order, so
    // the list exists first.
    ArpPolySynth synth{&buffers};
    SynthDelay delay;
    SynthDelayParameters settings;
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);
    unsigned long block = 0;
};

void addCounters(benchmark::State& state)
{
    // 14 voices × 3 operators × 512 frames are 21504 operator samples per block; with kInvert the
    // counter reports time per operator sample.
    const double opSamples = static_cast<double>(kVoices * ArpMonoSynth::kOperators * kBlock);
    state.counters["per_op_sample"] = benchmark::Counter(opSamples, benchmark::Counter::kIsIterationInvariantRate
                                                                        | benchmark::Counter::kInvert);
    // One block is 512 / 48000 ≈ 10.7 ms of audio, so the rate is seconds of audio per second of
    // CPU.
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(kBlock) / kRate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PreviewSynthWithDelay(benchmark::State& state)
{
    PreviewRig rig;
    for (auto _ : state)
    {
        rig.renderBlock(true);
        benchmark::DoNotOptimize(rig.left.data());
        benchmark::DoNotOptimize(rig.right.data());
    }
    addCounters(state);
}
BENCHMARK(BM_PreviewSynthWithDelay);

void BM_PreviewSynthOnly(benchmark::State& state)
{
    PreviewRig rig;
    for (auto _ : state)
    {
        rig.renderBlock(false);
        benchmark::DoNotOptimize(rig.left.data());
    }
    addCounters(state);
}
BENCHMARK(BM_PreviewSynthOnly);

void BM_DelayOnly(benchmark::State& state)
{
    PreviewRig rig;
    // One block is rendered and kept; each iteration copies it back into l and r, and those copies
    // are timed along with the delay.
    rig.renderBlock(true);
    std::vector<float> l(rig.left), r(rig.right);
    for (auto _ : state)
    {
        std::copy(rig.left.begin(), rig.left.end(), l.begin());
        std::copy(rig.right.begin(), rig.right.end(), r.begin());
        rig.delay.process(l.data(), kBlock, 0, rig.settings);
        rig.delay.process(r.data(), kBlock, 1, rig.settings);
        benchmark::DoNotOptimize(l.data());
    }
}
BENCHMARK(BM_DelayOnly);
} // namespace
