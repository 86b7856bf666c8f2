// The LFO as the arpeggiator runs it: sine, synced to the host tempo,
// smoothing and the 1 kHz low-pass on, every input a per-sample buffer,
// 512-frame blocks. Reports the time per sample; the second case leaves out
// smoothing and filter to show the cost of the generator alone.
#include "Common/ProcessBlock/Oscillators/Lfo2.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZeloraDSP;

static void LfoSineSynced(benchmark::State& state)
{
    constexpr unsigned long kFrames = 512;
    const bool asTheKernelRunsIt = state.range(0) != 0;
    Lfo2 lfo;
    lfo.init(1, 48000.0);
    lfo.setSmoothingEnabled(asTheKernelRunsIt);
    lfo.setFilterEnabled(asTheKernelRunsIt);
    lfo.setTrigger(true);
    lfo.setType(Lfo2::kSine);
    lfo.setSyncMode(Lfo2::kSync);

    std::vector<float> freeRate(kFrames, 1.0f), syncRate(kFrames, 0.25f), timeOffset(kFrames, 0.0f),
        timeShape(kFrames, 0.0f), smooth(kFrames, 0.0f), trigger(kFrames, 0.0f), out(kFrames);
    Lfo2Parameters p;
    p.freeRate = ParameterSlot::fromBuffer(freeRate.data());
    p.syncRate = ParameterSlot::fromBuffer(syncRate.data());
    p.timeOffset = ParameterSlot::fromBuffer(timeOffset.data());
    p.timeShape = ParameterSlot::fromBuffer(timeShape.data());
    p.smooth = ParameterSlot::fromBuffer(smooth.data());
    p.triggerBuffer = trigger.data();

    MusicalContextStruct context;
    TransportStateStruct transport;
    transport.playing = true;
    for (auto _ : state)
    {
        lfo.processContext(context, transport, 0);
        lfo.process(out.data(), kFrames, 0, p);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        context.ppqPosition += 512.0 * 2.0 / 48000.0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LfoSineSynced)->ArgName("smoothingAndFilter")->Arg(1)->Arg(0);
