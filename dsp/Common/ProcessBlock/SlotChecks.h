#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"

namespace ZeloraDSP
{
// Whether every value of the first n equals the first one: such a buffer is
// handled as a constant.
inline bool isConstantBuffer(const float* values, unsigned long n)
{
    const float first = n > 0 ? values[0] : 0.0f;
    bool same = true;
    for (unsigned long i = 1; i < n; ++i)
        same &= values[i] == first;
    return same;
}

// Whether a slot is 0 over the first n frames (the constant, or its buffer throughout).
inline bool isZeroSlot(const ParameterSlot& slot, unsigned long n)
{
    if (!slot.useBuffer)
        return slot.value == 0.0f;
    return n == 0 || (slot.buffer[0] == 0.0f && isConstantBuffer(slot.buffer, n));
}
} // namespace ZeloraDSP
