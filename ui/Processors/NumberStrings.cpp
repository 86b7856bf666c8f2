#include "Processors/NumberStrings.h"

#include <cmath>
#include <string>

#include "Common/Parameters/NumberText.h"

namespace NumberStrings
{
namespace
{
// Shortens a text of "%.*f" or "%.*e" the way JUCE shortens a double for
// storage: trailing zeros of the decimals go, one is kept after the point;
// the exponent loses its '+' and leading zeros, and goes entirely when it
// is 0. The first character is never looked at.
std::string shortened(const std::string& text)
{
    const std::size_t end = text.size();
    std::size_t trimStart = end, trimEnd = end;                 // the decimals' trailing zeros
    std::size_t exponentTrimStart = end, exponentTrimEnd = end; // the exponent's '+', zeros or whole
    char current = '\0';

    for (std::size_t c = end - 1; c > 0; --c)
    {
        current = text[c];
        if (current == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (current == '.')
        {
            if (trimStart == c + 1 && trimStart != end && text[trimStart] == '0')
                ++trimStart;
            break;
        }
        else if (current == 'e' || current == 'E')
        {
            std::size_t next = c + 1;
            if (next != end)
            {
                if (text[next] == '-')
                    ++next;
                exponentTrimStart = next;
                if (next != end && text[next] == '+')
                    ++next;
                exponentTrimEnd = next;
            }
            while (next != end && text[next++] == '0')
                exponentTrimEnd = next;
            if (exponentTrimEnd == end)
                exponentTrimStart = c;
            trimStart = c;
            trimEnd = trimStart;
        }
    }

    if (!((trimStart != trimEnd && current == '.') || exponentTrimStart != exponentTrimEnd))
        return text;
    const auto part = [&text](std::size_t from, std::size_t to) { return text.substr(from, to - from); };
    if (trimStart == trimEnd)
        return part(0, exponentTrimStart) + part(exponentTrimEnd, end);
    if (exponentTrimStart == exponentTrimEnd)
        return part(0, trimStart) + part(trimEnd, end);
    if (trimEnd == exponentTrimStart)
        return part(0, trimStart) + part(exponentTrimEnd, end);
    return part(0, trimStart) + part(trimEnd, exponentTrimStart) + part(exponentTrimEnd, end);
}

// The decimals JUCE stores a double of this size with: about seventeen
// significant digits.
int storedDecimals(double magnitude)
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-3)
            return magnitude >= 1.0e-1 ? 16 : magnitude >= 1.0e-2 ? 17 : 18;
        return magnitude >= 1.0e-4 ? 19 : 20;
    }
    if (magnitude < 1.0e3)
        return magnitude < 1.0e1 ? 15 : magnitude < 1.0e2 ? 14 : 13;
    if (magnitude < 1.0e4)
        return 12;
    return magnitude < 1.0e5 ? 11 : 10;
}

juce::String text(const std::string& s)
{
    return juce::String(s.c_str());
}
} // namespace

juce::String plain(double v)
{
    return text(ZeloraDSP::NumberText::general(v, 6));
}

juce::String fixed(double v, int decimals)
{
    return text(ZeloraDSP::NumberText::fixed(v, decimals));
}

juce::String serialised(double v)
{
    const double magnitude = std::abs(v);
    // Beyond these (and for 0, NaN and infinities) JUCE writes an exponent.
    if (!(magnitude < 1.0e6 && magnitude > 1.0e-5))
        return text(shortened(ZeloraDSP::NumberText::scientific(v, 15)));
    if (static_cast<double>(static_cast<int>(v)) == v)
        return fixed(v, 1);
    return text(shortened(ZeloraDSP::NumberText::fixed(v, storedDecimals(magnitude))));
}

void serialiseDoubles(juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName(i);
        const auto& value = tree.getProperty(name);
        if (value.isDouble())
            tree.setProperty(name, serialised(static_cast<double>(value)), nullptr);
    }
    for (auto child : tree)
        serialiseDoubles(child);
}
} // namespace NumberStrings
