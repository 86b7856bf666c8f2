/*
 * Turns a phase in cycles into one of seven waveforms, in place. Unless the caller supplies the
 * phase, the oscillator's own phasor writes it from the frequency. The per-type phase offset is
 * then added and wrapped, and an optional time shaper warps the result. The waveform is then
 * formed directly or, for band-limited triangle, saw and square, by table reads through scratch
 * buffers sized in the constructor. Noise ignores the phase and overwrites the buffer.
 */
#include "Common/ProcessBlock/Oscillators/Oscillator.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/Oscillators/BandLimitedTables.h"
#include "Common/ProcessBlock/Oscillators/CycleTrig.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

// Only the shaper object of the chosen time-shape mode is built, so the mode stays fixed after
// construction.
Oscillator::Oscillator(Type t, TimeShapeMode mode, bool limited) : type(t), timeShapeMode(mode), bandLimited(limited)
{
    if (mode == kPhaseCurver)
        phaseCurver = std::make_unique<PhaseCurver>();
    if (mode == kSigmoidShaper)
    {
        shaper = std::make_unique<Waveshaper>(false);
        shaper->setCurve(Waveshaper::kSigmoid);
        shaper->setPositiveSign(true);
    }
    for (auto& s : scratch)
        s.assign(kMaxFrames, 0.0f);
    if (bandLimited)
    {
        // Build the shared tables now rather than on the audio thread.
        tritable();
        sawtable();
    }
}

void Oscillator::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    phasor.init(channels, rate);
    if (phaseCurver)
        phaseCurver->init(channels, rate);
    if (shaper)
        shaper->init(channels, rate);
    noise.init(channels, rate);
}

void Oscillator::clear()
{
    phasor.clear();
    if (phaseCurver)
        phaseCurver->clear();
    if (shaper)
        shaper->clear();
    noise.clear();
}

void Oscillator::process(float* buffer, unsigned long frames, unsigned long channel, OscillatorParameters p)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;

    if (!p.phaseGiven)
    {
        PhasorParameters phase;
        phase.channelPhaseOffsets = p.channelPhaseOffsets;
        phase.frequency = p.frequency;
        phasor.process(buffer, frames, channel, phase);
    }
    // One noise generator per oscillator: successive calls, for any channel, continue the same
    // sequence.
    if (type == kNoise)
    {
        noise.process(buffer, frames);
        return;
    }

    const int index = static_cast<int>(type);
    const float offset = index >= 0 && index < 7 ? phaseOffsets[static_cast<size_t>(index)] : 0.0f;
    // Only positive offsets are applied; for a plain cosine the add is folded into the cosine
    // pass.
    if (offset > 0.0f && type == kCosine && timeShapeMode == kNoTimeShape)
    {
        // Offset and waveform in one pass.
        CycleTrig::cosCycles(buffer, offset, buffer, frames);
        return;
    }
    if (offset > 0.0f)
    {
        SP::add_s(buffer, offset, buffer, frames);
        // Cosine and sine need no wrap unless a time shape follows.
        const bool periodic = (type == kCosine || type == kSine) && timeShapeMode == kNoTimeShape;
        // Other waveforms read the phase as a fraction of a cycle: a triangle at 0.9 plus 0.25
        // wraps to 0.15.
        if (!periodic)
            SP::frac(buffer, frames);
    }

    if (timeShapeMode == kSigmoidShaper && shaper)
    {
        WaveshaperParameters shape;
        shape.drive = p.timeShape;
        shaper->process(buffer, frames, channel, shape);
    }
    else if (timeShapeMode == kPhaseCurver && phaseCurver)
    {
        phaseCurver->process(buffer, frames, PhaseCurverParameters{p.timeShape});
    }

    if (bandLimited && (type == kTriangle || type == kRisingSaw || type == kSquare))
    {
        renderBandLimited(buffer, frames, p.frequency);
        return;
    }

    switch (type)
    {
    case kCosine:
        CycleTrig::cosCycles(buffer, buffer, frames);
        break;
    case kSine:
        CycleTrig::sinCycles(buffer, buffer, frames);
        break;
    case kTriangle:
        // 1 at phase 0, 0 at 0.25, −1 at 0.5, and back to 1 at the cycle end.
        for (unsigned long i = 0; i < frames; ++i)
            buffer[i] = 1.0f - 4.0f * std::min(buffer[i], 1.0f - buffer[i]);
        break;
    case kRisingSaw:
        SP::mul_s_add_s(buffer, 2.0f, -1.0f, buffer, frames);
        break;
    case kSquare:
        for (unsigned long i = 0; i < frames; ++i)
            buffer[i] = buffer[i] >= 0.5f ? 1.0f : -1.0f;
        break;
    case kFallingSaw:
        SP::mul_s_add_s(buffer, -2.0f, 1.0f, buffer, frames);
        break;
    default:
        break;
    }
}

void Oscillator::renderBandLimited(float* buffer, unsigned long frames, const ParameterSlot& frequency)
{
    constexpr float kCycle = static_cast<float>(kWaveTableCycle);
    constexpr float kTopLevel = static_cast<float>(kWaveTableLevels - 1);
    float* level = scratch[0].data();
    float* position = scratch[1].data();
    float* shifted = scratch[2].data();

    // Harmonics up to 22050 Hz: level = trunc(22050 / f), within the table.
    for (unsigned long i = 0; i < frames; ++i)
    {
        const float f = frequency.useBuffer && frequency.buffer ? frequency.buffer[i] : frequency.value;
        // The level index is the harmonic count that stays below 22050 Hz: 441 Hz gives 50. A
        // frequency of 0 gives infinity and the top level; a negative frequency or NaN gives level
        // 0.
        float l = std::trunc(22050.0f / f);
        l = l > 0.0f ? l : 0.0f; // also NaN
        level[i] = std::min(l, kTopLevel) * kCycle + 1.0f;
    }

    const float* table = type == kTriangle ? tritable() : sawtable();
    // Position is the phase in table samples plus the level's start.
    SP::mul_s_add(buffer, kCycle, level, position, frames);
    if (type != kSquare)
    {
        SP::tableRead(position, table, kWaveTableLength, buffer, frames);
        return;
    }
    // A square is the difference of two saws half a cycle apart.
    SP::add_s(buffer, 0.5f, shifted, frames);
    SP::frac(shifted, frames);
    SP::mul_s_add(shifted, kCycle, level, shifted, frames);
    SP::tableRead(shifted, table, kWaveTableLength, shifted, frames);
    SP::tableRead(position, table, kWaveTableLength, buffer, frames);
    SP::sub(shifted, buffer, buffer, frames);
}
} // namespace ZeloraDSP
