#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"

#include <bit>
#include <cstdint>

namespace ZeloraDSP
{
// Whether every value of the first n has the bit pattern of the first one:
// such a buffer is handled as a constant. Comparing bits rather than floats
// lets the scan vectorise; -0 and +0 count as different, which only costs the
// constant shortcut.
inline bool isConstantBuffer(const float* values, unsigned long n)
{
    if (n == 0)
        return true;
    const uint32_t first = std::bit_cast<uint32_t>(values[0]);
    uint32_t differences = 0;
    for (unsigned long i = 1; i < n; ++i)
        differences |= std::bit_cast<uint32_t>(values[i]) ^ first;
    return differences == 0;
}

// Whether a slot is 0 over the first n frames (the constant, or its buffer throughout).
inline bool isZeroSlot(const ParameterSlot& slot, unsigned long n)
{
    if (!slot.useBuffer)
        return slot.value == 0.0f;
    return n == 0 || (slot.buffer[0] == 0.0f && isConstantBuffer(slot.buffer, n));
}
} // namespace ZeloraDSP
