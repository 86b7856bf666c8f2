// The pitch display's cells written from another thread, as the audio thread
// does, while the message thread ticks and paints it: nothing races (the TSan
// run checks), and it ends showing the last values.

#include <gtest/gtest.h>

#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "support/ControlRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using ControlRig::Rig;
using ControlRig::whileTicking;

TEST(AnimatedDisplaysThreads, PitchCellsFromAnotherThreadWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    FireflyViewContainer firefly(rig.uiParameter(ControlRig::kPitchDisplay), "Pitch");
    firefly.setBounds(0, 0, 120, 60);
    firefly.attach(rig.tree());

    whileTicking({&firefly}, [&rig] {
        for (int i = 0; i < 1000; ++i)
        {
            rig.writeCell(ControlRig::kPitchDisplay, (float)(i % 10) / 10.0f, 0);
            rig.writeCell(ControlRig::kPitchDisplay, 100.0f + (float)i, 2);
        }
        rig.writeCell(ControlRig::kPitchDisplay, 0.5f, 0);
        rig.writeCell(ControlRig::kPitchDisplay, 450.0f, 2);
    });
    Rig::tick(firefly);

    EXPECT_EQ(firefly.leftLabel->getText(), "A4\n+0.39\n450.0Hz");
    EXPECT_FLOAT_EQ(firefly.lastAmounts[0], 0.5f);
}
} // namespace
