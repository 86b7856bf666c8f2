/*
 * Turns parameter values into display text and maps values to and from value-table indices. Text
 * comes from the first source present: names, the label function, the value table, then the unit.
 * Numbers go through NumberText, so the point never depends on the locale. Each parameter owns one
 * ParameterValue holder built by makeValue, and the value methods forward to it. ModulationHelper
 * uses valueToIndex and indexToValue to modulate a table-driven parameter in index steps and turn
 * the result back into table entries.
 */
#include "Common/Parameters/Parameter.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/IndexRounding.h"
#include "Common/Parameters/NumberText.h"
#include "Common/Parameters/ParameterTemplate.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace
{
// A table entry with as many decimals as it needs (0.125, 2, -8, 0.0625).
std::string formatTableEntry(float e)
{
    const std::string full = NumberText::fixed(e, 6);
    const auto point = full.find('.');
    int decimals = 0;
    // The scan runs from the last decimal back towards the point and stops at the first non-zero
    // digit. For 0.125, "0.125000" stops at '5', four places after the point, which gives 3
    // decimals. For 2, every decimal is '0', so decimals stays 0 and the text is "2".
    for (auto i = full.size(); i-- > point + 1;)
    {
        if (full[i] != '0')
        {
            decimals = static_cast<int>(i - point);
            break;
        }
    }
    return NumberText::fixed(e, decimals);
}
} // namespace

// Leaves value null. The derived record must call makeValue before any value method forwards to
// the holder.
Parameter::Parameter(int id, std::string name, int feedbackSize)
    : ParameterBase(id, std::move(name), feedbackSize),
      min(0.0f),
      max(0.0f),
      defaultValue(0.0f),
      unit(kUnitNumber),
      flags(0)
{
}

Parameter::Parameter(int id, std::string name, float min, float max, float defaultValue, ParameterUnit unit,
                     std::vector<ParameterFlags> flagList, float factor)
    : ParameterBase(id, std::move(name), 0),
      min(min),
      max(max),
      defaultValue(defaultValue),
      unit(unit),
      flags(combineFlags(flagList)),
      factor(factor)
{
    // Integer-unit parameters get a holder that rounds.
    makeValue(unit == kUnitInteger);
}

Parameter::Parameter(int id, std::string name, const ParameterTemplate& t, float defaultValue,
                     unsigned long feedbackSize)
    : ParameterBase(id, std::move(name), static_cast<int>(feedbackSize)),
      min(t.min),
      max(t.max),
      defaultValue(defaultValue),
      unit(t.unit),
      flags(t.flags),
      factor(t.factor),
      values(t.values),
      names(t.names),
      destinationGroup(t.destinationGroup),
      fromNormalised(t.fromNormalised),
      toNormalised(t.toNormalised),
      labelFunction(t.labelFunction)
{
    // A table-driven integer parameter does not round in its holder, because its values are table
    // entries rather than whole numbers.
    makeValue(unit == kUnitInteger && values.empty());
}

Parameter::~Parameter()
{
    delete value;
}

void Parameter::makeValue(bool roundToInt)
{
    // The old holder is deleted first, so calling this again replaces the holder instead of
    // leaking it.
    delete value;
    value = new ParameterValue((flags & kFlagStep) == 0, roundToInt);
}

std::string Parameter::stringFromValue(float v)
{
    // Names, label and table texts are all looked up by this index. For example, 2.5 rounds to 3
    // and 2.4 rounds to 2.
    const int index = static_cast<int>(roundToIndex(v));
    if (!names.empty())
        return names.at(static_cast<std::size_t>(index));
    if (labelFunction != nullptr)
        return labelFunction(index);
    if (!values.empty())
        return formatTableEntry(values.at(static_cast<std::size_t>(index)));

    switch (unit)
    {
    case kUnitInteger:
        return stringWithDecimals(v, 0);
    case kUnitOnOff:
        return index == 1 ? "On" : "Off";
    case kUnitPercent:
        return stringWithDecimals(v, 0) + "%";
    case kUnitSeconds:
        return stringWithDecimals(v, 1) + "s";
    case kUnitMilliseconds:
        // From 1000 ms up the text switches to seconds: 1500 shows as "1.5s".
        if (v >= 1000.0f)
            return stringWithDecimals(v / 1000.0f, 1) + "s";
        return stringWithDecimals(v, 0) + "ms";
    case kUnitDegrees:
        return stringWithDecimals(v, 0) + "\xC2\xB0";
    case kUnitRate:
    {
        if ((flags & kFlagRateInHz) != 0)
            return stringWithDecimals(v, 2) + "Hz";
        // A rate is held in Hz and shown as its period. For example, 0.5 gives 2000 ms, shown as
        // "2.0s", and 4 gives 250 ms, shown as "250ms".
        const float period = static_cast<float>(1000.0 / static_cast<double>(v));
        if (period >= 1000.0f)
            return stringWithDecimals(period / 1000.0f, 1) + "s";
        return stringWithDecimals(period, 0) + "ms";
    }
    case kUnitHz:
        // Magnitudes below 10 keep one decimal, so 4.25 shows as "4.3Hz" and 12.5 as "13Hz".
        return stringWithDecimals(v, (v >= 10.0f || v <= -10.0f) ? 0 : 1) + "Hz";
    case kUnitDecibels:
        return stringWithDecimals(v, 0) + "dB";
    case kUnitSemitones:
    case kUnitDegreesPlain:
    case kUnitNumber:
    default:
        return stringWithDecimals(v, 1);
    }
}

