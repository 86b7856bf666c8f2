#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

namespace ZeloraDSP
{
struct PhaseCurverParameters
{
    ParameterSlot breakpoint; // 0.01 .. 0.99
};

// Piecewise-linear phase warp: the phase reaches 1 - a at the breakpoint a.
// A breakpoint of 0.5 leaves the phase unchanged.
class PhaseCurver : public MonoProcessBlock<PhaseCurverParameters>
{
public:
    PhaseCurver();
    void process(float* buffer, unsigned long frames, PhaseCurverParameters parameters) override;

private:
    std::vector<float> limited;
};
} // namespace ZeloraDSP
