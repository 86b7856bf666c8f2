/*
 * Renders a bipolar low-frequency control signal in place, one channel per call. A phasor first
 * writes the phase: the free phasor from the free rate, or the beat phasor from the tempo and, in
 * beat mode, the song position that processContext stored. The oscillator or the random oscillator
 * turns that phase into the waveform picked by setType. Optional smoothing and a fixed low-pass
 * round it, and the amount and offset buffers scale and shift it before the final limit to [-1,
 * 1].
 */
#include "Common/ProcessBlock/Oscillators/Lfo2.h"

#include "Common/Math/FloatVector.h"
#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

namespace
{
float firstValue(const ParameterSlot& slot)
{
    // The sync rate is taken once per call, so only the buffer's first sample counts.
    return slot.useBuffer && slot.buffer != nullptr ? slot.buffer[0] : slot.value;
}
} // namespace

Lfo2::Lfo2()
{
    // Phase offsets that start every waveform at 0 rising (the square at +1)
    // at the cycle start.
    oscillator.setPhaseOffsets({0.75f, 0.75f, 0.75f, 0.0f, 0.5f, 0.0f, 0.0f});
    // The low-pass only rounds a control signal: rounding-level differences
    // are fine, and the short recursion halves the LFO's cost.
    filter.setBlockedRecursion(true);
}

void Lfo2::setType(Type newType)
{
    type = newType;
    // Both random types set this flag, and process picks the generator by the flag alone; the
    // plain oscillator keeps its previous type meanwhile.
    randomSelected = newType >= kRandom ? 1 : 0;
    switch (newType)
    {
    case kSine:
        oscillator.setType(Oscillator::kCosine);
        break;
    case kTriangle:
        oscillator.setType(Oscillator::kTriangle);
        break;
    case kSaw:
        oscillator.setType(Oscillator::kRisingSaw);
        break;
    case kInvertedSaw:
        oscillator.setType(Oscillator::kFallingSaw);
        break;
    case kSquare:
        oscillator.setType(Oscillator::kSquare);
        break;
    case kRandom:
        randomOscillator.setType(RandomOscillator::kStepped);
        break;
    case kRandomHoldOff:
        randomOscillator.setType(RandomOscillator::kHoldOff);
        break;
    default:
        break;
    }
}

void Lfo2::setTrigger(bool enabled)
{
    freePhasor.setTrigger(enabled);
    beatPhasor.setTrigger(enabled);
}

void Lfo2::processContext(MusicalContextStruct context, TransportStateStruct transport, unsigned long offset)
{
    beatPhasor.processContext(context, transport, offset);
}

void Lfo2::processSyncRate(float rate)
{
    // Written so that NaN fails too; a rejected rate leaves the beat phasor's cycle length as it
    // was.
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return;
    // Straight lengths are whole multiples of 1/64 bar: 0.375 gives 24 and passes, while 1/3 gives
    // 21.33 and, without triplets, falls through to the table.
    const float sixtyFourths = 64.0f * rate;
    if (allowTriplets || sixtyFourths == std::trunc(sixtyFourths))
    {
        beatPhasor.setRate(rate);
        return;
    }
    // The table runs from longest to shortest, so the first entry below the rate is the next
    // shorter length: 1/3 passes the entries down to its own and lands on 0.25. A rate below every
    // entry sets nothing.
    for (const float straight : kRateTable)
        if (straight < rate)
        {
            beatPhasor.setRate(straight);
            return;
        }
}

void Lfo2::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    freePhasor.init(channels, rate);
    beatPhasor.init(channels, rate);
    oscillator.init(channels, rate);
    randomOscillator.init(channels, rate);
    smoother.init(channels, rate);
    filter.init(channels, rate);
}

void Lfo2::clear()
{
    freePhasor.clear();
    beatPhasor.clear();
    oscillator.clear();
    randomOscillator.clear();
    smoother.clear();
    filter.clear();
}

void Lfo2::process(float* buffer, unsigned long frames, unsigned long channel, Lfo2Parameters p)
{
    // Sub-blocks keep kMaxFrames of scratch, so samples past that limit are left untouched.
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;

    // Sync and beat modes both run on the tempo; only beat mode follows the song position while
    // the transport plays.
    if (syncMode == kSync || syncMode == kBeat)
    {
        processSyncRate(firstValue(p.syncRate));
        BeatPhasorParameters phase;
        phase.channelPhaseOffsets = p.channelPhaseOffsets;
        phase.offsetBuffer = p.timeOffset.buffer;
        phase.shapeBuffer = p.timeShape.buffer;
        phase.shapeConstant = p.timeShape.bufferConstant;
        phase.triggerBuffer = p.triggerBuffer;
        phase.beatLocked = syncMode == kBeat;
        beatPhasor.process(buffer, frames, channel, phase);
    }
    else
    {
        PhasorParameters phase;
        phase.channelPhaseOffsets = p.channelPhaseOffsets;
        phase.offsetBuffer = p.timeOffset.buffer;
        phase.shapeBuffer = p.timeShape.buffer;
        phase.shapeConstant = p.timeShape.bufferConstant;
        phase.triggerBuffer = p.triggerBuffer;
        phase.frequency = ParameterSlot::fromBuffer(p.freeRate.buffer, p.freeRate.bufferConstant);
        freePhasor.process(buffer, frames, channel, phase);
    }

    if (randomSelected)
        randomOscillator.process(buffer, frames, channel, {});
    else
    {
        OscillatorParameters waveform;
        // The buffer already holds the phase, so the oscillator skips its own phasor and shapes it
        // in place.
        waveform.phaseGiven = true;
        oscillator.process(buffer, frames, channel, waveform);
    }

    if (smoothingEnabled)
        smoother.process(buffer, frames, channel, {p.smooth});
    if (filterEnabled)
        filter.process(buffer, frames, channel,
                       {ParameterSlot::constant(kFilterFrequency), ParameterSlot::constant(-3.0f),
                        ParameterSlot::constant(0.0f)});

    // Amount is applied before offset, so the offset is not scaled: a peak of 1 with amount 0.5
    // and offset 0.7 gives 1.2, which the limit then cuts to 1.
    if (p.amount.buffer != nullptr)
        SP::mul(buffer, p.amount.buffer, buffer, frames);
    if (p.offset.buffer != nullptr)
        SP::add(buffer, p.offset.buffer, buffer, frames);
    limitToRange(buffer, frames);
}

void Lfo2::limitToRange(float* buffer, unsigned long frames)
{
    // NaN (from a non-finite rate) becomes 0 rather than leaving the range.
    // Four lanes at a time: the compiler leaves the float selects scalar.
    namespace FV = FloatVector;
    const float4 low = FV::splat(-1.0f);
    const float4 high = FV::splat(1.0f);
    unsigned long i = 0;
    for (; i + 4 <= frames; i += 4)
    {
        // Frames past the last full group of four go through the scalar loop below: 10 frames give
        // two vector steps and two scalar ones.
        const float4 v = FV::load(buffer + i);
        // The clamp as max and min; NaN lanes are then masked to +0.
        FV::store(buffer + i, (float4)((int4)FV::clipOrdered(v, low, high) & (v == v)));
    }
    for (; i < frames; ++i)
    {
        const float v = buffer[i];
        buffer[i] = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
}
} // namespace ZeloraDSP
