/*
 * Keeps sixteen channels of ramped expression values. The setters shape each incoming value
 * through the tension curve and pass it to that channel's ParameterRamper as a ramp request. The
 * getters are called once per block: they apply the pending request and step the ramper through
 * the block to return its buffer. All five setter and getter pairs share one pair of helpers,
 * which pick the ramper through a pointer to a member of MPEChannelBuffers.
 */
#include "Instrument/MPEBuffers.h"

#include <cmath>

#include "Instrument/TensionCurve.h"

namespace ZeloraDSP
{
void MPEBuffers::set(Member member, const float* values, float curve)
{
    for (int c = 0; c < kChannels; ++c)
    {
        const float shaped = applyTensionCurve(values[c], &curve);
        ParameterRamper& ramper = channels[c].*member;
        // Only a value that differs from the ramper's current target is requested, so resending an
        // unchanged value leaves a running ramp alone.
        if (shaped != ramper.target.load(std::memory_order_relaxed))
            ramper.requestRamp(shaped);
    }
}

float* MPEBuffers::get(Member member, unsigned long channel, unsigned long frames, bool ramped)
{
    // A channel index of 16 or more reads channel 0 instead.
    ParameterRamper& ramper = channels[channel < kChannels ? channel : 0].*member;
    // The ramp length is 12.5 ms truncated to whole frames: 44100 Hz gives 551.25, so 551 frames,
    // and 48000 Hz gives 600. Unramped members get 0 frames and jump.
    const auto rampFrames = ramped ? static_cast<unsigned long>(std::trunc(sampleRate * 0.0125)) : 0UL;
    ramper.applyRequest(rampFrames, false);
    bool changed = false;
    return ramper.getAndStep(frames, changed);
}

void MPEBuffers::setNoteOffVelocities(const float* values, float curve)
{
    set(&MPEChannelBuffers::noteOffVelocity, values, curve);
}

void MPEBuffers::setPitchBendPositions(const float* values, float curve)
{
    set(&MPEChannelBuffers::pitchBend, values, curve);
}

void MPEBuffers::setPressures(const float* values, float curve)
{
    set(&MPEChannelBuffers::pressure, values, curve);
}

void MPEBuffers::setTimbres(const float* values, float curve)
{
    set(&MPEChannelBuffers::timbre, values, curve);
}

void MPEBuffers::setExtraModulations(const float* values, float curve)
{
    set(&MPEChannelBuffers::extraModulation, values, curve);
}

float* MPEBuffers::getNoteOffVelocity(unsigned long channel, unsigned long frames)
{
    return get(&MPEChannelBuffers::noteOffVelocity, channel, frames, true);
}

float* MPEBuffers::getPitchBendPosition(unsigned long channel, unsigned long frames)
{
    return get(&MPEChannelBuffers::pitchBend, channel, frames, true);
}

float* MPEBuffers::getPressure(unsigned long channel, unsigned long frames)
{
    return get(&MPEChannelBuffers::pressure, channel, frames, true);
}

float* MPEBuffers::getTimbre(unsigned long channel, unsigned long frames)
{
    return get(&MPEChannelBuffers::timbre, channel, frames, true);
}

float* MPEBuffers::getExtraModulation(unsigned long channel, unsigned long frames)
{
    return get(&MPEChannelBuffers::extraModulation, channel, frames, false);
}
} // namespace ZeloraDSP
