/*
 * Builds a parameter whose integer index picks an entry from a list of musical rates, and turns an
 * index back into the rate's text. The constructor copies the limits and flags from the template
 * and resolves the default rate to an index. In any store mode other than ratios it also makes the
 * value a rounded step before creating the value holder.
 */
#include "Common/Parameters/SyncRateParameter.h"

#include <cmath>
#include <limits>

namespace ZeloraDSP
{
namespace
{
double lengthOf(SyncRate rate)
{
    // A zero denominator counts as an infinite length: its distance is infinite or NaN, never
    // below the running best, so it is never chosen as nearest.
    if (rate.denominator == 0)
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(rate.numerator) / static_cast<double>(rate.denominator);
}
} // namespace

SyncRateParameter::SyncRateParameter(int id, std::string name, const SyncRateParameterTemplate& t, SyncRate defaultRate,
                                     unsigned long feedbackSize)
    : Parameter(id, std::move(name), static_cast<int>(feedbackSize)), rates(t.rates)
{
    min = t.min;
    max = t.max;
    defaultValue = defaultIndexFor(rates, defaultRate);
    unit = kUnitInteger;
    flags = t.flags;
    factor = 1.0f;
    bool roundToInt = false;
    // Only the ratio mode keeps the template's values; the other modes stay unramped and
    // integer-rounded, so the value is always a valid index.
    if (t.storeMode == SyncRateParameterTemplate::kStoreRatios)
        values = t.values;
    else
    {
        flags |= kFlagStep;
        roundToInt = true;
    }
    makeValue(roundToInt);
}

float SyncRateParameter::defaultIndexFor(const std::vector<SyncRate>& rates, SyncRate rate)
{
    for (std::size_t i = 0; i < rates.size(); ++i)
    {
        if (rates[i] == rate)
            return static_cast<float>(i);
    }
    // Not in the list: an index past the end would make every text of the
    // default fail, so take the nearest length (the earlier one on a tie).
    const double wanted = lengthOf(rate);
    std::size_t nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    // For rates {1/16, 1/8, 1/4} and a default of 3/16 (0.1875), the distances are 0.125, 0.0625
    // and 0.0625, and the strict < keeps index 1.
    for (std::size_t i = 0; i < rates.size(); ++i)
    {
        const double distance = std::fabs(lengthOf(rates[i]) - wanted);
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = i;
        }
    }
    return static_cast<float>(nearest);
}

std::string SyncRateParameter::stringFromValue(float v)
{
    // at() throws std::out_of_range for an index outside the list; a negative index turns into a
    // huge size_t and throws as well.
    const long index = std::lround(v);
    const SyncRate& rate = rates.at(static_cast<std::size_t>(index));
    if (rate.numerator == 0)
        return "Off";
    // 1/1 reads "1bar" and 4/1 reads "4bars"; any other denominator is printed as a fraction such
    // as "3/16".
    if (rate.denominator == 1)
        return rate.numerator == 1 ? "1bar" : std::to_string(rate.numerator) + "bars";
    return std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator);
}
} // namespace ZeloraDSP
