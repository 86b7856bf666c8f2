#include "Common/ProcessBlock/ProcessBlock.h"

#include <cfloat>

namespace ZeloraDSP
{
void ProcessBlock::getIncrementFor(const float* periodsMs, float* increments, unsigned long n) const
{
    const float rate = static_cast<float>(sampleRate);
    for (unsigned long i = 0; i < n; ++i)
    {
        float p = periodsMs[i];
        // NaN periods take the shortest period rather than poisoning the phase.
        p = !(p >= 0.01f) ? 0.01f : (p > FLT_MAX ? FLT_MAX : p);
        increments[i] = 1000.0f / (p * rate);
    }
}
} // namespace ZeloraDSP
