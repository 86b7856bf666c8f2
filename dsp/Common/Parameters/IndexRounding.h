#pragma once
#include <cmath>

namespace ZeloraDSP
{
// The one way a value becomes an index (texts, value holders, the kernel):
// add the float just below 0.5 with the value's sign and truncate, so halves
// go away from zero while values just below a half stay down.
inline float roundToIndex(float v)
{
    return std::trunc(v + std::copysign(0.49999997f, v));
}
} // namespace ZeloraDSP
