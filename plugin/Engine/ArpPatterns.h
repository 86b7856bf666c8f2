#pragma once
#include <vector>

// One rhythm pattern: its steps, first step first; true plays the step,
// false skips or mutes it (1 to 8 steps).
using ArpPattern = std::vector<bool>;

// The 63 rhythm patterns that the `Pattern` parameter selects by index.
extern const std::vector<ArpPattern> patternList;
