#pragma once
#include "ArpParameterList.h"
#include "ArpRandomizeRules.h"

#include "Instrument/DSPKernel.h"

#include <map>

// The product's parameter table and randomise rules on the bare kernel frame.
class ArpTestKernel : public ZeloraDSP::DSPKernel
{
public:
    ArpTestKernel()
    {
        allocParameters(new ArpParameterList());
        initParameters();
    }

    float getFineTunedRandomize(std::map<int, float> chosen, int index, float value) override
    {
        return ArpRandomizeRules::fineTune(chosen, index, value);
    }

protected:
    void clear() override {}
    void updateParameter(unsigned long, float) override {}
};
