/*
 * Turns a trigger buffer into ascending frame indices in the reused `found` vector, either by
 * repeated maximum search or by upward crossings of 0. With subtract-half set, the crossings are
 * of 0.5, found on a shifted copy in scratch. The crossing mode carries the previous call's last
 * sample, so a crossing between calls lands on index 0.
 */
#include "Common/ProcessBlock/Oscillators/TriggerFinder.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

TriggerFinder::TriggerFinder(FinderMethod m, bool half)
    : subtractHalf(half), method(m), scratch(ProcessBlock::kMaxFrames)
{
    found.reserve(ProcessBlock::kMaxFrames);
}

const std::vector<uint64_t>& TriggerFinder::processTriggerIndices(const float* trigger, unsigned long frames)
{
    found.clear();
    frames = std::min(frames, ProcessBlock::kMaxFrames);
    if (trigger == nullptr || frames == 0)
        return found;
    if (method == kMaximumSearch)
        findMaxima(trigger, frames);
    else
        findCrossings(trigger, frames);
    return found;
}

bool TriggerFinder::isIndexTriggered(unsigned long index) const
{
    // The binary search is valid because both finders push indices in ascending order.
    return std::binary_search(found.begin(), found.end(), static_cast<uint64_t>(index));
}

namespace
{
// Whether any value is above 0 (or NaN): positive floats are exactly those
// whose bits read as a positive int32, and an integer maximum vectorises.
bool anyAboveZero(const float* values, unsigned long n)
{
    int32_t largest = INT32_MIN;
    for (unsigned long i = 0; i < n; ++i)
        largest = std::max(largest, std::bit_cast<int32_t>(values[i]));
    return largest > 0;
}
} // namespace

void TriggerFinder::findMaxima(const float* trigger, unsigned long frames)
{
    // Most calls carry no mark at all.
    if (!anyAboveZero(trigger, frames))
        return;
    unsigned long start = 0;
    while (start < frames)
    {
        float largest = 0.0f;
        unsigned long at = 0;
        // Each pass takes the largest value after the last hit, so a smaller peak before a larger
        // one is skipped: {0.5, 1, 0, 0.5} gives 1 then 3.
        SP::max_index(trigger + start, &largest, &at, frames - start);
        if (!(largest > 0.0f))
            break;
        found.push_back(start + at);
        start += at + 1;
    }
}

void TriggerFinder::findCrossings(const float* trigger, unsigned long frames)
{
    const float* s = trigger;
    if (subtractHalf)
    {
        SP::add_s(trigger, -0.5f, scratch.data(), frames);
        s = scratch.data();
    }
    // After reset the remembered sample is 0, so a first call never fires on index 0.
    if (lastSample < 0.0f && s[0] >= 0.0f)
        found.push_back(0);
    unsigned long from = 0;
    while (from + 1 < frames)
    {
        unsigned long last = 0, count = 0;
        SP::zero_crossings_index(s + from, 1, &last, &count, frames - from);
        if (count == 0)
            break;
        from += last;
        // Keeps only crossings that end at or above 0, dropping downward ones.
        if (s[from] >= 0.0f)
            found.push_back(from);
    }
    lastSample = s[frames - 1];
}
} // namespace ZeloraDSP
