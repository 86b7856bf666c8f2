#pragma once
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/Parameters/SyncRate.h"

#include <vector>

namespace ZeloraDSP
{
// A parameter choosing a musical rate; its texts are the rates ("1/16",
// "2bars", "Off").
class SyncRateParameter : public Parameter
{
public:
    SyncRateParameter(int id, std::string name, const SyncRateParameterTemplate& t, SyncRate defaultRate,
                      unsigned long feedbackSize);

    std::string stringFromValue(float v) override;

    // Position of the first rate equal to `rate`; when none is, the rate
    // nearest in length, so the default always names an entry.
    static float defaultIndexFor(const std::vector<SyncRate>& rates, SyncRate rate);

    std::vector<SyncRate> rates;
};
} // namespace ZeloraDSP
