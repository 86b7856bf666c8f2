// A stereo low-pass biquad over 512-frame blocks, each channel one call.
// Reports the time per sample and channel.
#include "Common/ProcessBlock/Filters/BiquadFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ZeloraDSP;

// Both channels run through the one filter object, told apart by the channel index 0 or 1 that
// init(2, ...) prepared for.
static void BiquadStereo(benchmark::State& state)
{
    constexpr unsigned long kFrames = 512;
    BiquadFilter filter(BiquadFilterType::LowPass, 1);
    filter.init(2, 48000.0);
    std::vector<float> left(kFrames), right(kFrames);
    for (unsigned long i = 0; i < kFrames; ++i)
    {
        // The two channels get different input, a sine at 0.05 and a cosine at 0.031 radians per
        // sample.
        left[i] = std::sin(0.05f * static_cast<float>(i));
        right[i] = std::cos(0.031f * static_cast<float>(i));
    }
    // Every parameter is a constant slot, so the filter reads no per-sample parameter buffers.
    const BiquadFilterParameters p{ParameterSlot::constant(2000.0f), ParameterSlot::constant(-3.0f),
                                   ParameterSlot::constant(0.0f)};
    for (auto _ : state)
    {
        filter.process(left.data(), kFrames, 0, p);
        filter.process(right.data(), kFrames, 1, p);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    // A count of iterations × 512 × 2 with kIsRate | kInvert reports time per sample: 1000
    // iterations in 1 ms are 1,024,000 samples, about 0.98 ns each.
    state.counters["ns_per_sample_per_channel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BiquadStereo);
