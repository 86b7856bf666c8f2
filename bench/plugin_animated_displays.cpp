// One frame of the multi-oscilloscope (4 lines x 2 channels) drawn into a
// software image, as its timer asks for sixty times a second.
#include "ControlBenchmarks.h"
#include "UI/Controls/Animated/MultiCurvesComponent.h"

namespace
{
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::paintInto;

void BM_OscilloscopeFrame(benchmark::State& state)
{
    MultiCurvesComponent curves;
    curves.setBounds(0, 0, 600, 200);
    auto image = canvasFor(curves);
    for (auto _ : state)
    {
        curves.elapsedMs += 16.0f;
        paintInto(curves, image);
    }
}
BENCHMARK(BM_OscilloscopeFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
