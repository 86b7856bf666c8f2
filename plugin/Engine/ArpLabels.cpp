/*
 * Turns the index of each choice parameter into its display text. Most lists are function-local
 * statics built on first call and read through textAt, which clamps the index to the list's
 * bounds. The pattern and coarse texts are formatted from the number itself. For example,
 * sequenceRepeatsIndexToString gives "Inf" for 0, "3" for 3, and "16" for 20 after clamping.
 */
#include "ArpLabels.h"

#include "ArpConstants.h"

#include <algorithm>
#include <vector>

namespace
{
// Nothing in the product asks for an index outside a list; clamping keeps a
// stray one from reading past it.
template <typename List>
int clampIndex(const List& list, int index)
{
    // The upper bound is size - 1. With the three bass-less texts plus "Off", an index of 7 clamps
    // to 3 and reads "-3oct"; -2 clamps to 0.
    return std::clamp(index, 0, static_cast<int>(list.size()) - 1);
}

std::string textAt(const std::vector<std::string>& texts, int index)
{
    return texts[static_cast<size_t>(clampIndex(texts, index))];
}
} // namespace

std::string arpModeIndexToString(int index)
{
    // Each arpModes entry carries a name, and the clamp is taken against that list's own size.
    return arpModes[static_cast<size_t>(clampIndex(arpModes, index))].name;
}

std::string syncRateFilterIndexToString(int index)
{
    static const std::vector<std::string> texts = {"All", "No Triplets", "Only Triplets"};
    return textAt(texts, index);
}

std::string patternModeIndexToString(int index)
{
    static const std::vector<std::string> texts = {"Next", "Mute"};
    return textAt(texts, index);
}

std::string patternIndexToString(int index)
{
    // Only 0 has a word. Any other index is printed unclamped, so -2 reads "-2".
    return index == 0 ? "Off" : std::to_string(index);
}

std::string sequenceRepeatsIndexToString(int index)
{
    // The lambda runs once: "Inf" sits at index 0, then "1" to "16" at indexes 1 to 16, so an
    // index equals its repeat count.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list = {"Inf"};
        for (int repeats = 1; repeats <= 16; ++repeats)
            list.push_back(std::to_string(repeats));
        return list;
    }();
    return textAt(texts, index);
}

std::string addBassIndexToString(int index)
{
    static const std::vector<std::string> texts = {"Off", "-1oct", "-2oct", "-3oct"};
    return textAt(texts, index);
}

std::string lfoSyncModeIndexToString(int index)
{
    static const std::vector<std::string> texts = {"Free", "Sync", "Beat"};
    return textAt(texts, index);
}

std::string sequencerStepsPerBeatIndexToString(int index)
{
    static const std::vector<std::string> texts = {"Off", "4 bars", "2 bars", "1 bar", "1/2",  "1/4",
                                                   "1/8", "1/8T",   "1/16",   "1/16T", "1/32", "1/64"};
    return textAt(texts, index);
}

std::string coarseToString(int index)
{
    // Index 0 shows as "0.5"; every other index shows as its own integer, unclamped.
    return index == 0 ? "0.5" : std::to_string(index);
}

std::string delaySyncModeIndexToString(int index)
{
    static const std::vector<std::string> texts = {"Free", "Sync"};
    return textAt(texts, index);
}
