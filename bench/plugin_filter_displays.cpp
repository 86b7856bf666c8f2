// The filter, double filter, phaser and time-stop displays at the sizes a
// 590-pixel window gives them: what one change costs (the response outlines
// rebuilt and the control painted into a software image), what a tick costs
// when nothing changed, and one frame of the time-stop pad's holding blink.
#include "ControlsBenchSupport.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "gui/Filters/FilterBench.h"

namespace
{
using namespace FilterBench;
using ControlsBenchSupport::canvasFor;
using ControlsBenchSupport::paintInto;

// The tests' filter rig with the values drawn here: a band from 150 Hz to
// 3 kHz, a deep phaser, a time-stop pad pressed off its centre.
struct DisplaysBench : Bench
{
    DisplaysBench()
    {
        setValue(kFrequency1, 3000.0f);
        setValue(kResonance1, 6.0f);
        setValue(kFrequency2, 150.0f);
        setValue(kResonance2, 3.0f);
        setValue(kPhaserDepth, 80.0f);
        setValue(kTimeShape, 0.7f);
        setValue(kTimeLength, 0.6f);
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
    DisplaysBench bench;
    FilterContainer filter(bench.dspParameter(kFrequency1), bench.dspParameter(kResonance1), "Filter");
    filter.setBounds(0, 0, 240, 160);
    filter.attach(bench.tree());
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
    DisplaysBench bench;
    FilterContainer filter(bench.dspParameter(kFrequency1), bench.dspParameter(kResonance1), "Filter");
    filter.setBounds(0, 0, 240, 160);
    filter.attach(bench.tree());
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
    DisplaysBench bench;
    DoubleFilterContainer filters(bench.group(0), bench.group(1), "Filters");
    filters.attach(bench.tree());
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
    DisplaysBench bench;
    PhaserViewContainer phaser(bench.dspParameter(kPhaserDepth), bench.dspParameter(kFrequency1), "Phaser");
    phaser.setBounds(0, 0, 300, 120);
    phaser.attach(bench.tree());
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

// One frame of a 200 x 200 time-stop pad while the effect holds: the tick
// and the repaint it asks for (the spiral stays cached).
void TimeStopHoldingFrame(benchmark::State& state)
{
    DisplaysBench bench;
    TimeStopXYControlContainer pad(bench.dspParameter(kTimeShape), bench.dspParameter(kTimeLength),
                                   bench.dspParameter(kTimeTrigger), "Time Stop");
    pad.setBounds(0, 0, 200, 200);
    pad.attach(bench.tree());
    pad.setSpeed(0.6f);
    pad.setIsTriggerHolding(true);
    auto image = canvasFor(pad);
    for (auto _ : state)
    {
        pad.update();
        paintInto(pad, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TimeStopHoldingFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return ControlsBenchSupport::runBenchmarks(argc, argv);
}
