#pragma once
// Whether a parameter's text, typed back, reads as a value shown the same.

#include <string>

namespace ShownTexts
{
// Two texts of the value formatter name the value next to them instead:
// "1000ms", the rounded text of a value just below a second, reads as the
// second it names (shown "1.0s"), and a negative value that rounds to zero
// ("-.00", "-0%") reads as zero.
inline bool readsBackAsShown(const std::string& shown, const std::string& readBack)
{
    if (readBack == shown || (shown == "1000ms" && readBack == "1.0s"))
        return true;
    if (shown.size() < 2 || shown[0] != '-' || shown.substr(1) != readBack)
        return false;
    for (char c : readBack)
        if (c >= '1' && c <= '9')
            return false;
    return true;
}
} // namespace ShownTexts
