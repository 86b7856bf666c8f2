// Host automation of the sample editor's parameters and the pitch
// display's cells written from another thread while the message thread
// ticks and paints both: nothing races (the TSan run checks), and each
// ends showing the last values.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "UI/Controls/Samples/SampleViewContainer.h"
#include "gui/Samples/SampleRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using ControlRig::Rig;

TEST(SampleAndPitchDisplaysThreads, AutomationAndCellsFromAnotherThreadWhileTheTimerTicks)
{
    // Lives until the test returns, so every tick and paint below lays out both containers in a
    // window 360 high.
    TestSupport::ScopedWindowHeight size(360.0f);
    auto sampler = SampleRig::makeRig();
    Rig rig;
    SampleViewContainer editor(sampler.uiParameter(SampleRig::kSampleView), SampleRig::boundParameters(sampler),
                               "Sample");
    FireflyViewContainer firefly(rig.uiParameter(ControlRig::kPitchDisplay), "Pitch");
    editor.setBounds(0, 0, 120, 60);
    firefly.setBounds(0, 0, 120, 60);
    editor.attach(sampler.tree());
    firefly.attach(rig.tree());

    constexpr int kRounds = 1000;
    // Set only after the writer's final values, so the message loop below cannot stop before every
    // write has been issued.
    std::atomic<bool> done{false};
    std::thread audio([&] {
        using namespace SampleRig;
        for (int i = 0; i < kRounds; ++i)
        {
            // Each round moves every value: start runs 0..49, end 50..99, mode cycles 0, 1, 2,
            // loop alternates and amplitude steps down to -23 dB.
            sampler.setValue(kStart, (float)(i % 50));
            sampler.setValue(kEnd, (float)(50 + i % 50));
            sampler.setValue(kMode, (float)(i % 3));
            sampler.setValue(kLoop, (float)(i % 2));
            sampler.setValue(kAmplitude, (float)(-(i % 24)));
            rig.writeCell(ControlRig::kPitchDisplay, (float)(i % 10) / 10.0f, 0);
            rig.writeCell(ControlRig::kPitchDisplay, 100.0f + (float)i, 2);
        }
        // The last round leaves start at 49 and the pitch cells at 0.9 and 1099, so these final
        // values differ from it and the checks below can tell they arrived.
        sampler.setValue(kStart, 20.0f);
        sampler.setValue(kMode, 0.0f);
        sampler.setValue(kLoop, 1.0f);
        rig.writeCell(ControlRig::kPitchDisplay, 0.5f, 0);
        rig.writeCell(ControlRig::kPitchDisplay, 450.0f, 2);
        done = true;
    });
    // Each pass ticks then paints both containers, so reads on this thread interleave with the
    // writer's.
    while (!done)
    {
        for (UIContainer* c : {(UIContainer*)&editor, (UIContainer*)&firefly})
        {
            Rig::tick(*c);
            Rig::paint(*c);
        }
    }
    audio.join();
    // A tick after the join picks up writes that landed after the loop's last pass.
    Rig::tick(editor);
    Rig::tick(firefly);

    const auto& controls = *editor.sampleView->window->controlView;
    EXPECT_FLOAT_EQ(controls.cursors[0]->value, 0.2f);
    EXPECT_TRUE(controls.isLooping);
    // 450 Hz is about 0.39 semitone above 440 Hz, the A4 the label names, followed by the
    // frequency itself.
    EXPECT_EQ(firefly.leftLabel->getText(), "A4\n+0.39\n450.0Hz");
    EXPECT_FLOAT_EQ(firefly.lastAmounts[0], 0.5f);
}
} // namespace
