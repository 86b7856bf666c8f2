/*
 * Produces a cosine by running a Phasor into the output buffer, adding an optional
 * phase-modulation buffer in cycles, and passing the phase through CycleTrig::cosCycles in place.
 */
#include "Common/ProcessBlock/Oscillators/CosOscillator.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/Oscillators/CycleTrig.h"

#include <algorithm>

namespace ZeloraDSP
{
void CosOscillator::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    // Forwards the channel count and sample rate so the phasor keeps a phase per channel at the
    // right rate.
    phasor.init(channels, rate);
}

void CosOscillator::clear()
{
    phasor.clear();
}

void CosOscillator::process(float* buffer, unsigned long frames, unsigned long channel, CosOscillatorParameters p)
{
    frames = std::min(frames, kMaxFrames);
    PhasorParameters phase;
    phase.frequency = p.frequency;
    phasor.process(buffer, frames, channel, phase);
    if (p.phaseModulation != nullptr)
        SignalProcessing::add(buffer, p.phaseModulation, buffer, frames);
    CycleTrig::cosCycles(buffer, buffer, frames);
}
} // namespace ZeloraDSP
