#pragma once
#include "Common/ProcessBlock/Oscillators/Noise.h"
#include "Common/ProcessBlock/Oscillators/SampleAndHold.h"

#include <vector>

namespace ZeloraDSP
{
struct RandomOscillatorParameters
{
};

// Stepped random signal: a new noise value once per cycle of the phase it is
// given, output one cycle after it was drawn.
class RandomOscillator : public MultiChannelProcessBlock<RandomOscillatorParameters>
{
public:
    enum RandomType : int
    {
        kStepped = 0,
        kHoldOff = 1, // the buffer keeps the shifted phase
    };

    RandomOscillator();

    void init(int channels, double rate) override;
    void clear() override;
    // `buffer` holds the phase on entry and the stepped signal on return.
    void process(float* buffer, unsigned long frames, unsigned long channel,
                 RandomOscillatorParameters parameters) override;

    void setType(RandomType type) { sampleAndHold.setHoldOff(type == kHoldOff); }

private:
    Noise noise;
    SampleAndHold sampleAndHold;
    std::vector<float> noiseBuffer;
};
} // namespace ZeloraDSP
