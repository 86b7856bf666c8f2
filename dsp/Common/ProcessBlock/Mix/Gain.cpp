/*
 * Scales a buffer in place by a dB level, computed as e^(g · ln10/20). A fixed or constant level
 * needs one exponential per call; a varying level builds a per-sample factor in a scratch vector
 * sized kMaxFrames at construction.
 */
#include "Common/ProcessBlock/Mix/Gain.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

namespace
{
// ln(10) / 20: e^(g * this) is 10^(g / 20).
constexpr float kDbToExponent = 0.115129255f;
} // namespace

Gain::Gain() : factor(kMaxFrames)
{
}

void Gain::process(float* buffer, unsigned long frames, GainParameters p)
{
    // Limits the call to kMaxFrames, the length of the scratch factor vector.
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;
    if (!p.gain.useBuffer || isConstantBuffer(p.gain.buffer, frames))
    {
        // -6 dB gives a factor of about 0.501 and 0 dB gives exactly 1.
        SP::mul_s(buffer, std::exp(p.gain.at(0) * kDbToExponent), buffer, frames);
        return;
    }
    float* f = factor.data();
    SP::mul_s(p.gain.buffer, kDbToExponent, f, frames);
    SP::exp(f, f, frames);
    SP::mul(buffer, f, buffer, frames);
}

void Gain::process(float* buffer, unsigned long frames, float* gainDb)
{
    process(buffer, frames, GainParameters{ParameterSlot::fromBuffer(gainDb)});
}
} // namespace ZeloraDSP
