// The filter, double filter and phaser displays at the sizes a 590-pixel
// window gives them: what one change costs (the response outlines rebuilt
// and the control painted into a software image) and what a tick costs when
// nothing changed.
#include "ControlBenchmarks.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "support/FilterRig.h"

namespace
{
using namespace FilterRig;
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::paintInto;

// The tests' filter rig with the values drawn here: a band from 150 Hz to
// 3 kHz and a deep phaser.
struct DisplaysRig : Rig
{
    DisplaysRig()
    {
        setValue(kFrequency1, 3000.0f);
        setValue(kResonance1, 6.0f);
        setValue(kFrequency2, 150.0f);
        setValue(kResonance2, 3.0f);
        setValue(kPhaserDepth, 80.0f);
    }
};

// A cell the kernel would publish, for the modulated curves.
void publish(FeedbackBinding& binding, float* cell)
{
    binding.cell = cell;
    binding.size = 1;
}

// A parameter change: both outlines of a 240 x 160 filter display rebuilt
// (response and modulated curve) and the control painted.
void FilterChange(benchmark::State& state)
{
    DisplaysRig rig;
    FilterContainer filter(rig.dspParameter(kFrequency1), rig.dspParameter(kResonance1), "Filter");
    filter.setBounds(0, 0, 240, 160);
    filter.attach(rig.tree());
    float note = 110.0f, level = 3.0f;
    publish(filter.view->modulationCells[0], &note);
    publish(filter.view->modulationCells[1], &level);
    auto image = canvasFor(filter);
    for (auto _ : state)
    {
        filter.view->needsRepaint = true;
        filter.update();
        paintInto(filter, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilterChange)->Unit(benchmark::kMicrosecond);

// The editor tick of a filter display when nothing changed.
void FilterIdleTick(benchmark::State& state)
{
    DisplaysRig rig;
    FilterContainer filter(rig.dspParameter(kFrequency1), rig.dspParameter(kResonance1), "Filter");
    filter.setBounds(0, 0, 240, 160);
    filter.attach(rig.tree());
    float note = 110.0f, level = 3.0f;
    publish(filter.view->modulationCells[0], &note);
    publish(filter.view->modulationCells[1], &level);
    filter.update();
    for (auto _ : state)
    {
        filter.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilterIdleTick);

// A parameter change of a 300 x 180 double filter: combined response,
// modulated response, discs and labels, then the paint.
void DoubleFilterChange(benchmark::State& state)
{
    DisplaysRig rig;
    DoubleFilterContainer filters(rig.group(0), rig.group(1), "Filters");
    filters.attach(rig.tree());
    filters.setBounds(0, 0, 300, 180);
    float cells[6] = {100.0f, 6.0f, 0.0f, 51.0f, 3.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        publish(filters.view->modulationCells[(size_t)i], &cells[i]);
    auto image = canvasFor(filters);
    for (auto _ : state)
    {
        filters.view->needsRepaint = true;
        filters.update();
        paintInto(filters, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DoubleFilterChange)->Unit(benchmark::kMicrosecond);

// One repaint of a 300 x 120 phaser display with two rows of four notches.
void PhaserPaint(benchmark::State& state)
{
    DisplaysRig rig;
    PhaserViewContainer phaser(rig.dspParameter(kPhaserDepth), rig.dspParameter(kFrequency1), "Phaser");
    phaser.setBounds(0, 0, 300, 120);
    phaser.attach(rig.tree());
    float centres[2] = {60.0f, 90.0f};
    float spreads[2] = {16.0f, 24.0f};
    phaser.setValues(centres, spreads);
    phaser.setNotchesCount(4);
    auto image = canvasFor(phaser);
    for (auto _ : state)
    {
        paintInto(phaser, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PhaserPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
