/*
 * Wraps a CurveSequencer as a bipolar modulation stage and turns the motion mode into the
 * sequencer's synced, freeRun, loop and advanceOnTrigger flags. Each block clamps its frame count,
 * zeroes the output when disabled, lets preProcess set the rate and render the clock's triggers,
 * then feeds the sequencer either those clock triggers (sync mode 1) or the caller's trigger,
 * after applying that block's resets. Depth is always a buffer of ones.
 */
#include "Common/Stages/CurveSequencerStage.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
CurveSequencerStage::CurveSequencerStage() : depthBuffer(std::make_unique<float[]>(kTriggerBufferSize))
{
    // process clamps frames to kTriggerBufferSize, so this buffer is never read past its end.
    std::fill(depthBuffer.get(), depthBuffer.get() + kTriggerBufferSize, 1.0f);
    sequencer->bipolar = true;
}

void CurveSequencerStage::init(double rate)
{
    SequencerStage<CurveSequencer>::init(rate);
    setSmoothDuration(1.0f);
}

void CurveSequencerStage::setStepValue(unsigned long index, float value)
{
    sequencer->setStepValue(index, value);
}

void CurveSequencerStage::setStepCurve(unsigned long index, CurveSequencer::CurveMode curve)
{
    sequencer->setStepCurve(index, curve);
}

void CurveSequencerStage::setMotionMode(MotionMode mode, bool loop)
{
    // An out-of-range mode falls back to kFree.
    if (mode < kFree || mode > kArpReset)
        mode = kFree;
    motionMode = mode;
    syncMode = mode == kBeat ? 1 : 0;
    sequencer->synced = mode == kBeat;
    sequencer->freeRun = mode == kFree;
    // Only kNoteReset honours the loop flag, and only it stops triggers from advancing: after a
    // reset, awaitingFirstStep still lets one trigger take a step.
    sequencer->loop = mode == kNoteReset ? loop : true;
    sequencer->advanceOnTrigger = mode != kNoteReset;
    sequencer->reset();
}

void CurveSequencerStage::noteReset()
{
    if (motionMode == kNoteReset)
        sequencer->reset();
}

void CurveSequencerStage::arpReset()
{
    if (motionMode == kArpReset)
        sequencer->reset();
}

void CurveSequencerStage::reset()
{
    sequencer->reset();
}

void CurveSequencerStage::setSmoothDuration(float milliseconds)
{
    // Truncates toward zero: 0.5 ms at 44100 Hz is 22.05 samples, so 22. Negative and NaN results
    // give 0.
    const double samples = std::trunc(static_cast<double>(milliseconds) * 0.001 * sampleRate);
    sequencer->smoothingLength = samples > 0.0 ? static_cast<int64_t>(std::min(samples, 1.0e15)) : 0;
}

void CurveSequencerStage::applyResets(unsigned long frames, const float* noteStartEdge, const float* reset)
{
    if (motionMode == kNoteReset)
    {
        if (noteStartEdge == nullptr)
            return;
        for (unsigned long i = 0; i < frames; ++i)
        {
            const float v = noteStartEdge[i];
            // A reset fires only when the value is exactly 1 after a zero sample; lastNoteStart
            // carries the edge state across blocks.
            if (v == 1.0f && !lastNoteStart)
                sequencer->reset();
            lastNoteStart = v != 0.0f;
        }
        return;
    }
    if (reset == nullptr)
        return;
    for (unsigned long i = 0; i < frames; ++i)
        if (reset[i] > 0.0f)
            sequencer->reset();
}

void CurveSequencerStage::process(float* output, unsigned long frames, unsigned long offset, float* stepsPerBeat,
                                  float* noteStartEdge, float* trigger, float* randomness, float* reset)
{
    frames = std::min<unsigned long>(frames, kTriggerBufferSize);
    if (!enabled)
    {
        std::fill(output, output + frames, 0.0f);
        return;
    }
    preProcess(output, frames, offset, stepsPerBeat);

    float* source = triggerBuffer.get();
    // preProcess has already set the sequencer's synced flag from syncMode.
    if (syncMode != 1)
    {
        source = trigger;
        // Resets apply to the whole block before any sample is rendered.
        applyResets(frames, noteStartEdge, reset);
    }
    sequencer->process(source, depthBuffer.get(), randomness, output, frames, offset);
}
} // namespace ZeloraDSP
