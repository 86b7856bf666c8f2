/*
 * Per channel, each upward crossing of 0.5 in the trigger promotes the pending value to held and
 * samples the input there as the new pending value. The output between crossings is the held
 * value, so a sample appears one crossing after it was taken.
 */
#include "Common/ProcessBlock/Oscillators/SampleAndHold.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cstddef>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

SampleAndHold::SampleAndHold()
{
    init(channelCount, sampleRate);
}

void SampleAndHold::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    const auto count = static_cast<size_t>(std::max(channels, 0));
    held.resize(count, 0.0f);
    pending.resize(count, 0.0f);
    // TriggerFinder is emplaced one by one; shrinking keeps the surviving finders' last samples.
    while (finders.size() < count)
        finders.emplace_back(TriggerFinder::kUpwardZeroCrossings, true);
    finders.erase(finders.begin() + static_cast<std::ptrdiff_t>(count), finders.end());
}

void SampleAndHold::clear()
{
    std::fill(held.begin(), held.end(), 0.0f);
    std::fill(pending.begin(), pending.end(), 0.0f);
    for (auto& finder : finders)
        finder.reset();
}

void SampleAndHold::process(float* input, float* trigger, float* output, unsigned long channel, unsigned long frames)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0 || channel >= held.size())
        return;

    const auto& positions = finders[channel].processTriggerIndices(trigger, frames);
    unsigned long previous = 0;
    // Example: crossings at 10 and 30 over 64 frames fill frames 0–9 with the old held value, then
    // 10–29 and 30–63 with successively newer ones.
    for (const uint64_t at : positions)
    {
        const auto position = static_cast<unsigned long>(at);
        if (!holdOff)
            SP::fill(output + previous, held[channel], position - previous);
        held[channel] = pending[channel];
        pending[channel] = input[position];
        previous = position;
    }
    if (!holdOff)
        SP::fill(output + previous, held[channel], frames - previous);
}
} // namespace ZeloraDSP
