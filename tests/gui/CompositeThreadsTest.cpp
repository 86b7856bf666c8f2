// A worker thread that writes the composite controls' parameters the way
// host automation does, while the message thread ticks and paints them:
// nothing races (the TSan run checks), and each control ends showing the
// last values.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CompositeBench.h"
#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace CompositeBench;

TEST(CompositeThreads, AutomationFromAnotherThreadWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Bench bench;

    MutableConfiguration::ValueSettings percent;
    percent.max = 100.0f;
    percent.unit = "%";
    MutableConfiguration::ValueSettings gate;
    gate.greyTarget = 0;
    MutableConfiguration::Control amount{MutableConfiguration::kKnob, 1, "Amount", &percent};
    MutableConfiguration::Control enable{MutableConfiguration::kToggle, 1, "Enable", &gate};
    MutableConfiguration::Table table{{"Gate", {&amount, &enable}}};
    MutableContainer macro(bench.list({kMacro1, kMacro2, kMacro3}), "Macro");
    macro.setConfigurations(&table);
    macro.setMutation("Gate");

    DoubleSliderContainer band(bench.dspParameter(kLowCut), bench.dspParameter(kHighCut), "Band", {});
    StepSequencerContainer steps(bench.dspParameter(kGate0), bench.furtherGates(), "Gates");
    ADSRContainer adsr(bench.dspParameter(kAttack), bench.list({kDecay, kSustain, kRelease}), "Envelope");
    std::vector<UIContainer*> controls{&macro, &band, &steps, &adsr};
    for (auto* c : controls)
    {
        c->setBounds(0, 0, 160, 100);
        c->attach(bench.tree());
    }

    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            bench.setValue(kMacro1, (float)(i % 100) / 100.0f);
            bench.setValue(kMacro2, (float)(i % 2));
            bench.setValue(kLowCut, 20.0f + (float)(i % 50));
            bench.setValue(kHighCut, 5000.0f + (float)(i % 50));
            bench.setValue(kGate0 + i % 16, (float)(i % 3) / 2.0f);
            bench.setValue(kDecay, (float)(i % 5));
            bench.writeCell(kAttack, (float)(i % 10) / 10.0f);
        }
        bench.setValue(kMacro1, 0.25f);
        bench.setValue(kMacro2, 0.0f);
        bench.setValue(kLowCut, 632.5f);
        bench.setValue(kGate0 + 3, 1.0f);
        bench.setValue(kDecay, 2.5f);
        done = true;
    });
    while (!done)
    {
        for (auto* c : controls)
        {
            ControlBench::Bench::tick(*c);
            ControlBench::Bench::paint(*c);
        }
        steps.blinkStep(0);
        ControlBench::Bench::pump(1);
    }
    host.join();
    ControlBench::Bench::pump(20); // the attachments' updates posted from the worker
    for (auto* c : controls)
        ControlBench::Bench::tick(*c);

    EXPECT_EQ(macro.knob1->lookAndFeel.valueText, "25.0%");
    EXPECT_TRUE(macro.knob1->isGrey);
    EXPECT_NEAR(band.view->lowLocation.load(), 0.5f, 1.0e-3f);
    EXPECT_FLOAT_EQ(steps.steps[3]->hostParameter->getValue(), 1.0f);
    EXPECT_NEAR(adsr.shape->decay, 0.5f, 1.0e-3f);
}
} // namespace
