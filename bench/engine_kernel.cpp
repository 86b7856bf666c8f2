// The whole kernel road for one 512-frame block at 48 kHz: four held notes
// arpeggiated at 1/16 and 120 BPM, both LFOs and the motion sequencer running
// with destinations, the mod wheel moving. The preview synth is not rendered
// here (it has its own benchmark).
#include "ArpDSPKernel.h"
#include "ArpParameterIndex.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

using namespace ArpParameterIndex;

namespace
{
constexpr double kRate = 48000.0;
constexpr unsigned long kFrames = 512;

int destinationIndex(std::string_view name)
{
    const auto& list = ModulationDestinations::kMasterList;
    return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
}

// `lfo2Destination`: where LFO 2 goes. The arpeggiator's own destinations are
// linear or indexed; the LFO rates are mapped through a power curve both ways.
void configure(ArpDSPKernel& k, std::string_view lfo2Destination)
{
    k.init(2, kRate);
    k.setup();
    auto set = [&](int index, float value) { k.setParameter(static_cast<unsigned long>(index), value); };
    set(kPlayMode, 1);
    set(kTriggerSyncRate, 4); // 1/16
    set(kLfo1State, 1);
    set(kLfo1FreeRate, 3);
    set(kLfo1Destination1, static_cast<float>(destinationIndex("Gate")));
    set(kLfo1Amount1, 40);
    set(kLfo2State, 1);
    set(kLfo2SyncMode, 1);
    set(kLfo2Destination1, static_cast<float>(destinationIndex(lfo2Destination)));
    set(kLfo2Amount1, 30);
    set(kSequencerState, 1);
    set(kSequencerMode, 1);
    set(kSequencerDestination1, static_cast<float>(destinationIndex("VelocityRandomness")));
    set(kSequencerAmount1, 50);
    set(kModWheelDestination1, static_cast<float>(destinationIndex("PolyphonyVelocitySpread")));
    set(kModWheelAmount1, 60);
    for (ZeloraDSP::Parameter* p : k.getParameters()->dspParameters)
        p->init();
    k.musicalContext.tempo = 120.0;
    k.transportState.playing = true;
    for (uint8_t pitch : {60, 64, 67, 71})
    {
        const uint8_t on[3] = {0x90, pitch, 100};
        k.sendMIDIEvent(on, 3, 0, 0);
    }
}

void runBlocks(benchmark::State& state, std::string_view lfo2Destination)
{
    ArpDSPKernel kernel;
    configure(kernel, lfo2Destination);
    double ppq = 0.0;
    unsigned block = 0;
    for (auto _ : state)
    {
        // The wheel sweeps up and down, a new value every block.
        const auto wheel = static_cast<uint8_t>(block % 254 < 127 ? block % 254 : 253 - block % 254);
        const uint8_t cc[3] = {0xB0, 1, wheel};
        kernel.sendMIDIEvent(cc, 3, 0, 0);
        kernel.musicalContext.ppqPosition = ppq;
        kernel.process(kFrames, 0, 0);
        benchmark::DoNotOptimize(kernel.outputEvents.data());
        kernel.outputEvents.clear();
        ppq += static_cast<double>(kFrames) * 2.0 / kRate;
        ++block;
    }
    // Seconds of audio rendered per second of CPU time.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kFrames) / kRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

static void BM_KernelBlock(benchmark::State& state)
{
    runBlocks(state, "Chance");
}
BENCHMARK(BM_KernelBlock);

// LFO 2 modulating LFO 1's free rate: a mapped destination.
static void BM_KernelBlockMappedDestination(benchmark::State& state)
{
    runBlocks(state, "Lfo1FreeRate");
}
BENCHMARK(BM_KernelBlockMappedDestination);
