#include "Common/Parameters/ParameterRamper.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/IndexRounding.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ZeloraDSP
{
ParameterRamper::ParameterRamper() : buffer(new float[4096]())
{
}

ParameterRamper::~ParameterRamper()
{
    delete[] buffer;
}

void ParameterRamper::startRamp(float x, unsigned long frames, bool roundToInt)
{
    if (std::isnan(x))
        return;
    target.store(x, std::memory_order_relaxed);
    if (roundToInt)
        x = roundToIndex(x);
    if (frames > 0)
    {
        // Keeps the present value, so a new ramp starts wherever the previous
        // one had got to.
        const float length = static_cast<float>(frames);
        step = (static_cast<float>(remaining) * step + current - x) / length;
        remaining = frames;
        current = x;
    }
    else
    {
        target.store(x, std::memory_order_relaxed);
        current = x;
        step = 0.0f;
        remaining = 0;
        bufferIsConstant = false;
    }
}

float* ParameterRamper::render(unsigned long frames, bool& changed)
{
    frames = std::min(frames, bufferSize);
    if (remaining > 0)
    {
        const float start = static_cast<float>(remaining) * step + current;
        SignalProcessing::ramp(start, -step, buffer, frames);
        // Every sample must lie between start and current, so a ramp that
        // ends inside the block holds `current` for the rest of it. The
        // rendered ramp is monotonic from buffer[0] == start, so only a last
        // sample beyond `current` calls for the clip.
        const float low = std::min(start, current);
        const float high = std::max(start, current);
        if (frames > 0 && !(buffer[frames - 1] >= low && buffer[frames - 1] <= high))
            SignalProcessing::clip(buffer, low, high, buffer, frames);
        changed = true;
        remaining = remaining > frames ? remaining - frames : 0;
        bufferIsConstant = false;
    }
    else
    {
        SignalProcessing::fill(buffer, current, frames);
        bufferIsConstant = true;
        constantFrames = frames;
        changed = true;
    }
    return buffer;
}

void ParameterRamper::skip(unsigned long frames)
{
    if (holdsConstant(frames))
        return;
    frames = std::min(frames, bufferSize);
    remaining = remaining > frames ? remaining - frames : 0;
    bufferIsConstant = false;
}

void ParameterRamper::requestRamp(float x, unsigned long frames)
{
    target.store(x, std::memory_order_relaxed);
    const std::uint64_t length = std::min<unsigned long>(frames, kDefaultLength);
    request.store((std::uint64_t(std::bit_cast<std::uint32_t>(x)) << 32) | length, std::memory_order_relaxed);
    changeCount.fetch_add(1, std::memory_order_release);
}

void ParameterRamper::startRequested(unsigned long defaultFrames, bool roundToInt)
{
    const std::uint64_t word = request.load(std::memory_order_relaxed);
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(word >> 32));
    const unsigned long frames = static_cast<unsigned long>(word & 0xffffffffULL);
    startRamp(x, frames == kDefaultLength ? defaultFrames : frames, roundToInt);
}

void ParameterRamper::discardRequests()
{
    seenCount = changeCount.load(std::memory_order_acquire);
}
} // namespace ZeloraDSP
