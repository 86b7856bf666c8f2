#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"

namespace ZeloraDSP
{
// Mixes a dry and a wet signal by a mix in percent (0 dry only, 100 wet only).
class DryWet : public ProcessBlock
{
public:
    // out = dry * dryGain + wet * wetGain; out may be dry or wet.
    void process(const float* dry, const float* wet, float* out, unsigned long frames, ParameterSlot mixPercent);

    // Equal gain: both signals at full gain at 50 %, each fading out over the
    // other half (wet = min(2m, 1), dry = min(2 - 2m, 1)); otherwise linear.
    bool equalGain = false;
    // Raises both gains to the power 1.5.
    bool powerCurve = false;

private:
    void gainsFor(float mixPercent, float& dryGain, float& wetGain) const;
};
} // namespace ZeloraDSP
