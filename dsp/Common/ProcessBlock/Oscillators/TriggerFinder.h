#pragma once
#include <cstdint>
#include <vector>

namespace ZeloraDSP
{
// Turns a trigger signal into the frame positions where it fires.
class TriggerFinder
{
public:
    enum FinderMethod : int
    {
        // Repeatedly the first position of the largest remaining value, while above 0.
        kMaximumSearch = 0,
        // Positions where the signal crosses 0 upward (0.5 with subtract-half).
        kUpwardZeroCrossings = 1,
    };

    TriggerFinder(FinderMethod method, bool subtractHalf);

    // Positions found in this call, ascending; valid until the next call. A
    // null trigger buffer yields none.
    const std::vector<uint64_t>& processTriggerIndices(const float* trigger, unsigned long frames);
    bool isIndexTriggered(unsigned long index) const;

    // Forgets the previous call's last sample (crossings at a call boundary).
    void reset() { lastSample = 0.0f; }

private:
    void findMaxima(const float* trigger, unsigned long frames);
    void findCrossings(const float* trigger, unsigned long frames);

    bool subtractHalf;
    FinderMethod method;
    std::vector<uint64_t> found;
    std::vector<float> scratch;
    float lastSample = 0.0f;
};
} // namespace ZeloraDSP
