/*
 * Keeps one phase per channel, in cycles, and writes a block of phases from it. Phasor steps by
 * frequency over sample rate; BeatPhasor steps by tempo and bar length, or, beat-locked and
 * playing, computes the phase from the song position that processContext stored before each
 * process. accumulate forms the unwrapped ramp from the stored phase, restarting at trigger marks,
 * and keeps the fractional phase for the next call. postProcessPhase adds the fixed, buffer and
 * per-channel offsets, applies the time shape and wraps; accumulateAndWrap fuses both when only an
 * offset buffer follows.
 */
#include "Common/ProcessBlock/Oscillators/Phasor.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

namespace
{
// Tempo limits of the beat phasor: a host reporting no usable tempo holds
// the phase; an absurd one cannot overflow the increment.
constexpr double kHighestTempo = 100000.0;
} // namespace

// The phase vector is sized from the construction-time channel count; init resizes it.
template <typename P>
PhasorBase<P>::PhasorBase()
    // Built up front, so that enabling triggers never allocates on the audio thread.
    : triggerFinder(std::make_unique<TriggerFinder>(TriggerFinder::kMaximumSearch, true)),
      phase(static_cast<size_t>(this->channelCount), 0.0f),
      incrementScratch(ProcessBlock::kMaxFrames)
{
    phaseShaper.setCurve(Waveshaper::kSigmoid);
    phaseShaper.setPositiveSign(true);
}

template <typename P>
void PhasorBase<P>::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    phaseShaper.init(channels, rate);
    // A negative count gives no channels; resizing keeps existing phases and zeroes new channels.
    phase.resize(static_cast<size_t>(std::max(channels, 0)), 0.0f);
}

template <typename P>
void PhasorBase<P>::clear()
{
    phaseShaper.clear();
    std::fill(phase.begin(), phase.end(), 0.0f);
}

template <typename P>
void PhasorBase<P>::resync(unsigned long channel)
{
    if (hasChannel(channel))
        phase[channel] = 0.0f;
}

template <typename P>
void PhasorBase<P>::setTrigger(bool enabled)
{
    triggerEnabled = enabled;
}

template <typename P>
void PhasorBase<P>::postProcessPhase(float* buffer, unsigned long frames, unsigned long channel, P p)
{
    // The shape counts only when its buffer is present and not zero over the call.
    const bool shaped = p.shapeBuffer != nullptr
                        && !isZeroSlot(ParameterSlot::fromBuffer(p.shapeBuffer, p.shapeConstant), frames);
    const bool channelOffset = p.channelPhaseOffsets != nullptr && p.channelPhaseOffsets[channel] != nullptr;
    // The same condition as plainWrap in accumulateAndWrap.
    if (phaseOffset == 0.0f && p.offsetBuffer != nullptr && !channelOffset && !shaped)
    {
        // The common case: the offset and the wrap in one pass.
        SP::add_frac(buffer, p.offsetBuffer, buffer, frames);
        return;
    }
    if (phaseOffset != 0.0f)
        SP::add_s(buffer, phaseOffset, buffer, frames);
    if (p.offsetBuffer != nullptr)
        SP::add(buffer, p.offsetBuffer, buffer, frames);
    if (channelOffset)
        SP::add(buffer, p.channelPhaseOffsets[channel], buffer, frames);
    // A shape of 0 throughout leaves the phase as it is: skip its wrap and pass.
    if (shaped)
    {
        // Wrapped before shaping so the shaper sees the fractional phase; the last frac wraps the
        // sum or the shaper's output.
        SP::frac(buffer, frames);
        WaveshaperParameters shape;
        shape.drive = ParameterSlot::fromBuffer(p.shapeBuffer);
        phaseShaper.process(buffer, frames, channel, shape);
    }
    SP::frac(buffer, frames);
}

