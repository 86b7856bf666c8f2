// The compressor, multiband, waveshaper, wavetable and table waveshaper
// displays at the sizes a 590-pixel window gives them: what a change costs
// (the values taken on the tick and the display painted into a software
// image), what a tick costs when nothing changed, and what rebuilding a
// wave stack from the product's table costs against moving the current wave.
#include <cmath>
#include <vector>

#include "ControlsBenchSupport.h"
#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "gui/Dynamics/DynamicsBench.h"

namespace
{
using namespace DynamicsBench;
using ControlsBenchSupport::canvasFor;
using ControlsBenchSupport::paintInto;

// Seven waves from a sine to a near square.
std::vector<float>& waves()
{
    static std::vector<float> table = []
    {
        std::vector<float> t;
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 400; ++i)
                t.push_back(std::tanh((1.0f + 3.0f * (float)k) * std::sin(6.2831853f * (float)i / 400.0f)));
        return t;
    }();
    return table;
}

// The single compressor: the kernel publishes a new threshold and peak each
// block; the tick takes them and the window paints.
void BM_CompressorChange(benchmark::State& state)
{
    Bench bench;
    CompressorViewContainer compressor(nullptr, bench.dspParameter(kCompressorThreshold),
                                       bench.dspParameter(kCompressorRatio), "Compressor");
    compressor.setBounds(0, 0, 180, 200);
    compressor.attach(bench.tree());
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
    Bench bench;
    DoubleCompressorViewContainer compressor(nullptr, bench.dspParameter(kUpperThreshold),
                                             bench.dspParameter(kLowerThreshold), "Expander");
    compressor.setBounds(0, 0, 180, 200);
    compressor.attach(bench.tree());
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
    Bench bench;
    MultibandCompressorContainer bands(nullptr, bench.bandList(true), "Bands");
    bands.setBounds(0, 0, 240, 200);
    bands.attach(bench.tree());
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

// One editor tick over the six displays when nothing changed: the cost of
// each timer tick while they wait.
void BM_IdleTicks(benchmark::State& state)
{
    Bench bench;
    CompressorViewContainer compressor(nullptr, bench.dspParameter(kCompressorThreshold),
                                       bench.dspParameter(kCompressorRatio), "Compressor");
    DoubleCompressorViewContainer expander(nullptr, bench.dspParameter(kUpperThreshold),
                                           bench.dspParameter(kLowerThreshold), "Expander");
    MultibandCompressorContainer bands(nullptr, bench.bandList(true), "Bands");
    WavetableViewContainer wavetable(bench.dspParameter(kTablePosition), bench.dspParameter(kTableHorizontal),
                                     "Wavetable");
    TableWaveshaperViewContainer shaper(bench.dspParameter(kTablePosition), bench.dspParameter(kTableHorizontal),
                                        bench.dspParameter(kTableSymmetry), "Table");
    float cells[5] = {-30, 0.25f, 6, -18, 4}, levels[6] = {}, position = 0.3f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true, redraw = false, shaperChanged = true, shaperStacked = true;
    compressor.window->thresholdCell = cells;
    compressor.window->slopeCell = cells + 1;
    compressor.window->kneeCell = cells + 2;
    compressor.window->peakCell = cells + 3;
    compressor.window->makeupCell = cells + 4;
    expander.setPeakBuffer(cells + 3);
    for (size_t b = 0; b < 3; ++b)
        bands.bands[b]->levelCells = levels + 2 * b;
    std::vector<UIContainer*> displays{&compressor, &expander, &bands, &wavetable, &shaper};
    for (auto* d : displays)
    {
        d->setBounds(0, 0, 200, 200);
        d->attach(bench.tree());
    }
    wavetable.window->positionCell = &position;
    wavetable.window->horizontalCell = &horizontal;
    wavetable.setWavetableData(waves().data(), &count, &changed, &stacked);
    shaper.window->positionCell = &position;
    shaper.window->horizontalCell = &horizontal;
    shaper.setTableData(waves().data(), &count, &shaperChanged, &shaperStacked, &redraw);
    for (auto* d : displays)
        d->update();
    for (auto _ : state)
        for (auto* d : displays)
            if (d->needsUpdate)
                d->update();
}
BENCHMARK(BM_IdleTicks)->Unit(benchmark::kMicrosecond);

// The waveshaper's curve is rebuilt at every paint: the cost per algorithm.
void BM_WaveshaperPaint(benchmark::State& state)
{
    Bench bench;
    WaveshaperViewContainer shaper(bench.dspParameter(kShaperType), bench.dspParameter(kShaperOffset),
                                   bench.dspParameter(kShaperDrive), "Shaper");
    shaper.setBounds(0, 0, 180, 200);
    shaper.attach(bench.tree());
    shaper.setAlgorithm((WaveshaperWindow::Algorithm)state.range(0));
    shaper.setValues(0.2f, 0.3f, 0.4f, 1.0f);
    auto image = canvasFor(shaper);
    for (auto _ : state)
        paintInto(*shaper.window, image);
}
BENCHMARK(BM_WaveshaperPaint)
    ->Arg(WaveshaperWindow::HardClip)
    ->Arg(WaveshaperWindow::HyperbolicTangent)
    ->Arg(WaveshaperWindow::Asym1)
    ->Unit(benchmark::kMicrosecond);

// Stacked wavetable: a horizontal value change rebuilds the stack from the
// table (arg 1); a position change rebuilds the current wave only (arg 0).
void BM_WavetableChange(benchmark::State& state)
{
    Bench bench;
    WavetableViewContainer wavetable(bench.dspParameter(kTablePosition), bench.dspParameter(kTableHorizontal),
                                     "Wavetable");
    wavetable.setBounds(0, 0, 260, 200);
    wavetable.attach(bench.tree());
    float position = 0.0f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true;
    wavetable.window->positionCell = &position;
    wavetable.window->horizontalCell = &horizontal;
    wavetable.setWavetableData(waves().data(), &count, &changed, &stacked);
    auto image = canvasFor(*wavetable.window);
    const bool rebuildStack = state.range(0) != 0;
    int i = 0;
    for (auto _ : state)
    {
        (rebuildStack ? horizontal : position) = (float)(++i % 100) / 100.0f;
        wavetable.window->update();
        paintInto(*wavetable.window, image);
    }
}
BENCHMARK(BM_WavetableChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TableWaveshaperRedraw(benchmark::State& state)
{
    Bench bench;
    TableWaveshaperViewContainer shaper(bench.dspParameter(kTablePosition), bench.dspParameter(kTableHorizontal),
                                        bench.dspParameter(kTableSymmetry), "Table");
    shaper.setBounds(0, 0, 260, 200);
    shaper.attach(bench.tree());
    float position = 0.3f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true, redraw = false;
    shaper.window->positionCell = &position;
    shaper.window->horizontalCell = &horizontal;
    shaper.setTableData(waves().data(), &count, &changed, &stacked, &redraw);
    auto image = canvasFor(*shaper.window);
    for (auto _ : state)
    {
        redraw = true;
        shaper.window->update();
        paintInto(*shaper.window, image);
    }
}
BENCHMARK(BM_TableWaveshaperRedraw)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return ControlsBenchSupport::runBenchmarks(argc, argv);
}
