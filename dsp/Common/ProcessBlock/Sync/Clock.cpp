#include "Common/ProcessBlock/Sync/Clock.h"

#include "Common/Parameters/IndexRounding.h"
#include "Instrument/Arpeggiator/Arpeggiator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZeloraDSP
{
namespace
{
// Ticks per beat of the grid to which step lengths are snapped. Divisible by
// every step length the product asks for (1/128 beat, triplets, fifths and
// sevenths of bars), so rates read from single-precision tables (1/3 stored
// as 0.33333334) still give exactly that many steps per beat.
constexpr double kSnapTicksPerBeat = 322560.0;
constexpr double kSnapTolerance = 1.0e-5; // relative

// A synced block whose start lies within this many beats of where the last
// one ended continues the grid (host rounding, tempo ramps inside a block);
// farther away it is a jump (loop wrap, seek).
constexpr double kContinuityBeats = 1.0 / 16.0;

// Rounding noise below this many samples does not move a step to another
// sample: a step on a sample boundary always lands on the later sample, so
// neighbouring blocks agree on it.
constexpr double kWholeSampleTolerance = 1.0e-4;

// Lengths beyond this are never reached; keeps the arithmetic finite.
constexpr double kMaxFreeStepSamples = 1.0e15;

double clampSwing(double swing)
{
    if (!(swing > 0.0))
        return 0.0; // also NaN
    return std::min(swing, Clock::kMaxSwing);
}

bool chancePasses(double chance)
{
    const int draw = std::rand() % 1001;
    if (!(chance < 100.0))
        return true; // 100 and above, and NaN, always pass
    return static_cast<float>(draw) <= roundToIndex(static_cast<float>(chance * 10.0));
}

double snapToWhole(double x)
{
    const double whole = std::nearbyint(x);
    return std::fabs(x - whole) <= kWholeSampleTolerance ? whole : x;
}
} // namespace

void Clock::process(float* output, unsigned long frames, unsigned long offset, float* reset)
{
    std::fill(output, output + frames, 0.0f);
    if (synced)
        processSync(output, frames, offset);
    else
        processFree(output, frames, reset);
}

void Clock::updateContext(MusicalContextStruct context, TransportStateStruct transport)
{
    if (!playing && transport.playing)
        gridValid = false;
    playing = transport.playing;
    tempo = context.tempo;
    if (!playing)
        gridValid = false;
    beatPosition = context.ppqPosition;
}

bool Clock::getSignal() const
{
    return chancePasses(chance);
}

double Clock::stepLengthInBeats() const
{
    if (!(stepsPerBeat > 0.0) || !std::isfinite(stepsPerBeat))
        return 0.0;
    const double length = 1.0 / stepsPerBeat;
    const double ticks = length * kSnapTicksPerBeat;
    const double whole = std::nearbyint(ticks);
    if (whole >= 1.0 && std::fabs(ticks - whole) <= ticks * kSnapTolerance)
        return whole / kSnapTicksPerBeat;
    return length;
}

double Clock::gridBeat(int64_t step, double length, double shift, double swingFraction, int64_t numberShift) const
{
    double beat = shift + static_cast<double>(step) * length;
    // Steps are counted on the unshifted grid; those before the song's start
    // are not swung.
    const int64_t number = step + numberShift;
    if (number >= 0 && (number & 1) != 0)
        beat += swingFraction * length;
    return beat;
}

int64_t Clock::firstStepAtOrAfter(double beat, double length, double shift, double swingFraction,
                                  int64_t numberShift) const
{
    // One below the straight grid's step is always before `beat`, even swung.
    auto step = static_cast<int64_t>(std::floor((beat - shift) / length)) - 1;
    while (gridBeat(step, length, shift, swingFraction, numberShift) < beat)
        ++step;
    return step;
}

int64_t Clock::firstStepArmedAt(double beat, double tick, double length, double shift, double swingFraction,
                                int64_t numberShift) const
{
    // A step whose straight place lies less than one tick before `beat` is
    // armed there and plays at once (or at its swung place, when that is
    // still ahead).
    const double armedAfter = beat - tick;
    auto onTick = static_cast<int64_t>(std::floor((armedAfter - shift) / length)) + 1;
    while (shift + static_cast<double>(onTick - 1) * length > armedAfter)
        --onTick;
    while (!(shift + static_cast<double>(onTick) * length > armedAfter))
        ++onTick;
    return std::min(onTick, firstStepAtOrAfter(beat, length, shift, swingFraction, numberShift));
}

void Clock::processSync(float* output, unsigned long frames, unsigned long offset)
{
    const double beatsPerSample = tempo / 60.0 / sampleRate;
    if (!playing || !(beatsPerSample > 0.0) || !std::isfinite(beatsPerSample))
    {
        gridValid = false;
        return;
    }

    const double start = beatPosition + static_cast<double>(offset) * beatsPerSample;
    const double end = start + static_cast<double>(frames) * beatsPerSample;
    beatPosition = end;

    const double length = stepLengthInBeats();
    const double shift = ticksPerBeat > 0 ? static_cast<double>(tickOffset) / static_cast<double>(ticksPerBeat) : 0.0;
    // Steps shorter than a sample, and positions beyond what a 64-bit step
    // index holds, are not run.
    if (!(length >= beatsPerSample) || !std::isfinite(start) || !std::isfinite(shift)
        || std::fabs((start - shift) / length) > 1.0e15 || std::fabs(shift / length) > 1.0e15)
    {
        gridValid = false;
        return;
    }
    const double swingFraction = clampSwing(swing);
    // Swing parity follows the step's number on the unshifted grid: with a
    // tick offset of -1 the step armed one tick before beat 0.25 is still
    // step 0.
    const auto numberShift = static_cast<int64_t>(std::floor(shift / length));
    // Ticks are matched to the shifted grid by their signed remainder, which
    // a tick before the song's start only meets when the shift is a whole
    // number of steps: otherwise steps before beat 0 do not sound.
    const bool stepsBeforeZeroSound = static_cast<double>(numberShift) * length == shift;

    const bool continuous = gridValid && std::fabs(start - expectedBeat) <= kContinuityBeats;
    if (!continuous)
    {
        // A new run or a jump: the first step not yet passed. A step up to
        // one tick behind the new position counts as lying on it, so a host
        // that starts a hair after a step still plays that step at once.
        const double tick = ticksPerBeat > 0 ? 1.0 / static_cast<double>(ticksPerBeat) : 0.0;
        nextStep = firstStepArmedAt(start, std::max(tick, beatsPerSample), length, shift, swingFraction, numberShift);
        hasFired = false;
    }
    else if (length != gridLength)
    {
        // New rate: continue on the new grid without replaying the step
        // that has just sounded.
        nextStep = firstStepAtOrAfter(start, length, shift, swingFraction, numberShift);
        if (hasFired)
        {
            const double heard = lastFiredBeat + 0.5 * beatsPerSample;
            while (gridBeat(nextStep, length, shift, swingFraction, numberShift) <= heard)
                ++nextStep;
        }
    }
    gridValid = true;
    gridLength = length;
    expectedBeat = end;

    // Steps the last block left due (a host position a hair past the grid)
    // fire on sample 0; several steps in one sample give one pulse.
    int64_t lastSample = -1;
    for (;;)
    {
        const double beat = gridBeat(nextStep, length, shift, swingFraction, numberShift);
        const double position = (beat - start) / beatsPerSample + kWholeSampleTolerance;
        if (!(position < static_cast<double>(frames)))
            break;
        if (!stepsBeforeZeroSound && shift + static_cast<double>(nextStep) * length < 0.0)
        {
            ++nextStep;
            continue;
        }
        const int64_t sample = position > 0.0 ? static_cast<int64_t>(position) : 0;
        if (sample != lastSample)
        {
            output[sample] = chancePasses(chance) ? Arpeggiator::kNoteOnValue : 0.0f;
            lastSample = sample;
        }
        hasFired = true;
        lastFiredBeat = beat;
        ++nextStep;
    }
}

void Clock::processFree(float* output, unsigned long frames, const float* reset)
{
    gridValid = false;

    // The period divided in single precision, as the owners compute it.
    const double period = static_cast<double>(stepPeriod / 1000.0f) * sampleRate;
    if (std::isnan(period))
        return;
    const double swingFraction = clampSwing(swing);
    const double longSamples = std::clamp((1.0 + swingFraction) * period, 1.0, kMaxFreeStepSamples);
    const double shortSamples = std::clamp((1.0 - swingFraction) * period, 1.0, kMaxFreeStepSamples);

    for (unsigned long i = 0; i < frames; ++i)
    {
        bool fire = freeCounter == 0;
        if (reset != nullptr && reset[i] > 0.0f)
        {
            freeCounter = 0;
            freeFraction = 0.0;
            fire = true;
        }
        if (fire)
            output[i] = chancePasses(chance) ? Arpeggiator::kNoteOnValue : 0.0f;

        ++freeCounter;
        // The step ends where its exact length, carried on from the fraction
        // the step started with, reaches a whole sample: long runs keep time.
        const double exactEnd = snapToWhole(freeFraction + (shortStep ? shortSamples : longSamples));
        const double wholeEnd = std::floor(exactEnd);
        if (static_cast<double>(freeCounter) >= wholeEnd)
        {
            freeCounter = 0;
            freeFraction = exactEnd - wholeEnd;
            shortStep = !shortStep;
        }
    }
}
} // namespace ZeloraDSP
