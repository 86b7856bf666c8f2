// The sample display's point reduction and the drawing of one frame of each
// display: a 10-second stereo sample (441000 frames) reduced to 800 points
// fully zoomed out (an envelope of 551 frames per point), reversed, and at
// the deepest zoom (100 frames: an interpolated line); a lane's path rebuilt
// and painted; a frame of 64 grains, into software images.
#include <cmath>
#include <vector>

#include "ControlBenchmarks.h"
#include "UI/Controls/Samples/GrainsComponent.h"
#include "UI/Controls/Samples/SampleWaveform.h"

namespace
{
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::paintInto;

constexpr size_t kFrames = 441000;

std::vector<float> makeSample()
{
    std::vector<float> sample(kFrames);
    for (size_t i = 0; i < kFrames; ++i)
        sample[i] = std::exp(-3.0f * (float)i / (float)kFrames) * std::sin(0.03f * (float)i);
    return sample;
}

void BM_SampleReduction(benchmark::State& state)
{
    const auto sample = makeSample();
    SampleWaveform lane;
    lane.updateSampleBuf(sample.data(), sample.size());
    const bool reversed = state.range(0) == 1;
    const bool deepest = state.range(0) == 2;
    lane.setReverse(reversed);
    const float end = deepest ? 100.0f / (float)kFrames : 1.0f;
    for (auto _ : state)
    {
        lane.updateWindow(0.0f, end);
        benchmark::DoNotOptimize(lane.maxValues.data());
    }
    state.SetLabel(deepest ? "100 frames, interpolated" : reversed ? "whole sample, reversed" : "whole sample");
}
BENCHMARK(BM_SampleReduction)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SampleLanePaint(benchmark::State& state)
{
    const auto sample = makeSample();
    SampleWaveform lane;
    lane.setBounds(0, 0, 800, 200);
    lane.updateSampleBuf(sample.data(), sample.size());
    lane.setStart(0.2f);
    lane.setEnd(0.8f);
    auto image = canvasFor(lane);
    for (auto _ : state)
    {
        lane.pathDirty = true;
        paintInto(lane, image);
    }
}
BENCHMARK(BM_SampleLanePaint)->Unit(benchmark::kMicrosecond);

void BM_GrainsFrame(benchmark::State& state)
{
    GrainsComponent grainsView;
    grainsView.setBounds(0, 0, 600, 300);
    std::vector<std::vector<float>> grains;
    for (int i = 0; i < 64; ++i)
    {
        const float f = (float)i / 64.0f;
        grains.push_back({3000.0f + 20000.0f * f, 2000.0f, -5.0f + 10.0f * f, (float)(i % 4), f, 1.0f, f,
                          i % 3 == 0 ? 1.0f : 0.0f, 0.5f, 0.0f});
    }
    std::vector<float*> pointers;
    for (auto& g : grains)
        pointers.push_back(g.data());
    grainsView.setGrains((int)pointers.size(), pointers.data());
    auto image = canvasFor(grainsView);
    for (auto _ : state)
        paintInto(grainsView, image);
}
BENCHMARK(BM_GrainsFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
