// A worker thread that writes the wavetable's kernel cells the way the audio
// thread does, while the message thread ticks and paints the display:
// nothing races (the TSan run checks), and it ends showing the last
// position.

#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "support/DynamicsRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;
using ControlRig::whileTicking;

TEST(ShapersThreads, WavetableCellsFromAnotherThreadWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    std::vector<float> table(800, 0.5f);
    int count = 2;
    bool changed = true, stacked = true;
    WavetableViewContainer wavetable(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal), "Wavetable");
    wavetable.setBounds(0, 0, 120, 100);
    wavetable.attach(rig.tree());
    wavetable.setWavetableData(table.data(), &count, &changed, &stacked);

    whileTicking({&wavetable}, [&rig] {
        for (int i = 0; i < 2000; ++i)
        {
            rig.writeCell(kTablePosition, (float)(i % 10) / 10.0f);
            rig.writeCell(kTableHorizontal, (float)(i % 7) / 7.0f);
        }
        rig.writeCell(kTablePosition, 0.5f);
    });
    ControlRig::Rig::tick(wavetable);

    EXPECT_FLOAT_EQ(wavetable.window->lastPosition, 0.5f);
}
} // namespace
