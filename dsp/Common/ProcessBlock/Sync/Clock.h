#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Instrument/MusicalContext.h"

#include <cstdint>

namespace ZeloraDSP
{
// Renders a trigger signal (1.0 on a step, 0 elsewhere) for one block.
//
// Synced mode follows the host's beat grid: a step lands on the sample whose
// span holds the step's musical position, computed from the block's beat
// position in double precision, so block size, sample rate and the song
// position never shift it. Free mode runs on its own period in milliseconds.
//
// The owner writes the settings below between calls, calls updateContext with
// the host block's context before every process call, and passes the offset
// of the sub-block inside the host block to process.
class Clock : public ProcessBlock
{
public:
    Clock() = default;
    ~Clock() override = default;

    // Settings keep running; nothing to clear.
    void clear() override {}

    // Zero-fills `frames` samples of `output`, then writes the steps of this
    // block. `offset` places the block inside the host block (synced mode);
    // `reset` (free mode only, may be null) restarts the step at every sample
    // above 0.
    void process(float* output, unsigned long frames, unsigned long offset, float* reset);

    // A transport start forgets the grid position so the first step of the
    // new run is found afresh; a stopped transport drops a pending step.
    void updateContext(MusicalContextStruct context, TransportStateStruct transport);

    // The chance test alone.
    bool getSignal() const;

    bool synced = true;
    double swing = 0.0;        // fraction of a step by which every second step is late
    double chance = 100.0;     // percent
    double stepsPerBeat = 4.0; // synced mode; 0 or less means no steps
    int64_t ticksPerBeat = 96; // unit of tickOffset; a run starting within a tick after a step plays it
    float stepPeriod = 250.0f; // milliseconds, free mode
    int64_t tickOffset = 0;    // shifts the synced grid by whole ticks (-1: one tick early)

    // Samples into the current free-mode step; setting it to 0 makes a
    // free-running clock fire on the next sample.
    int64_t freeCounter = 0;

    // Largest swing that still keeps a swung step inside its own step.
    static constexpr double kMaxSwing = 0.95;

private:
    void processSync(float* output, unsigned long frames, unsigned long offset);
    void processFree(float* output, unsigned long frames, const float* reset);
    double stepLengthInBeats() const;
    // Place of grid step `step` in beats; odd, non-negative step numbers
    // (step + numberShift) are swung.
    double gridBeat(int64_t step, double length, double shift, double swingFraction, int64_t numberShift) const;
    int64_t firstStepAtOrAfter(double beat, double length, double shift, double swingFraction,
                               int64_t numberShift) const;
    // The first step that a run starting at `beat` plays: the first at or
    // after it, or one whose straight place lies less than `tick` before it.
    int64_t firstStepArmedAt(double beat, double tick, double length, double shift, double swingFraction,
                             int64_t numberShift) const;

    double tempo = 120.0;
    double beatPosition = 0.0;
    bool playing = false;

    // Synced state: the next grid step to fire and where the last block ended.
    bool gridValid = false;
    int64_t nextStep = 0;
    double gridLength = 0.0;
    double expectedBeat = 0.0;
    bool hasFired = false;
    double lastFiredBeat = 0.0;

    // Free state: the step kind and the fraction of a sample by which the
    // current step started before its first sample (keeps long runs exact).
    bool shortStep = false;
    double freeFraction = 0.0;
};
} // namespace ZeloraDSP
