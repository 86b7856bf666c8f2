#pragma once
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/SyncRate.h"

#include <string>
#include <vector>

namespace ZeloraDSP
{
// A recurring kind of parameter; each parameter added from it gets its own
// id, name, default and feedback size.
class ParameterTemplate
{
public:
    ParameterTemplate() = default;
    ParameterTemplate(std::vector<float> values, std::vector<ParameterFlags> flags, LabelFunction labelFunction);
    // A step parameter choosing one entry of the group, named after them.
    explicit ParameterTemplate(ModulationDestinationGroup* group);
    virtual ~ParameterTemplate() = default;

    float min = 0.0f;
    float max = 0.0f;
    ParameterUnit unit = kUnitNumber;
    int flags = 0;
    float factor = 1.0f;
    std::vector<float> values;
    std::vector<std::string> names;
    ModulationDestinationGroup* destinationGroup = nullptr;
    MappingFunction fromNormalised = nullptr;
    MappingFunction toNormalised = nullptr;
    LabelFunction labelFunction = nullptr;
};

// Rates as a template; the value table holds the ratios numerator/denominator.
class SyncRateParameterTemplate : public ParameterTemplate
{
public:
    enum StoreMode : int
    {
        kStoreIndex = 0, // the index itself, as a step parameter
        kStoreRatios = 1 // the ratios are the parameter's value table
    };

    SyncRateParameterTemplate() = default;
    SyncRateParameterTemplate(std::vector<SyncRate> rates, StoreMode storeMode, bool reversed,
                              std::vector<ParameterFlags> flags);

    std::vector<SyncRate> rates;
    StoreMode storeMode = kStoreRatios;
};

// OR of a list of flags.
int combineFlags(const std::vector<ParameterFlags>& flags);
} // namespace ZeloraDSP