std::string Parameter::stringWithDecimals(float v, int decimals)
{
    // In the small case `decimals` is ignored and two decimals are always used.
    const bool small = std::fabs(max) < 1.0f && std::fabs(min) < 1.0f;
    if (!small)
        return NumberText::fixed(v, decimals);
    // Drop the leading zero: -0.5 -> "-.50", 0.25 -> ".25". The character
    // goes by the value's sign, so -0 ("-0.00") shows as "0.00". A value
    // that rounds to a whole 1 keeps its digit rather than showing as ".00".
    std::string text = NumberText::fixed(v, 2);
    const std::size_t position = v < 0.0f ? 1 : 0;
    if (position < text.size() && !(text[position] >= '1' && text[position] <= '9'))
        text.erase(position, 1);
    return text;
}

float Parameter::stringToIntValue(const char* text)
{
    if (text == nullptr)
        return 0.0f;
    // Every whole number from min (truncated) up to max is rendered with stringFromValue and
    // compared with the text. The cost grows with the range, and a match at 0 cannot be told apart
    // from no match.
    for (long long k = static_cast<long long>(min); static_cast<float>(k) <= max; ++k)
    {
        if (stringFromValue(static_cast<float>(k)) == text)
            return static_cast<float>(k);
    }
    return 0.0f;
}

float Parameter::valueToIndex(float v, float hint)
{
    const std::size_t count = values.size();
    if (count == 0)
        return 0.0f;
    // The hint is truncated to an index and is checked only for an exact match.
    if (hint >= 0.0f && hint < static_cast<float>(count) && values[static_cast<std::size_t>(hint)] == v)
        return static_cast<float>(static_cast<std::size_t>(hint));

    float nearest = 0.0f;
    std::size_t nearestIndex = 0;
    // The scan stops at the first entry that is not nearer than the best so far. For an ascending
    // table that entry is past the nearest one. The strict comparison keeps the earlier entry on a
    // tie.
    for (std::size_t i = 0; i < count; ++i)
    {
        const float distance = v - values[i];
        if (distance == 0.0f)
            return static_cast<float>(i);
        if (i == 0 || std::fabs(distance) < nearest)
        {
            nearest = std::fabs(distance);
            nearestIndex = i;
        }
        else
        {
            return static_cast<float>(nearestIndex);
        }
    }
    // Reached only when each entry was nearer than the one before it, so the last entry is
    // nearest.
    return static_cast<float>(count - 1);
}

void Parameter::valueToIndex(float* buffer, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
    {
        // lastIndex is kept between calls, so a buffer whose values stay on one entry hits the
        // hint each time instead of rescanning.
        lastIndex = valueToIndex(buffer[i], lastIndex);
        buffer[i] = lastIndex;
    }
}

void Parameter::indexToValue(float* buffer, unsigned long count)
{
    if (values.empty())
        return;
    const auto length = static_cast<unsigned long>(values.size());
    // Clipping to 0..length-1 before the table read keeps every index inside the table.
    SignalProcessing::clip(buffer, 0.0f, static_cast<float>(length - 1), buffer, count);
    SignalProcessing::roundToInt(buffer, buffer, count);
    SignalProcessing::tableRead(buffer, values.data(), length, buffer, count);
}

float Parameter::convertValueForUI(float dspValue)
{
    if (!values.empty())
        return valueToIndex(dspValue, 0.0f);
    // min/max order, not std::clamp: a reversed range must not be undefined.
    return std::min(std::max(dspValue / factor, min), max);
}

float Parameter::getUIValue()
{
    const float v = getDSPValue();
    // A table-driven parameter reports the index of its current value rather than the value
    // itself.
    if (!values.empty())
        return valueToIndex(v, 0.0f);
    return v;
}
} // namespace ZeloraDSP
