// The whole processBlock of the product processor with the preview synth on:
// four held notes at 1/16 and 120 BPM, 48 kHz, 512-frame blocks. The second
// benchmark renders the same blocks through the processor's per-stretch
// render alone (kernel plus preview), so the difference between the two is
// the processor's own road: transport, sub-blocks, MIDI in and out.
#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ArpDSPKernel.h"
#include "ArpParameterIndex.h"
#include "ArpProcessor.h"
#include "support/MovingPlayHead.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
constexpr double kRate = 48000.0;
constexpr int kFrames = 512;

struct Fixture
{
    Fixture()
    {
        processor.reset(static_cast<ArpProcessor*>(createPluginFilter()));
        processor->setPlayHead(&playHead);
        processor->setRateAndBufferSizeDetails(kRate, kFrames);
        processor->prepareToPlay(kRate, kFrames);
        auto set = [&](int index, float value) {
            auto* p = processor->hostParameter(index);
            p->setValueNotifyingHost(p->convertTo0to1(value));
        };
        set(ArpParameterIndex::kTriggerSyncRate, 4); // 1/16
        set(ArpParameterIndex::kSynthState, 1);
        set(ArpParameterIndex::kSynthDelayState, 1);
        midi.ensureSize(64 * 1024);
        for (juce::uint8 pitch : {60, 64, 67, 71})
        {
            const juce::uint8 on[3] = {0x90, pitch, 100};
            midi.addEvent(on, 3, 0);
        }
        block(); // the notes go in; the arpeggio starts
        for (int i = 0; i < 200; ++i)
            block(); // voices and delay reach their steady state
    }
    ~Fixture() { processor->setPlayHead(nullptr); }

    void block()
    {
        processor->processBlock(buffer, midi);
        midi.clear();
        playHead.now += kFrames;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<ArpProcessor> processor;
    MovingPlayHead playHead{kRate};
    juce::AudioBuffer<float> buffer{2, kFrames};
    juce::MidiBuffer midi;
};

void setCounters(benchmark::State& state)
{
    state.counters["ns_per_block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / kRate,
                                                      benchmark::Counter::kIsRate);
}

void BM_ProcessBlock(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
    {
        f.block();
        benchmark::DoNotOptimize(f.buffer.getReadPointer(0));
    }
    setCounters(state);
}
BENCHMARK(BM_ProcessBlock)->Unit(benchmark::kMicrosecond);

void BM_KernelAndPreviewOnly(benchmark::State& state)
{
    Fixture f;
    auto& kernel = *f.processor->getArpKernel();
    for (auto _ : state)
    {
        kernel.musicalContext.ppqPosition = static_cast<double>(f.playHead.now) * 2.0 / kRate;
        kernel.transportState.timeInSamples = static_cast<double>(f.playHead.now);
        f.processor->process(f.buffer, kFrames, 0);
        kernel.outputEvents.clear();
        f.playHead.now += kFrames;
        benchmark::DoNotOptimize(f.buffer.getReadPointer(0));
    }
    setCounters(state);
}
BENCHMARK(BM_KernelAndPreviewOnly)->Unit(benchmark::kMicrosecond);
} // namespace
