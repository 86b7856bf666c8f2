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
} // namespace NumberText
} // namespace ZeloraDSP
