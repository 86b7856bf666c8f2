#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

namespace ZeloraDSP
{
struct GainParameters
{
    ParameterSlot gain; // dB
};

// Scales a signal by a level in dB.
class Gain : public MonoProcessBlock<GainParameters>
{
public:
    Gain();

    void process(float* buffer, unsigned long frames, GainParameters parameters) override;
    void process(float* buffer, unsigned long frames, float* gainDb);

private:
    std::vector<float> factor;
};
} // namespace ZeloraDSP
