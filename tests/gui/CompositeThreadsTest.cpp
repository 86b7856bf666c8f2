// A worker thread that writes the composite controls' parameters the way
// host automation does, while the message thread ticks and paints them:
// nothing races (the TSan run checks), and each control ends showing the
// last values.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "support/CompositeRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CompositeRig;

TEST(CompositeThreads, AutomationFromAnotherThreadWhileTheTimerTicks)
{
    // Keeps the window height at 360 for the whole test, so every control lays out and paints at a
    // single known size.
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;

    MutableConfiguration::ValueSettings percent;
    percent.max = 100.0f;
    percent.unit = "%";
    MutableConfiguration::ValueSettings gate;
    // The final writes leave kMacro2 at 0, which matches this greyTarget of 0, so the Amount knob
    // is expected to end greyed.
    gate.greyTarget = 0;
    MutableConfiguration::Control amount{MutableConfiguration::kKnob, 1, "Amount", &percent};
    MutableConfiguration::Control enable{MutableConfiguration::kToggle, 1, "Enable", &gate};
    MutableConfiguration::Table table{{"Gate", {&amount, &enable}}};
    MutableContainer macro(rig.list({kMacro1, kMacro2, kMacro3}), "Macro");
    macro.setConfigurations(&table);
    // Selects the "Gate" row of the table, so the macro builds its Amount knob and Enable toggle
    // from the listed macro parameters.
    macro.setMutation("Gate");

    DoubleSliderContainer band(rig.dspParameter(kLowCut), rig.dspParameter(kHighCut), "Band", {});
    StepSequencerContainer steps(rig.dspParameter(kGate0), rig.furtherGates(), "Gates");
    ADSRContainer adsr(rig.dspParameter(kAttack), rig.list({kDecay, kSustain, kRelease}), "Envelope");
    std::vector<UIContainer*> controls{&macro, &band, &steps, &adsr};
    for (auto* c : controls)
    {
        c->setBounds(0, 0, 160, 100);
        // Attaching before the worker starts means every listener is registered before any
        // automated write can reach it.
        c->attach(rig.tree());
    }

    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            // Each round writes a different value, so the controls keep receiving changes while
            // the message thread reads them.
            rig.setValue(kMacro1, (float)(i % 100) / 100.0f);
            rig.setValue(kMacro2, (float)(i % 2));
            rig.setValue(kLowCut, 20.0f + (float)(i % 50));
            rig.setValue(kHighCut, 5000.0f + (float)(i % 50));
            // This cycles through all 16 gate parameters; with i = 1999 it writes gate 15 at (1999
            // % 3) / 2 = 0.5.
            rig.setValue(kGate0 + i % 16, (float)(i % 3) / 2.0f);
            rig.setValue(kDecay, (float)(i % 5));
            // This writes kAttack's feedback cell rather than the host parameter, so it exercises
            // the envelope's read of the cell.
            rig.writeCell(kAttack, (float)(i % 10) / 10.0f);
        }
        // Fixed values after the loop set the expected end state, whichever round was last;
        // kHighCut keeps the loop's last value of 5049.
        rig.setValue(kMacro1, 0.25f);
        rig.setValue(kMacro2, 0.0f);
        rig.setValue(kLowCut, 632.5f);
        rig.setValue(kGate0 + 3, 1.0f);
        rig.setValue(kDecay, 2.5f);
        done = true;
    });
    while (!done)
    {
        for (auto* c : controls)
        {
            // Ticks and paints run while the worker is still writing; this overlap is what the
            // sanitizer build watches.
            ControlRig::Rig::tick(*c);
            ControlRig::Rig::paint(*c);
        }
        steps.blinkStep(0);
        ControlRig::Rig::pump(1);
    }
    host.join();
    // Joining first ensures every write has been posted before the queue is drained.
    ControlRig::Rig::pump(20); // the attachments' updates posted from the worker
    for (auto* c : controls)
        ControlRig::Rig::tick(*c);

    EXPECT_EQ(macro.knob1->lookAndFeel.valueText, "25.0%");
    EXPECT_TRUE(macro.knob1->isGrey);
    EXPECT_NEAR(band.view->lowLocation.load(), 0.5f, 1.0e-3f);
    // Gate 3's host parameter is read, because the loop last touched gates 0 to 15 in turn and
    // only gate 3 was then set to 1.
    EXPECT_FLOAT_EQ(steps.steps[3]->hostParameter->getValue(), 1.0f);
    EXPECT_NEAR(adsr.shape->decay, 0.5f, 1.0e-3f);
}
} // namespace
