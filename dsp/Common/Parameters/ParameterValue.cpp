/*
 * Holds a parameter's value either as a plain atomic float or through an owned ramper. setValue
 * sends a change straight to the ramper when it runs on the thread that prepare last recorded, and
 * otherwise leaves it as a request that the next prepare applies. getDSPValue mirrors the ramp
 * target into `value`, while init and reset settle the ramper or clear its change history.
 */
#include "Common/Parameters/ParameterValue.h"

namespace ZeloraDSP
{
ParameterValue::ParameterValue(bool ramped, bool roundToInt)
    : ramper(ramped ? new ParameterRamper() : nullptr), roundToInt(roundToInt)
{
}

ParameterValue::~ParameterValue()
{
    delete ramper;
}

void ParameterValue::setValue(float v, unsigned long frames)
{
    if (ramper == nullptr)
    {
        value.store(v, std::memory_order_relaxed);
        return;
    }
    // Before any prepare the stored id is default-constructed, which equals no running thread's
    // id, so every early call goes through requestRamp.
    if (renderingThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
    {
        ramper->discardRequests();
        ramper->startRamp(v, frames, roundToInt);
    }
    else
    {
        ramper->requestRamp(v, frames);
    }
}

float ParameterValue::getDSPValue()
{
    if (ramper == nullptr)
        return value.load(std::memory_order_relaxed);
    // Reads the target rather than the sample being rendered, so a value still ramping is reported
    // at its end point.
    const float t = ramper->target.load(std::memory_order_relaxed);
    value.store(t, std::memory_order_relaxed);
    return t;
}

void ParameterValue::prepare(unsigned long frames)
{
    prepare(frames, std::this_thread::get_id());
}

void ParameterValue::init()
{
    if (ramper == nullptr)
        return;
    // `current` is where the last ramp ends, the target already rounded.
    ramper->applyRequest(0, roundToInt);
    // Zero step and zero remaining frames hold the ramp at `current`, so the next block does not
    // move.
    ramper->step = 0.0f;
    ramper->remaining = 0;
    ramper->bufferIsConstant = false;
}

void ParameterValue::reset()
{
    if (ramper == nullptr)
        return;
    ramper->seenCount = 0;
    ramper->changeCount.exchange(0);
}
} // namespace ZeloraDSP
