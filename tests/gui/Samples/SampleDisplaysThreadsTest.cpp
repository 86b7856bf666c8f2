// Host automation of the sample editor's parameters written from another
// thread while the message thread ticks and paints it: nothing races (the
// TSan run checks), and it ends showing the last values.

#include <gtest/gtest.h>

#include "UI/Controls/Samples/SampleViewContainer.h"
#include "gui/Samples/SampleRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace SampleRig;
using ControlRig::whileTicking;

TEST(SampleDisplaysThreads, AutomationFromAnotherThreadWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    auto sampler = makeRig();
    SampleViewContainer editor(sampler.uiParameter(kSampleView), boundParameters(sampler), "Sample");
    editor.setBounds(0, 0, 120, 60);
    editor.attach(sampler.tree());

    whileTicking({&editor}, [&sampler] {
        for (int i = 0; i < 1000; ++i)
        {
            sampler.setValue(kStart, (float)(i % 50));
            sampler.setValue(kEnd, (float)(50 + i % 50));
            sampler.setValue(kMode, (float)(i % 3));
            sampler.setValue(kLoop, (float)(i % 2));
            sampler.setValue(kAmplitude, (float)(-(i % 24)));
        }
        sampler.setValue(kStart, 20.0f);
        sampler.setValue(kMode, 0.0f);
        sampler.setValue(kLoop, 1.0f);
    });
    ControlRig::Rig::tick(editor);

    const auto& controls = *editor.sampleView->window->controlView;
    EXPECT_FLOAT_EQ(controls.cursors[0]->value, 0.2f);
    EXPECT_TRUE(controls.isLooping);
}
} // namespace
