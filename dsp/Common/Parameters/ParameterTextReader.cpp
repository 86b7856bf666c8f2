#include "Common/Parameters/ParameterTextReader.h"

#include "Common/Parameters/IndexRounding.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace ZeloraDSP
{
namespace
{
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower case without any white space, so that "climb up", " Climb Up " and
// "ClimbUp" all name "Climb Up".
std::string folded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!isSpace(c))
            out += lower(c);
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A leading number and what follows it, lower case without spaces. A
// number is read by std::from_chars: always with a point, never the
// locale's comma, and never inf or nan.
struct Number
{
    double value = 0.0;
    std::string unit;
};

std::optional<Number> readNumber(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    Number number;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number.value);
    if (error != std::errc() || !std::isfinite(number.value))
        return std::nullopt;
    number.unit = folded(text.substr(static_cast<std::size_t>(end - text.data())));
    // "-0" and "-.00" name zero; a negative zero would be shown otherwise.
    if (number.value == 0.0)
        number.value = 0.0;
    return number;
}

// A scale to the parameter's own unit for each unit text a person may type
// for it; the empty text is the parameter's own.
struct UnitScale
{
    const char* unit;
    double scale;
};

// The value in the parameter's unit, or nothing for a unit of another kind.
std::optional<double> inOwnUnit(const Parameter& p, const Number& n)
{
    auto scaled = [&n](std::initializer_list<UnitScale> units) -> std::optional<double> {
        for (const auto& u : units)
            if (n.unit == u.unit)
                return n.value * u.scale;
        return std::nullopt;
    };

    switch (p.unit)
    {
    case kUnitPercent:
        return scaled({{"", 1.0}, {"%", 1.0}});
    case kUnitSeconds:
        return scaled({{"", 1.0}, {"s", 1.0}, {"ms", 0.001}});
    case kUnitMilliseconds:
        return scaled({{"", 1.0}, {"ms", 1.0}, {"s", 1000.0}});
    case kUnitDegrees:
        return scaled({{"", 1.0}, {"\xC2\xB0", 1.0}});
    case kUnitRate:
    {
        // Shown as a period unless in Hz: a bare number is what is shown.
        const bool inHz = (p.flags & kFlagRateInHz) != 0;
        if (n.unit == "hz" || (n.unit.empty() && inHz))
            return n.value;
        const auto period = scaled({{"", 1.0}, {"ms", 1.0}, {"s", 1000.0}});
        if (!period)
            return std::nullopt;
        // No period is shorter than zero: the fastest rate is nearest.
        return *period > 0.0 ? 1000.0 / *period : static_cast<double>(p.max);
    }
    case kUnitHz:
        return scaled({{"", 1.0}, {"hz", 1.0}, {"khz", 1000.0}});
    case kUnitDecibels:
        return scaled({{"", 1.0}, {"db", 1.0}});
    default:
        return scaled({{"", 1.0}});
    }
}

bool isChoice(const Parameter& p)
{
    return p.unit == kUnitInteger || p.unit == kUnitOnOff || !p.names.empty() || p.labelFunction != nullptr
           || !p.values.empty();
}

// Choices whose texts are words or rates read no other number.
bool readsPlainNumbers(Parameter& p)
{
    return p.names.empty() && p.labelFunction == nullptr && dynamic_cast<SyncRateParameter*>(&p) == nullptr;
}

std::optional<float> choiceFromText(Parameter& p, std::string_view text)
{
    const std::string wanted = folded(text);
    if (wanted.empty())
        return std::nullopt;
    const int first = static_cast<int>(p.min);
    for (int k = first; static_cast<float>(k) <= p.max; ++k)
        if (folded(p.stringFromValue(static_cast<float>(k))) == wanted)
            return static_cast<float>(k);

    if (!readsPlainNumbers(p))
        return std::nullopt;
    const auto number = readNumber(text);
    if (!number || !number->unit.empty())
        return std::nullopt;
    auto v = static_cast<float>(number->value);
    if (p.values.empty())
        return std::clamp(roundToIndex(v), static_cast<float>(first), static_cast<float>(static_cast<int>(p.max)));
    // A table's entries are its texts: the nearest entry, the ends for
    // numbers beyond them.
    const auto [low, high] = std::minmax_element(p.values.begin(), p.values.end());
    v = std::clamp(v, *low, *high);
    const float index = p.valueToIndex(v, 0.0f);
    return std::clamp(index, static_cast<float>(first), static_cast<float>(static_cast<int>(p.max)));
}
} // namespace

namespace ParameterTextReader
{
std::optional<float> valueFromText(Parameter& p, std::string_view text)
{
    if (isChoice(p))
        return choiceFromText(p, text);

    const auto number = readNumber(text);
    if (!number)
        return std::nullopt;
    const auto v = inOwnUnit(p, *number);
    if (!v)
        return std::nullopt;
    return std::clamp(static_cast<float>(*v), p.min, p.max);
}
} // namespace ParameterTextReader
} // namespace ZeloraDSP
