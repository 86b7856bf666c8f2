/*
 * Formats doubles with std::to_chars into a stack buffer sized for the longest fixed text, so the
 * output never depends on the C locale. Every public function clamps its digit count, formats
 * through one private write, and builds a string or copies into the caller's buffer.
 */
#include "Common/Parameters/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ZeloraDSP::NumberText
{
namespace
{
// The longest text: a sign, 309 digits of the largest double, the point and
// 20 decimals ("inf" and "nan" are shorter).
constexpr std::size_t kLongest = 1 + 309 + 1 + 20;

// The end limit leaves the last byte of text for the terminator. On a to_chars error the length is
// 0, so callers get an empty string.
std::size_t write(char (&text)[kLongest + 1], double v, std::chars_format format, int precision) noexcept
{
    const auto result = std::to_chars(text, text + kLongest, v, format, precision);
    const auto length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
    text[length] = '\0';
    return length;
}

std::size_t write(char (&text)[kLongest + 1], double v, int decimals) noexcept
{
    return write(text, v, std::chars_format::fixed, std::clamp(decimals, 0, 20));
}
} // namespace

std::string fixed(double v, int decimals)
{
    char text[kLongest + 1];
    return std::string(text, write(text, v, decimals));
}

std::string general(double v, int significant)
{
    char text[kLongest + 1];
    return std::string(text, write(text, v, std::chars_format::general, std::clamp(significant, 1, 20)));
}

std::string scientific(double v, int decimals)
{
    char text[kLongest + 1];
    return std::string(text, write(text, v, std::chars_format::scientific, std::clamp(decimals, 0, 20)));
}

// The full text is formatted first, so the return value is its length even when it is cut. For
// example, a length of 7 with size 4 stores 3 characters and the terminator. A null buffer or a
// size of 0 stores nothing.
std::size_t fixed(char* buffer, std::size_t size, double v, int decimals) noexcept
{
    char text[kLongest + 1];
    const std::size_t length = write(text, v, decimals);
    if (buffer != nullptr && size > 0)
    {
        const std::size_t kept = std::min(length, size - 1);
        std::memcpy(buffer, text, kept);
        buffer[kept] = '\0';
    }
    return length;
}
} // namespace ZeloraDSP::NumberText
