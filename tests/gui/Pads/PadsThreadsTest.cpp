// The performance and time-stop pads under a worker thread that writes
// their parameters as host automation and MIDI controllers do, while the
// message thread ticks and paints: listeners only store (the TSan run
// checks), and the next tick shows the last values.

#include <thread>

#include <gtest/gtest.h>

#include "Processors/PlainValueWrite.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "support/PadsRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace PadsRig;
using ControlRig::whileTicking;

class PadThreads : public ::testing::Test
{
protected:
    PadThreads()
    {
        rig.setValue(kHold, 1.0f);
        pad.setBounds(0, 0, 200, 220);
        pad.attach(rig.tree());
        ControlRig::Rig::tick(pad);
        rig.clearUndo();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    XYMidiContainer pad{rig.dspParameter(kXAxis), rig.dspParameter(kYAxis), rig.dspParameter(kHold), "XY-1"};
};

// Host automation of the hold parameter arrives on the audio thread: it
// writes no axis there; the next tick centres the pad on the message thread.
TEST_F(PadThreads, HoldTurnedOffFromAWorkerThreadCentresThePadOnTheNextTick)
{
    rig.setValue(kXAxis, 0.6f);
    rig.setValue(kYAxis, -0.2f);
    ControlRig::Rig::tick(pad);
    ControlRig::HostCalls calls(*rig.processor);
    std::thread automation([this] { rig.setValue(kHold, 0.0f); });
    automation.join();
    EXPECT_EQ(calls.count.load(), 1) << "the worker's own write only";
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f);
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.8f);
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), 0.0f);
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.5f);
    EXPECT_FLOAT_EQ(pad.view->yLocation.load(), 0.5f);
}

// What the processor does for MIDI controllers 113 and 114, from the audio
// thread, while the editor ticks.
TEST_F(PadThreads, AxesSetFromAWorkerThreadMoveTheThumbOnTheNextTick)
{
    whileTicking({&pad}, [this] {
        for (int i = 0; i < 2000; ++i)
        {
            writePlainValue(rig.host(kXAxis), (float)(i % 127) / 127.0f * 2.0f - 1.0f);
            writePlainValue(rig.host(kYAxis), (float)(i % 100) / 100.0f);
            rig.setValue(kHold, (float)((i / 100) % 2));
        }
        rig.setValue(kHold, 1.0f);
    });
    // A spring-back taken while hold was off may still land: let it, then
    // set the last values.
    ControlRig::Rig::tick(pad);
    std::thread last([this] {
        writePlainValue(rig.host(kXAxis), 0.5f);
        writePlainValue(rig.host(kYAxis), -0.5f);
    });
    last.join();
    EXPECT_TRUE(pad.view->needsRepaint.load());
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.75f);
    EXPECT_FLOAT_EQ(pad.view->yLocation.load(), 0.25f);
    EXPECT_FALSE(pad.view->needsRepaint.load()) << "the tick took the repaint";

    std::thread controller([this] { writePlainValue(rig.host(kXAxis), -1.0f); });
    controller.join();
    EXPECT_TRUE(pad.view->needsRepaint.load());
    ControlRig::Rig::tick(pad);
    EXPECT_FALSE(pad.view->needsRepaint.load());
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), -1.0f) << "hold on: nothing springs back";
}

TEST(TimeStopThreads, PadFollowsAWorkerOnTheNextTick)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    TimeStopXYControlContainer pad(rig.dspParameter(kTimeShape), rig.dspParameter(kTimeLength),
                                   rig.dspParameter(kTimeTrigger), "Time Stop");
    pad.setBounds(0, 0, 200, 160);
    pad.attach(rig.tree());
    whileTicking({&pad}, [&rig] {
        for (int i = 0; i < 1500; ++i)
        {
            rig.setValue(kTimeShape, (float)(i % 10) / 10.0f);
            rig.setValue(kTimeTrigger, (float)(i % 2));
        }
        rig.setValue(kTimeShape, 0.25f);
        rig.setValue(kTimeTrigger, 1.0f);
    });
    std::thread last([&rig] { rig.setValue(kTimeShape, 0.75f); });
    last.join();
    EXPECT_TRUE(pad.view->needsRepaint.load());
    ControlRig::Rig::tick(pad);
    EXPECT_FALSE(pad.view->needsRepaint.load());
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.75f);
}
} // namespace
