#pragma once
#include "Common/Math/FloatVector.h"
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
    // Sixteen at a time, stopping at the first group that differs.
    namespace FV = FloatVector;
    const int4 first4 = int4{0, 0, 0, 0} + static_cast<int32_t>(first);
    unsigned long i = 0;
    for (; i + 16 <= n; i += 16)
    {
        const int4 differences = ((FV::loadBits(values + i) ^ first4) | (FV::loadBits(values + i + 4) ^ first4))
                                 | ((FV::loadBits(values + i + 8) ^ first4) | (FV::loadBits(values + i + 12) ^ first4));
        if (FV::anyLane(differences))
            return false;
    }
    uint32_t differences = 0;
    for (; i < n; ++i)
        differences |= std::bit_cast<uint32_t>(values[i]) ^ first;
    return differences == 0;
}

// Whether a slot's buffer holds one value over the first n frames.
inline bool isConstantSlotBuffer(const ParameterSlot& slot, unsigned long n)
{
    return slot.bufferConstant || isConstantBuffer(slot.buffer, n);
}

// Whether a slot is 0 over the first n frames (the constant, or its buffer throughout).
inline bool isZeroSlot(const ParameterSlot& slot, unsigned long n)
{
    if (!slot.useBuffer)
        return slot.value == 0.0f;
    return n == 0 || (slot.buffer[0] == 0.0f && isConstantSlotBuffer(slot, n));
}
} // namespace ZeloraDSP
