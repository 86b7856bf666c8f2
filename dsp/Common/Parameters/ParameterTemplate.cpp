/*
 * Builds the templates that parameters are made from. combineFlags ORs a flag list into one int.
 * Each constructor sets the unit to integer and the range from 0 to the entry count minus one,
 * counting a value table, a modulation group's destination names, or a list of sync rates.
 */
#include "Common/Parameters/ParameterTemplate.h"

#include "Common/Parameters/ModulationDestination.h"

#include <algorithm>

namespace ZeloraDSP
{
int combineFlags(const std::vector<ParameterFlags>& flags)
{
    int combined = 0;
    for (ParameterFlags flag : flags)
        combined |= flag;
    return combined;
}

ParameterTemplate::ParameterTemplate(std::vector<float> valueTable, std::vector<ParameterFlags> flagList,
                                     LabelFunction label)
    : min(0.0f),
      max(static_cast<float>(valueTable.size()) - 1.0f),
      unit(kUnitInteger),
      flags(combineFlags(flagList)),
      values(std::move(valueTable)),
      labelFunction(label)
{
}

ParameterTemplate::ParameterTemplate(ModulationDestinationGroup* group)
    : unit(kUnitInteger), flags(kFlagStep | kFlagDestinationChoice), destinationGroup(group)
{
    // A null group leaves names empty, so max becomes -1.
    if (group != nullptr)
    {
        for (const ModulationDestination& destination : group->destinations)
            names.push_back(destination.name);
    }
    max = static_cast<float>(names.size()) - 1.0f;
}

SyncRateParameterTemplate::SyncRateParameterTemplate(std::vector<SyncRate> rateList, StoreMode mode, bool reversed,
                                                     std::vector<ParameterFlags> flagList)
    : rates(std::move(rateList)), storeMode(mode)
{
    // Reversing before the ratios are computed keeps values in the same order as rates; a rate of
    // 1/4, for example, stores 0.25.
    if (reversed)
        std::reverse(rates.begin(), rates.end());
    for (const SyncRate& rate : rates)
        values.push_back(static_cast<float>(rate.numerator) / static_cast<float>(rate.denominator));
    min = 0.0f;
    max = static_cast<float>(rates.size()) - 1.0f;
    unit = kUnitInteger;
    flags = combineFlags(flagList);
}
} // namespace ZeloraDSP