template <typename P>
float PhasorBase<P>::startPhase(unsigned long channel, const float* trigger, bool triggersApply) const
{
    // With restarts on, a call without a trigger buffer, or one whose first
    // sample is a mark, starts from 0.
    if (triggersApply && triggerEnabled && (trigger == nullptr || trigger[0] > 0.0f))
        return 0.0f;
    // Otherwise the call continues from where the last one ended.
    return phase[channel];
}

template <typename P>
void PhasorBase<P>::accumulate(float* buffer, unsigned long frames, unsigned long channel, const float* increments,
                               float constantIncrement, const float* trigger, bool triggersApply)
{
    const float start = startPhase(channel, trigger, triggersApply);
    const std::vector<uint64_t>* marks = nullptr;
    if (triggersApply && triggerEnabled && trigger != nullptr)
        marks = &triggerFinder->processTriggerIndices(trigger, frames);

    auto run = [&](unsigned long from, unsigned long to, float first) {
        // An empty segment, from a mark at frame 0 or two equal marks, writes nothing.
        if (from >= to)
            return;
        if (increments == nullptr)
        {
            SP::ramp(first, constantIncrement, buffer + from, to - from);
            return;
        }
        buffer[from] = first;
        // Each frame's increment moves the phase into the following frame.
        for (unsigned long i = from + 1; i < to; ++i)
            buffer[i] = buffer[i - 1] + increments[i - 1];
    };

    unsigned long from = 0;
    float first = start;
    // With 8 frames and one mark at 3, frames 0–2 ramp from the start phase and frames 3–7 from 0.
    if (marks != nullptr)
        for (const uint64_t mark : *marks)
        {
            run(from, static_cast<unsigned long>(mark), first);
            from = static_cast<unsigned long>(mark);
            first = 0.0f;
        }
    run(from, frames, first);

    // Only the fractional part is kept, sign included: a last phase of 2.7 with increment 0.05
    // stores 0.75.
    const float next = buffer[frames - 1] + (increments ? increments[frames - 1] : constantIncrement);
    // A non-finite frequency must not stop the phasor for good.
    phase[channel] = std::isfinite(next) ? next - std::trunc(next) : 0.0f;
}

template <typename P>
void PhasorBase<P>::accumulateAndWrap(float* buffer, unsigned long frames, unsigned long channel,
                                      float constantIncrement, P p, bool triggersApply)
{
    const bool channelOffset = p.channelPhaseOffsets != nullptr && p.channelPhaseOffsets[channel] != nullptr;
    const bool plainWrap = phaseOffset == 0.0f && p.offsetBuffer != nullptr && !channelOffset
                           && !(p.shapeBuffer != nullptr
                                && !isZeroSlot(ParameterSlot::fromBuffer(p.shapeBuffer, p.shapeConstant), frames));
    if (plainWrap)
    {
        const float start = startPhase(channel, p.triggerBuffer, triggersApply);
        // A trigger buffer without marks still takes the fused pass.
        const bool restarts = triggersApply && triggerEnabled && p.triggerBuffer != nullptr
                              && !triggerFinder->processTriggerIndices(p.triggerBuffer, frames).empty();
        if (!restarts)
        {
            SP::ramp_add_frac(start, constantIncrement, p.offsetBuffer, buffer, frames);
            // The last unwrapped phase, as the ramp forms it.
            const float last = start + static_cast<float>(static_cast<int>(frames - 1)) * constantIncrement;
            const float next = last + constantIncrement;
            phase[channel] = std::isfinite(next) ? next - std::trunc(next) : 0.0f;
            return;
        }
    }
    accumulate(buffer, frames, channel, nullptr, constantIncrement, p.triggerBuffer, triggersApply);
    postProcessPhase(buffer, frames, channel, p);
}

template <typename P>
bool PhasorBase<P>::readyToRender(float* buffer, unsigned long frames, unsigned long channel) const
{
    if (frames == 0)
        return false;
    if (!hasChannel(channel))
    {
        SP::clear(buffer, frames); // no phase for this channel: silence
        return false;
    }
    return true;
}

