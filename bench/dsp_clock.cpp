/*
 * Times single 512-frame blocks of the clock, synced to a host position and free-running with
 * swing, and of the curve sequencer stage in each motion mode. The synced cases turn a count of
 * samples already rendered into a quarter-note position at 120 BPM and hand it over with
 * updateContext before each block. The free clock gets no context, so only process runs in its
 * loop. Every output and input buffer holds 4096 floats, more than the 512 frames a block writes.
 */
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/Stages/CurveSequencerStage.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace ZeloraDSP;

// One 512-frame block of the synced clock at 1/64 steps (the densest rate).
void BM_ClockSynced512(benchmark::State& state)
{
    Clock clock;
    clock.init(1, 48000.0);
    // At 120 BPM a beat is 24000 samples, so 16 steps per beat put a step every 1500 samples, at
    // most one in a 512-frame block.
    clock.stepsPerBeat = 16.0;
    std::vector<float> out(4096);
    MusicalContextStruct context;
    TransportStateStruct transport;
    transport.playing = true;
    long long done = 0;
    for (auto _ : state)
    {
        // Two quarter notes per second: after 24000 samples the position is 1.0.
        context.ppqPosition = static_cast<double>(done) * 2.0 / 48000.0;
        clock.updateContext(context, transport);
        clock.process(out.data(), 512, 0, nullptr);
        benchmark::DoNotOptimize(out.data());
        done += 512;
    }
}
BENCHMARK(BM_ClockSynced512);

void BM_ClockFree512(benchmark::State& state)
{
    Clock clock;
    clock.init(1, 48000.0);
    clock.synced = false;
    clock.stepPeriod = 125.0f;
    clock.swing = 0.3;
    std::vector<float> out(4096);
    for (auto _ : state)
    {
        clock.process(out.data(), 512, 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ClockFree512);

// The motion sequencer stage with S-curves, randomness and the crossfade.
void BM_CurveSequencerStage512(benchmark::State& state)
{
    CurveSequencerStage stage;
    stage.setParameterType(65, 0);
    stage.init(48000.0);
    stage.updateParameter(65, 1.0f);
    // The registered arguments 0 and 1 select the two motion modes.
    stage.setMotionMode(static_cast<CurveSequencerStage::MotionMode>(state.range(0)), true);
    for (unsigned long s = 0; s < 16; ++s)
    {
        // Step values cycle through 0, 0.25, 0.5, 0.75 and 1: step 7 gives 7 % 5 / 4 = 0.5.
        stage.setStepValue(s, static_cast<float>(s % 5) / 4.0f);
        stage.setStepCurve(s, CurveSequencer::kSCurve);
    }
    // The same notes buffer feeds both note inputs; rate is 16 and randomness 0.3 on every sample.
    std::vector<float> out(4096), rate(4096, 16.0f), notes(4096, 0.0f), randomness(4096, 0.3f);
    MusicalContextStruct context;
    TransportStateStruct transport;
    transport.playing = true;
    long long done = 0;
    for (auto _ : state)
    {
        context.ppqPosition = static_cast<double>(done) * 2.0 / 48000.0;
        stage.updateContext(context, transport);
        stage.process(out.data(), 512, 0, rate.data(), notes.data(), notes.data(), randomness.data(), nullptr);
        benchmark::DoNotOptimize(out.data());
        done += 512;
    }
}
BENCHMARK(BM_CurveSequencerStage512)->Arg(0)->Arg(1);
} // namespace
