/*
 * Warps each phase through a two-segment line that maps the breakpoint a to 1 − a and 1 to 1. A
 * breakpoint that holds one value over the call becomes a single clamped scalar; a varying one is
 * clamped into a member copy and read per frame.
 */
#include "Common/ProcessBlock/Oscillators/PhaseCurver.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>

namespace ZeloraDSP
{
namespace
{
constexpr float kLowest = 0.01f;
constexpr float kHighest = 0.99f;

inline float curve(float p, float a)
{
    const float b = a / (1.0f - a);
    // With a = 0.25 the first segment has slope 3 and maps 0.25 to 0.75; the second has slope 1/3
    // and reaches 1 at phase 1.
    return p <= a ? p * (1.0f - a) / a : p * b + (1.0f - b);
}
} // namespace

PhaseCurver::PhaseCurver() : limited(kMaxFrames)
{
}

void PhaseCurver::process(float* buffer, unsigned long frames, PhaseCurverParameters p)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;
    const bool perFrame = p.breakpoint.useBuffer && p.breakpoint.buffer != nullptr;
    if (!perFrame || isConstantBuffer(p.breakpoint.buffer, frames))
    {
        const float a = std::clamp(perFrame ? p.breakpoint.buffer[0] : p.breakpoint.value, kLowest, kHighest);
        for (unsigned long i = 0; i < frames; ++i)
            buffer[i] = curve(buffer[i], a);
        return;
    }
    // The limits go into our own copy: the caller's parameter buffer stays as it was.
    float* a = limited.data();
    SignalProcessing::clip(p.breakpoint.buffer, kLowest, kHighest, a, frames);
    for (unsigned long i = 0; i < frames; ++i)
        buffer[i] = curve(buffer[i], a[i]);
}
} // namespace ZeloraDSP
