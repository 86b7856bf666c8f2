// Curves, pads and the sequencer under a worker thread that writes their
// parameters and cells as host automation, MIDI controllers and the audio
// thread do, while the message thread ticks and paints: listeners only
// store (the TSan run checks), and the next tick shows the last values.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CurvesBench.h"
#include "Processors/PlainValueWrite.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace CurvesBench;

// Runs `work` on a worker while ticking and painting `control` until it ends.
void whileTicking(UIContainer& control, const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
    {
        ControlBench::Bench::tick(control);
        ControlBench::Bench::paint(control);
        ControlBench::Bench::pump(1);
    }
    worker.join();
}

class PadThreads : public ::testing::Test
{
protected:
    PadThreads()
    {
        bench.setValue(kHold, 1.0f);
        pad.setBounds(0, 0, 200, 220);
        pad.attach(bench.tree());
        ControlBench::Bench::tick(pad);
        bench.clearUndo();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Bench bench;
    XYMidiContainer pad{bench.dspParameter(kXAxis), bench.dspParameter(kYAxis), bench.dspParameter(kHold), "XY-1"};
};

// Host automation of the hold parameter arrives on the audio thread: it
// writes no axis there; the next tick centres the pad on the message thread.
TEST_F(PadThreads, HoldTurnedOffFromAWorkerThreadCentresThePadOnTheNextTick)
{
    bench.setValue(kXAxis, 0.6f);
    bench.setValue(kYAxis, -0.2f);
    ControlBench::Bench::tick(pad);
    ControlBench::HostCalls calls(*bench.processor);
    std::thread automation([this] { bench.setValue(kHold, 0.0f); });
    automation.join();
    EXPECT_EQ(calls.count.load(), 1) << "the worker's own write only";
    EXPECT_FLOAT_EQ(bench.value(kXAxis), 0.6f);
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.8f);
    ControlBench::Bench::tick(pad);
    EXPECT_FLOAT_EQ(bench.value(kXAxis), 0.0f);
    EXPECT_FLOAT_EQ(bench.value(kYAxis), 0.0f);
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.5f);
    EXPECT_FLOAT_EQ(pad.view->yLocation.load(), 0.5f);
}

// What the processor does for MIDI controllers 113 and 114, from the audio
// thread, while the editor ticks.
TEST_F(PadThreads, AxesSetFromAWorkerThreadMoveTheThumbOnTheNextTick)
{
    whileTicking(pad, [this] {
        for (int i = 0; i < 2000; ++i)
        {
            writePlainValue(bench.host(kXAxis), (float)(i % 127) / 127.0f * 2.0f - 1.0f);
            writePlainValue(bench.host(kYAxis), (float)(i % 100) / 100.0f);
            bench.setValue(kHold, (float)((i / 100) % 2));
        }
        bench.setValue(kHold, 1.0f);
    });
    // A spring-back taken while hold was off may still land: let it, then
    // set the last values.
    ControlBench::Bench::tick(pad);
    std::thread last([this] {
        writePlainValue(bench.host(kXAxis), 0.5f);
        writePlainValue(bench.host(kYAxis), -0.5f);
    });
    last.join();
    EXPECT_TRUE(pad.view->needsRepaint.load());
    ControlBench::Bench::tick(pad);
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.75f);
    EXPECT_FLOAT_EQ(pad.view->yLocation.load(), 0.25f);
    EXPECT_FALSE(pad.view->needsRepaint.load()) << "the tick took the repaint";

    std::thread controller([this] { writePlainValue(bench.host(kXAxis), -1.0f); });
    controller.join();
    EXPECT_TRUE(pad.view->needsRepaint.load());
    ControlBench::Bench::tick(pad);
    EXPECT_FALSE(pad.view->needsRepaint.load());
    EXPECT_FLOAT_EQ(pad.view->xLocation.load(), 0.0f);
    EXPECT_FLOAT_EQ(bench.value(kXAxis), -1.0f) << "hold on: nothing springs back";
}

TEST(SequencerThreads, StepParametersAndPlayheadFromAWorkerWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Bench bench;
    CurveSequencerContainer sequencer(bench.dspParameter(kStepValue0), bench.stepList(true), "Motion");
    sequencer.setBounds(0, 0, 320, 200);
    sequencer.attach(bench.tree());
    sequencer.playheadCell = bench.kernel().feedbackCells.at(kSequencerFeedback);
    whileTicking(sequencer, [&bench] {
        for (int i = 0; i < 1000; ++i)
        {
            bench.setValue(kStepValue0 + i % 16, (float)(i % 10) / 10.0f);
            bench.setValue(kStepCurve0 + i % 16, (float)(i % 5));
            bench.writeCell(kSequencerFeedback, (float)(i % 160) / 10.0f, 0);
            bench.writeCell(kSequencerFeedback, (float)(i % 7) / 7.0f, 1);
        }
        bench.setValue(kStepValue0 + 1, 0.25f);
        bench.setValue(kStepCurve0 + 1, 3.0f);
        bench.setValue(kStepCurve0 + 0, 1.0f);
        bench.writeCell(kSequencerFeedback, 1.5f, 0);
        bench.writeCell(kSequencerFeedback, 0.4f, 1);
    });
    ControlBench::Bench::tick(sequencer);
    auto& step1 = *sequencer.grid->steps[1];
    EXPECT_FLOAT_EQ(step1.value.load(), 0.25f);
    EXPECT_EQ(step1.curveMode.load(), 3);
    EXPECT_EQ(step1.footer->curveMode.load(), 3);
    EXPECT_FLOAT_EQ(sequencer.grid->steps[0]->nextValue, 1.0f) << "step 1 ramps down from 1";
    EXPECT_FLOAT_EQ(step1.playheadPosition, 0.5f);
    EXPECT_FLOAT_EQ(step1.playheadValue, 0.4f);
}

TEST(CurveThreads, CurvePolarityAndCellsFromAWorkerWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Bench bench;
    SimpleCurveContainer curve(bench.dspParameter(kCurve), "Shape", bench.uiParameter(kCurveDots),
                               bench.dspParameter(kPolarity));
    curve.setBounds(0, 0, 120, 110);
    curve.attach(bench.tree());
    curve.setFeedbackValuesCount(4);
    auto& host = bench.host(kCurve);
    whileTicking(curve, [&] {
        for (int i = 0; i < 2000; ++i)
        {
            bench.setValue(kCurve, (float)(i % 19) / 10.0f - 0.9f);
            bench.setValue(kPolarity, (float)(i % 2));
            bench.writeCell(kCurve, (float)(i % 10) / 10.0f);
            bench.writeCell(kCurveDots, (float)(i % 20) / 10.0f - 1.0f, i % 4);
        }
        bench.setValue(kCurve, 0.5f);
        bench.setValue(kPolarity, 1.0f);
        bench.writeCell(kCurve, host.convertTo0to1(-0.5f));
        bench.writeCell(kCurveDots, 0.25f, 2);
    });
    ControlBench::Bench::tick(curve);
    EXPECT_TRUE(curve.view->useNegativeCurve.load());
    EXPECT_FLOAT_EQ(curve.view->currentValue(), 0.5f);
    EXPECT_NEAR(curve.view->modulatedValue, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.view->feedbackValues[2], 0.25f);
    EXPECT_FALSE(curve.view->needsRepaint.load()) << "the tick repainted";
}
} // namespace
