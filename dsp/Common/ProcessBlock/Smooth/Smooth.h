#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

namespace ZeloraDSP
{
struct SmoothParameters
{
    ParameterSlot time; // ms
};

// One-pole low-pass whose coefficient is one over the number of samples in
// the smoothing time; a time of 0 passes the signal through.
class Smooth : public MultiChannelProcessBlock<SmoothParameters>
{
public:
    Smooth();

    void init(int channels, double rate) override;
    void clear() override;
    void process(float* buffer, unsigned long frames, unsigned long channel, SmoothParameters parameters) override;

private:
    std::vector<float> coefficient;
    std::vector<float> complement;
    std::vector<float> memory;
};
} // namespace ZeloraDSP
