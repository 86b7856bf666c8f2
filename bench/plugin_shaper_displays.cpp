// The waveshaper, wavetable and table waveshaper displays at the sizes a
// 590-pixel window gives them: what painting costs per algorithm, what a
// tick costs when nothing changed, and what rebuilding a wave stack from the
// product's table costs against moving the current wave.
#include <cmath>
#include <vector>

#include "ControlBenchmarks.h"
#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "support/DynamicsRig.h"

namespace
{
using namespace DynamicsRig;
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::idleTicks;
using ControlBenchmarks::paintInto;

// Seven waves from a sine to a near square.
std::vector<float>& waves()
{
    static std::vector<float> table = [] {
        std::vector<float> t;
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 400; ++i)
                t.push_back(std::tanh((1.0f + 3.0f * (float)k) * std::sin(6.2831853f * (float)i / 400.0f)));
        return t;
    }();
    return table;
}

// One editor tick over the two table displays when nothing changed: the
// cost of each timer tick while they wait.
void BM_IdleTicks(benchmark::State& state)
{
    Rig rig;
    WavetableViewContainer wavetable(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal), "Wavetable");
    TableWaveshaperViewContainer shaper(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal),
                                        rig.dspParameter(kTableSymmetry), "Table");
    float position = 0.3f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true, redraw = false, shaperChanged = true, shaperStacked = true;
    std::vector<UIContainer*> displays{&wavetable, &shaper};
    for (auto* d : displays)
    {
        d->setBounds(0, 0, 200, 200);
        d->attach(rig.tree());
    }
    wavetable.window->positionCell = &position;
    wavetable.window->horizontalCell = &horizontal;
    wavetable.setWavetableData(waves().data(), &count, &changed, &stacked);
    shaper.window->positionCell = &position;
    shaper.window->horizontalCell = &horizontal;
    shaper.setTableData(waves().data(), &count, &shaperChanged, &shaperStacked, &redraw);
    idleTicks(state, displays);
}
BENCHMARK(BM_IdleTicks)->Unit(benchmark::kMicrosecond);

// The waveshaper's curve is rebuilt at every paint: the cost per algorithm.
void BM_WaveshaperPaint(benchmark::State& state)
{
    Rig rig;
    WaveshaperViewContainer shaper(rig.dspParameter(kShaperType), rig.dspParameter(kShaperOffset),
                                   rig.dspParameter(kShaperDrive), "Shaper");
    shaper.setBounds(0, 0, 180, 200);
    shaper.attach(rig.tree());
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
    Rig rig;
    WavetableViewContainer wavetable(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal), "Wavetable");
    wavetable.setBounds(0, 0, 260, 200);
    wavetable.attach(rig.tree());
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
    Rig rig;
    TableWaveshaperViewContainer shaper(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal),
                                        rig.dspParameter(kTableSymmetry), "Table");
    shaper.setBounds(0, 0, 260, 200);
    shaper.attach(rig.tree());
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
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