// Explicit instantiation provides the members that the header's extern declarations promise.
template class PhasorBase<PhasorParameters>;
template class PhasorBase<BeatPhasorParameters>;

void Phasor::process(float* buffer, unsigned long frames, unsigned long channel, PhasorParameters p)
{
    frames = std::min(frames, kMaxFrames);
    if (!readyToRender(buffer, frames, channel))
        return;

    const bool perFrame = p.frequency.useBuffer && p.frequency.buffer != nullptr;
    // A buffer holding one value over the call is treated as a scalar frequency.
    if (!perFrame || isConstantSlotBuffer(p.frequency, frames))
    {
        const float frequency = perFrame ? p.frequency.buffer[0] : p.frequency.value;
        // Cycles per sample: 2 Hz at 48000 Hz gives about 4.17e-5.
        const auto step = static_cast<float>(static_cast<double>(frequency) / sampleRate);
        // A frequency given as a constant runs on without restarts.
        accumulateAndWrap(buffer, frames, channel, step, p, perFrame);
        return;
    }
    float* increments = incrementScratch.data();
    // Per-frame increments; triggers apply on this path.
    SP::mul_s(p.frequency.buffer, static_cast<float>(1.0 / sampleRate), increments, frames);
    accumulate(buffer, frames, channel, increments, 0.0f, p.triggerBuffer, true);
    postProcessPhase(buffer, frames, channel, p);
}

void BeatPhasor::processContext(MusicalContextStruct context, TransportStateStruct transport, unsigned long offset)
{
    playing = transport.playing;
    double tempo = context.tempo;
    // No usable tempo gives zero beats per second, which holds the phase; 120 BPM gives 2.
    if (!(tempo > 0.0))
        tempo = 0.0; // also NaN
    tempo = std::min(tempo, kHighestTempo);
    beatsPerSecond = tempo / 60.0;
    double position = context.ppqPosition;
    if (!(position > 0.0) || !std::isfinite(position))
        position = 0.0;
    // The position is moved to the first frame of this call: an offset of 256 frames at 48000 Hz
    // and 2 beats per second adds about 0.0107 beats.
    beatPosition = static_cast<double>(offset) * (beatsPerSecond / sampleRate) + position;
}

void BeatPhasor::setRate(float bars)
{
    // A cycle needs a positive length; anything else keeps the current rate.
    if (bars > 0.0f && std::isfinite(bars))
        rate = bars;
}

void BeatPhasor::process(float* buffer, unsigned long frames, unsigned long channel, BeatPhasorParameters p)
{
    frames = std::min(frames, kMaxFrames);
    if (!readyToRender(buffer, frames, channel))
        return;

    // Cycle length in beats, with four beats per bar: 0.25 bars is one beat.
    const double period = static_cast<double>(rate) * static_cast<double>(beatsPerBar);
    // This branch leaves the stored phase untouched and applies no triggers.
    if (p.beatLocked && playing)
    {
        // Song positions stay in double until the phase is formed: a float
        // beat position would move the phase in steps of many samples late
        // in a song.
        const double step = beatsPerSecond / sampleRate;
        const double start = beatPosition;
        for (unsigned long i = 0; i < frames; ++i)
        {
            // At beat 10 with a period of 4 beats the phase is 2.5 cycles, written as 0.5.
            const double cycles = (start + static_cast<double>(i) * step) / period;
            buffer[i] = static_cast<float>(cycles - std::floor(cycles));
        }
    }
    else
    {
        // 2 beats per second over a 4-beat period at 48000 Hz gives about 1.04e-5 cycles per
        // sample.
        const auto increment = static_cast<float>(beatsPerSecond / period / sampleRate);
        accumulateAndWrap(buffer, frames, channel, increment, p, true);
        // accumulateAndWrap has already post-processed the phase.
        return;
    }
    postProcessPhase(buffer, frames, channel, p);
}
} // namespace ZeloraDSP
