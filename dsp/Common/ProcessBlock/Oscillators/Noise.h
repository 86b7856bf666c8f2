#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"

#include <cstdint>

namespace ZeloraDSP
{
// Linear-congruential white noise in [-1, 1). Every generator starts from the
// same seed, so two generators produce the same sequence; the seed is never
// reset.
class Noise : public ProcessBlock
{
public:
    static constexpr int32_t kInitialSeed = 404933;

    // Writes the next `frames` values of the sequence.
    void process(float* out, unsigned long frames);
    int32_t getSeed() const { return seed; }

private:
    int32_t seed = kInitialSeed;
};
} // namespace ZeloraDSP
