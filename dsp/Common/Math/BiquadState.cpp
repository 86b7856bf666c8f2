/*
 * Zeroes biquad history: clear wipes both sample arrays, while clearBadStateValue zeroes only
 * entries 0 and 1, those carried into the next call, when their magnitude falls outside 1e-15 to
 * 1e15.
 */
#include "Common/Math/BiquadState.h"

#include <cmath>
#include <cstring>

namespace ZeloraDSP
{
void AccelerateBiquadState::clear()
{
    std::memset(input, 0, sizeof(input));
    std::memset(output, 0, sizeof(output));
}

namespace
{
inline void sanitise(float& v)
{
    const double magnitude = std::fabs(static_cast<double>(v));
    // NaN fails both comparisons and is cleared too.
    if (!(magnitude > 1e-15 && magnitude < 1e15))
        v = 0.0f;
}
} // namespace

void AccelerateBiquadState::clearBadStateValue()
{
    sanitise(input[0]);
    sanitise(input[1]);
    sanitise(output[0]);
    sanitise(output[1]);
}
} // namespace ZeloraDSP
