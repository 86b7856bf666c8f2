#pragma once

#include <cstddef>
#include <string>

namespace ZeloraDSP
{
// Numbers as text with a point for the decimals, whatever locale the host
// process has set: the digits and rounding of printf's "%.*f" in the "C"
// locale. C stdio follows LC_NUMERIC, which a host may have set to a comma.
namespace NumberText
{
// v with `decimals` digits after the point (limited to 0..20).
std::string fixed(double v, int decimals);

// The same text into a buffer, cut to fit and always terminated as by
// snprintf; returns the length of the whole text. Does not allocate.
std::size_t fixed(char* buffer, std::size_t size, double v, int decimals) noexcept;

// v with `significant` digits (limited to 1..20), trailing zeros dropped,
// in exponent form for very large or small values: printf's "%.*g".
std::string general(double v, int significant);

// v as one digit, the point, `decimals` digits (limited to 0..20) and the
// exponent: printf's "%.*e".
std::string scientific(double v, int decimals);
} // namespace NumberText
} // namespace ZeloraDSP
