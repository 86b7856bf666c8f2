// The composite controls on the editor's timer and in paint: what one tick
// costs with and without a value to show (the mutable container's value
// text, the step sequencer's row of sixteen), what a listener call costs on
// the thread that changes a parameter (it only stores), and what painting
// each control into a software image costs at a typical size.
#include <benchmark/benchmark.h>

#include "ControlBenchmarks.h"
#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "support/CompositeRig.h"

namespace
{
using namespace CompositeRig;
using ControlBenchmarks::canvasFor;
using ControlBenchmarks::paintInto;

struct MutableRig
{
    MutableRig()
    {
        percent.max = 100.0f;
        percent.unit = "%";
        gate.greyTarget = 0;
        table = {{"Gate", {&amount, &enable}}};
        macro.setConfigurations(&table);
        macro.setBounds(0, 0, 80, 190);
        macro.attach(rig.tree());
        macro.setMutation("Gate");
        ControlRig::Rig::tick(macro);
    }

    Rig rig;
    MutableConfiguration::ValueSettings percent, gate;
    MutableConfiguration::Control amount{MutableConfiguration::kKnob, 2, "Amount", &percent};
    MutableConfiguration::Control enable{MutableConfiguration::kToggle, 1, "Enable", &gate};
    MutableConfiguration::Table table;
    MutableContainer macro{rig.list({kMacro1, kMacro2, kMacro3}), "Macro"};
};

void BM_MutableIdleTick(benchmark::State& state)
{
    MutableRig rig;
    for (auto _ : state)
        ControlRig::Rig::tick(rig.macro);
}
BENCHMARK(BM_MutableIdleTick);

// The listener call as the host's thread makes it, then the tick that shows
// the value (text and grey rule).
void BM_MutableValueThenTick(benchmark::State& state)
{
    MutableRig rig;
    const juce::String id("Macro1");
    float v = 0.0f;
    for (auto _ : state)
    {
        v = v < 1.0f ? v + 0.01f : 0.0f;
        rig.macro.parameterChanged(id, v);
        ControlRig::Rig::tick(rig.macro);
    }
}
BENCHMARK(BM_MutableValueThenTick);

void BM_MutablePaint(benchmark::State& state)
{
    MutableRig rig;
    auto image = canvasFor(rig.macro);
    for (auto _ : state)
        paintInto(rig.macro, image);
}
BENCHMARK(BM_MutablePaint);

struct DoubleSliderRig
{
    DoubleSliderRig()
    {
        band.setBounds(0, 0, 300, 80);
        band.attach(rig.tree());
        ControlRig::Rig::tick(band);
    }
    Rig rig;
    DoubleSliderContainer band{rig.dspParameter(kLowCut), rig.dspParameter(kHighCut), "Band", {}};
};

// What the audio thread pays for each automated edge: the pitch-axis
// location and a flag.
void BM_DoubleSliderListenerCall(benchmark::State& state)
{
    DoubleSliderRig rig;
    const juce::String id("HighCut");
    float hertz = 20.0f;
    for (auto _ : state)
    {
        hertz = hertz < 20000.0f ? hertz * 1.01f : 20.0f;
        rig.band.parameterChanged(id, hertz);
    }
}
BENCHMARK(BM_DoubleSliderListenerCall);

void BM_DoubleSliderPaint(benchmark::State& state)
{
    DoubleSliderRig rig;
    auto image = canvasFor(rig.band);
    for (auto _ : state)
        paintInto(rig.band, image);
}
BENCHMARK(BM_DoubleSliderPaint);

struct StepsRig
{
    StepsRig()
    {
        steps.setBounds(0, 0, 340, 140);
        steps.attach(rig.tree());
        steps.setResolution(4.0f);
    }
    Rig rig;
    StepSequencerContainer steps{rig.dspParameter(kGate0), rig.furtherGates(), "Gates"};
};

// A tick of sixteen steps, one of them blinking.
void BM_StepSequencerTick(benchmark::State& state)
{
    StepsRig rig;
    int tick = 0;
    for (auto _ : state)
    {
        if (++tick % 12 == 0)
            rig.steps.blinkStep(tick % 16);
        ControlRig::Rig::tick(rig.steps);
    }
}
BENCHMARK(BM_StepSequencerTick);

void BM_StepSequencerPaint(benchmark::State& state)
{
    StepsRig rig;
    auto image = canvasFor(rig.steps);
    for (auto _ : state)
        paintInto(rig.steps, image);
}
BENCHMARK(BM_StepSequencerPaint);

struct ADSRRig
{
    ADSRRig()
    {
        adsr.setBounds(0, 0, 300, 140);
        adsr.attach(rig.tree());
    }
    Rig rig;
    ADSRContainer adsr{rig.dspParameter(kAttack), rig.list({kDecay, kSustain, kRelease, kVelocityAmount, kCurve}),
                       "Envelope"};
};

// A slider move as the preview sees it: four proportions read and the
// preview repainted.
void BM_ADSRValueDidChange(benchmark::State& state)
{
    ADSRRig rig;
    for (auto _ : state)
        rig.adsr.valueDidChange();
}
BENCHMARK(BM_ADSRValueDidChange);

void BM_ADSRPaint(benchmark::State& state)
{
    ADSRRig rig;
    auto image = canvasFor(rig.adsr);
    for (auto _ : state)
        paintInto(rig.adsr, image);
}
BENCHMARK(BM_ADSRPaint);
} // namespace

int main(int argc, char** argv)
{
    return ControlBenchmarks::runBenchmarks(argc, argv);
}
