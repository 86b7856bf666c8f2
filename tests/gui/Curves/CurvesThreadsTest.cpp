// Curves and the sequencer under a worker thread that writes their
// parameters and cells as host automation, MIDI controllers and the audio
// thread do, while the message thread ticks and paints: listeners only
// store (the TSan run checks), and the next tick shows the last values.

#include <thread>

#include <gtest/gtest.h>

#include "Processors/PlainValueWrite.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "gui/Curves/CurvesRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CurvesRig;
using ControlRig::whileTicking;

// The worker writes a thousand rounds of changing values and then a known last set. After
// `whileTicking` returns, one more tick must show exactly that last set, whatever the message
// thread saw in between.
TEST(SequencerThreads, StepParametersAndPlayheadFromAWorkerWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    CurveSequencerContainer sequencer(rig.dspParameter(kStepValue0), rig.stepList(true), "Motion");
    sequencer.setBounds(0, 0, 320, 200);
    sequencer.attach(rig.tree());
    // The playhead cell is handed to the sequencer directly, so the worker's `writeCell` calls on
    // the feedback index reach the playhead.
    sequencer.playheadCell = rig.kernel().feedbackCells.at(kSequencerFeedback);
    whileTicking({&sequencer}, [&rig] {
        for (int i = 0; i < 1000; ++i)
        {
            // `i % 16` visits every step in turn, with values from 0 to 0.9 in tenths; the curve
            // modes cycle through 0..4.
            rig.setValue(kStepValue0 + i % 16, (float)(i % 10) / 10.0f);
            rig.setValue(kStepCurve0 + i % 16, (float)(i % 5));
            // Cell 0 is the playhead position, from 0 to 15.9 steps (`i % 160` in tenths); cell 1
            // is the playhead's value.
            rig.writeCell(kSequencerFeedback, (float)(i % 160) / 10.0f, 0);
            rig.writeCell(kSequencerFeedback, (float)(i % 7) / 7.0f, 1);
        }
        rig.setValue(kStepValue0 + 1, 0.25f);
        rig.setValue(kStepCurve0 + 1, 3.0f);
        rig.setValue(kStepCurve0 + 0, 1.0f);
        // Position 1.5 falls in step 1, halfway through it, so step 1's `playheadPosition` is
        // expected to be 0.5.
        rig.writeCell(kSequencerFeedback, 1.5f, 0);
        rig.writeCell(kSequencerFeedback, 0.4f, 1);
    });
    // This tick runs after the worker has stopped, so everything checked below comes from it.
    ControlRig::Rig::tick(sequencer);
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
    Rig rig;
    SimpleCurveContainer curve(rig.dspParameter(kCurve), "Shape", rig.uiParameter(kCurveDots),
                               rig.dspParameter(kPolarity));
    curve.setBounds(0, 0, 120, 110);
    curve.attach(rig.tree());
    curve.setFeedbackValuesCount(4);
    auto& host = rig.host(kCurve);
    whileTicking({&curve}, [&] {
        for (int i = 0; i < 2000; ++i)
        {
            // `(i % 19) / 10 - 0.9` spans -0.9..0.9, inside the parameter's ±0.95 range; the
            // polarity alternates between 0 and 1.
            rig.setValue(kCurve, (float)(i % 19) / 10.0f - 0.9f);
            rig.setValue(kPolarity, (float)(i % 2));
            rig.writeCell(kCurve, (float)(i % 10) / 10.0f);
            // Each dot value from -1 to 0.9 goes to one of the four dot slots (`i % 4`).
            rig.writeCell(kCurveDots, (float)(i % 20) / 10.0f - 1.0f, i % 4);
        }
        rig.setValue(kCurve, 0.5f);
        rig.setValue(kPolarity, 1.0f);
        // The cell holds a normalised value. Writing `convertTo0to1(-0.5)` is read back as a plain
        // modulated value of -0.5 after the tick.
        rig.writeCell(kCurve, host.convertTo0to1(-0.5f));
        rig.writeCell(kCurveDots, 0.25f, 2);
    });
    ControlRig::Rig::tick(curve);
    EXPECT_TRUE(curve.view->useNegativeCurve.load());
    EXPECT_FLOAT_EQ(curve.view->currentValue(), 0.5f);
    EXPECT_NEAR(curve.view->modulatedValue, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.view->feedbackValues[2], 0.25f);
    EXPECT_FALSE(curve.view->needsRepaint.load()) << "the tick repainted";
}
} // namespace
