#pragma once

#include <optional>
#include <string_view>

namespace ZeloraDSP
{
class Parameter;

// Typed text to a UI value: the inverse of Parameter::stringFromValue, for
// the values a host lets a person type. Choices read their texts in any case
// and with any spacing; numbers read with or without their unit, or with
// another unit of the same kind ("250", "250ms", "0.25 s"; "2Hz" for a rate
// shown as a period), always with a decimal point, whatever the locale.
namespace ParameterTextReader
{
// The UI value that `text` names for `p`, clamped to its range (an index for
// a choice); nothing when the text names no value ("", "abc", "2,5").
std::optional<float> valueFromText(Parameter& p, std::string_view text);
} // namespace ParameterTextReader
} // namespace ZeloraDSP
