#pragma once
#include "Common/ProcessBlock/Oscillators/TriggerFinder.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

namespace ZeloraDSP
{
// Samples its input at each upward crossing of 0.5 in the trigger signal and
// outputs that value from the next crossing on.
class SampleAndHold : public ProcessBlock
{
public:
    SampleAndHold();

    void init(int channels, double rate) override;
    void clear() override;
    void process(float* input, float* trigger, float* output, unsigned long channel, unsigned long frames);

    // With hold-off set the output is left untouched.
    void setHoldOff(bool off) { holdOff = off; }
    bool getHoldOff() const { return holdOff; }

private:
    bool holdOff = false;
    std::vector<float> held;
    std::vector<float> pending;
    // One finder per channel: each keeps its channel's last trigger sample.
    std::vector<TriggerFinder> finders;
};
} // namespace ZeloraDSP
