#pragma once
#include "Common/Stages/CurveSequencer.h"
#include "Common/Stages/SequencerStage.h"

#include <memory>

namespace ZeloraDSP
{
// The motion sequencer's stage: renders the curve sequencer as a bipolar
// modulation signal and chooses what moves it on: time alone, the host's
// beat, or note starts.
class CurveSequencerStage : public SequencerStage<CurveSequencer>
{
public:
    enum MotionMode : int
    {
        kFree = 0,
        kBeat = 1,
        kNoteChange = 2,
        kNoteReset = 3,
        kArpReset = 4,
    };

    CurveSequencerStage();

    // Also sets a 1 ms crossfade.
    void init(double rate) override;

    // Out-of-range steps throw std::out_of_range.
    void setStepValue(unsigned long index, float value) override;
    void setStepCurve(unsigned long index, CurveSequencer::CurveMode curve);

    // Sets the mode and restarts the sequence. Called on the audio thread
    // (the kernel hands the parameter over before the block).
    void setMotionMode(MotionMode mode, bool loop);

    // Renders one block into `output` (at most 4096 frames). `stepsPerBeat`
    // (first sample used), `noteStartEdge`, `trigger`, `randomness` and
    // `reset` may be null.
    void process(float* output, unsigned long frames, unsigned long offset, float* stepsPerBeat, float* noteStartEdge,
                 float* trigger, float* randomness, float* reset);

    void noteReset();
    void arpReset();
    void reset();
    void setSmoothDuration(float milliseconds);

    float getPosition() const { return sequencer->getPosition(); }
    float getValue() const { return sequencer->getValue(); }
    MotionMode getMotionMode() const { return motionMode; }

private:
    void applyResets(unsigned long frames, const float* noteStartEdge, const float* reset);

    MotionMode motionMode = kFree;
    std::unique_ptr<float[]> depthBuffer;
    bool lastNoteStart = false;
};
} // namespace ZeloraDSP
