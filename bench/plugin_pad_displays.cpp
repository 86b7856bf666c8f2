// The time-stop pad at the size a 590-pixel window gives it: one frame of
// its holding blink.
#include "ControlBenchmarks.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "support/PadsRig.h"

namespace
{
using namespace PadsRig;
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::paintInto;

// One frame of a 200 x 200 time-stop pad while the effect holds: the tick
// and the repaint it asks for (the spiral stays cached).
void TimeStopHoldingFrame(benchmark::State& state)
{
    Rig rig;
    rig.setValue(kTimeShape, 0.7f); // pressed off its centre
    rig.setValue(kTimeLength, 0.6f);
    TimeStopXYControlContainer pad(rig.dspParameter(kTimeShape), rig.dspParameter(kTimeLength),
                                   rig.dspParameter(kTimeTrigger), "Time Stop");
    pad.setBounds(0, 0, 200, 200);
    pad.attach(rig.tree());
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
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
