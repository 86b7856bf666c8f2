#pragma once
#include <map>

// The product's randomising policy: shapes each drawn value so that a random
// set stays musical (mostly on-grid rates, a full chance, no MIDI trigger...).
class ArpRandomizeRules
{
public:
    // The value to use for parameter `index` when `value` was drawn for it;
    // `chosen` holds the values already decided in the same pass, by index.
    // Unknown indices keep their value. Draws from the C library's rand().
    static float fineTune(const std::map<int, float>& chosen, int index, float value);
};
