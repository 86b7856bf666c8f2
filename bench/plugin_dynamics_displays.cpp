// The compressor, double compressor and multiband displays at the sizes a
// 590-pixel window gives them: what a change costs (the values taken on the
// tick and the display painted into a software image) and what a tick costs
// when nothing changed.
#include <vector>

#include "ControlBenchmarks.h"
#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "support/DynamicsRig.h"

namespace
{
using namespace DynamicsRig;
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::idleTicks;
using ControlBenchmarks::paintInto;

// The single compressor: the kernel publishes a new threshold and peak each
// block; the tick takes them and the window paints.
void BM_CompressorChange(benchmark::State& state)
{
    Rig rig;
    CompressorViewContainer compressor(nullptr, rig.dspParameter(kCompressorThreshold),
                                       rig.dspParameter(kCompressorRatio), "Compressor");
    compressor.setBounds(0, 0, 180, 200);
    compressor.attach(rig.tree());
    float cells[5] = {-30, 0.25f, 6, -18, 4};
    auto& w = *compressor.window;
    w.thresholdCell = cells;
    w.slopeCell = cells + 1;
    w.kneeCell = cells + 2;
    w.peakCell = cells + 3;
    w.makeupCell = cells + 4;
    auto image = canvasFor(compressor);
    int i = 0;
    for (auto _ : state)
    {
        cells[0] = -30.0f + (float)(i % 10);
        cells[3] = -18.0f - (float)(++i % 20);
        compressor.update();
        paintInto(compressor, image);
    }
}
BENCHMARK(BM_CompressorChange)->Unit(benchmark::kMicrosecond);

void BM_DoubleCompressorChange(benchmark::State& state)
{
    Rig rig;
    DoubleCompressorViewContainer compressor(nullptr, rig.dspParameter(kUpperThreshold),
                                             rig.dspParameter(kLowerThreshold), "Expander");
    compressor.setBounds(0, 0, 180, 200);
    compressor.attach(rig.tree());
    float peak = -24.0f;
    compressor.setPeakBuffer(&peak);
    compressor.setKneeValue(5.0f);
    auto image = canvasFor(compressor);
    int i = 0;
    for (auto _ : state)
    {
        peak = -24.0f - (float)(++i % 20);
        compressor.update();
        paintInto(compressor, image);
    }
}
BENCHMARK(BM_DoubleCompressorChange)->Unit(benchmark::kMicrosecond);

// Three bands with ratio lines: new levels in every band each tick.
void BM_MultibandChange(benchmark::State& state)
{
    Rig rig;
    MultibandCompressorContainer bands(nullptr, rig.bandList(true), "Bands");
    bands.setBounds(0, 0, 240, 200);
    bands.attach(rig.tree());
    bands.setUIStyleInBands(MultibandCompressorBandContainer::kRatioLines);
    float levels[6] = {-24, -30, -9, -14, -40, -45};
    for (size_t b = 0; b < 3; ++b)
        bands.bands[b]->levelCells = levels + 2 * b;
    auto image = canvasFor(bands);
    int i = 0;
    for (auto _ : state)
    {
        levels[1] = -30.0f - (float)(++i % 20);
        levels[3] = -14.0f - (float)(i % 20);
        levels[5] = -45.0f + (float)(i % 20);
        bands.update();
        paintInto(bands, image);
    }
}
BENCHMARK(BM_MultibandChange)->Unit(benchmark::kMicrosecond);

// One editor tick over the three displays when nothing changed: the cost
// of each timer tick while they wait.
void BM_IdleTicks(benchmark::State& state)
{
    Rig rig;
    CompressorViewContainer compressor(nullptr, rig.dspParameter(kCompressorThreshold),
                                       rig.dspParameter(kCompressorRatio), "Compressor");
    DoubleCompressorViewContainer expander(nullptr, rig.dspParameter(kUpperThreshold),
                                           rig.dspParameter(kLowerThreshold), "Expander");
    MultibandCompressorContainer bands(nullptr, rig.bandList(true), "Bands");
    float cells[5] = {-30, 0.25f, 6, -18, 4}, levels[6] = {};
    compressor.window->thresholdCell = cells;
    compressor.window->slopeCell = cells + 1;
    compressor.window->kneeCell = cells + 2;
    compressor.window->peakCell = cells + 3;
    compressor.window->makeupCell = cells + 4;
    expander.setPeakBuffer(cells + 3);
    for (size_t b = 0; b < 3; ++b)
        bands.bands[b]->levelCells = levels + 2 * b;
    std::vector<UIContainer*> displays{&compressor, &expander, &bands};
    for (auto* d : displays)
    {
        d->setBounds(0, 0, 200, 200);
        d->attach(rig.tree());
    }
    idleTicks(state, displays);
}
BENCHMARK(BM_IdleTicks)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
