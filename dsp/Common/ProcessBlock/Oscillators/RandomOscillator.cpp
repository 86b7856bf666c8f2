#include "Common/ProcessBlock/Oscillators/RandomOscillator.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

namespace
{
// Moves the cycle start just past the sample-and-hold's 0.5 threshold, so that
// it fires at the first frame of a cycle whose phase is at least 0.00001.
constexpr float kPhaseShift = 0.49999f;
} // namespace

RandomOscillator::RandomOscillator() : noiseBuffer(kMaxFrames)
{
}

void RandomOscillator::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    noise.init(channels, rate);
    sampleAndHold.init(channels, rate);
}

void RandomOscillator::clear()
{
    noise.clear();
    sampleAndHold.clear();
}

void RandomOscillator::process(float* buffer, unsigned long frames, unsigned long channel, RandomOscillatorParameters)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;
    noise.process(noiseBuffer.data(), frames);
    SP::add_s(buffer, kPhaseShift, buffer, frames);
    SP::frac(buffer, frames);
    sampleAndHold.process(noiseBuffer.data(), buffer, buffer, channel, frames);
}
} // namespace ZeloraDSP
