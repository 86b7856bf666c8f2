/*
 * Mixes dry and wet signals sample by sample. Both gains are computed from a mix percentage, once
 * per call for a fixed mix or at every sample when the mix comes from a buffer.
 */
#include "Common/ProcessBlock/Mix/DryWet.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
void DryWet::gainsFor(float mixPercent, float& dryGain, float& wetGain) const
{
    // NaN mixes count as fully dry.
    const float m = mixPercent * 0.01f >= 0.0f ? std::min(mixPercent * 0.01f, 1.0f) : 0.0f;
    if (equalGain)
    {
        wetGain = std::min(2.0f * m, 1.0f);
        dryGain = std::min(2.0f - 2.0f * m, 1.0f);
    }
    else
    {
        wetGain = m;
        dryGain = 1.0f - m;
    }
    if (powerCurve)
    {
        // At 50 % in linear mode each gain becomes 0.5^1.5 ≈ 0.354.
        wetGain = std::pow(wetGain, 1.5f);
        dryGain = std::pow(dryGain, 1.5f);
    }
}

void DryWet::process(const float* dry, const float* wet, float* out, unsigned long frames, ParameterSlot mixPercent)
{
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    if (!mixPercent.useBuffer)
    {
        gainsFor(mixPercent.value, dryGain, wetGain);
        for (unsigned long i = 0; i < frames; ++i)
            out[i] = dry[i] * dryGain + wet[i] * wetGain;
        return;
    }
    for (unsigned long i = 0; i < frames; ++i)
    {
        gainsFor(mixPercent.buffer[i], dryGain, wetGain);
        out[i] = dry[i] * dryGain + wet[i] * wetGain;
    }
}
} // namespace ZeloraDSP
