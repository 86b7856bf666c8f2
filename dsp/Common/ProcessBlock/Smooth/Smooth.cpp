/*
 * Runs a per-channel one-pole low-pass, y = y·(1−α) + x·α, where α comes from getIncrementFor on
 * the time in ms and is capped at 1. memory carries each channel's last output between calls. A
 * constant time computes α once; a per-frame time builds α and 1−α buffers and premultiplies the
 * input.
 */
#include "Common/ProcessBlock/Smooth/Smooth.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

Smooth::Smooth() : coefficient(kMaxFrames), complement(kMaxFrames), memory(static_cast<size_t>(channelCount), 0.0f)
{
}

void Smooth::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    memory.resize(static_cast<size_t>(std::max(channels, 0)), 0.0f);
}

void Smooth::clear()
{
    std::fill(memory.begin(), memory.end(), 0.0f);
}

void Smooth::process(float* buffer, unsigned long frames, unsigned long channel, SmoothParameters p)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0 || channel >= memory.size())
        return;

    float y = memory[channel];
    if (!p.time.useBuffer)
    {
        // Returns before writing memory, so the state is kept; a negative time instead clamps to α
        // = 1.
        if (p.time.value == 0.0f)
            return;
        float alpha = 0.0f;
        // Example: 10 ms at 44100 Hz gives α = 1000/441000 ≈ 0.00227.
        getIncrementFor(&p.time.value, &alpha, 1);
        alpha = std::min(alpha, 1.0f);
        const float keep = 1.0f - alpha;
        for (unsigned long i = 0; i < frames; ++i)
        {
            y = y * keep + buffer[i] * alpha;
            buffer[i] = y;
        }
    }
    else
    {
        if (isZeroSlot(p.time, frames))
            return;
        float* a = coefficient.data();
        float* k = complement.data();
        getIncrementFor(p.time.buffer, a, frames);
        SP::clipHigh(a, 1.0f, a, frames);
        SP::mul_s_add_s(a, -1.0f, 1.0f, k, frames);
        // Folds α into the input so the loop needs only y·k + x.
        SP::mul(buffer, a, buffer, frames);
        for (unsigned long i = 0; i < frames; ++i)
        {
            y = y * k[i] + buffer[i];
            buffer[i] = y;
        }
    }
    // A non-finite input must not stick in the memory.
    memory[channel] = std::isfinite(y) ? y : 0.0f;
}
} // namespace ZeloraDSP
