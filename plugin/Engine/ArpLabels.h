#pragma once
#include <string>

// Texts of the choice parameters by index; presets store these parameters by
// the same texts. An index outside a list gives the nearest entry's text.

std::string arpModeIndexToString(int index);
std::string syncRateFilterIndexToString(int index);
std::string patternModeIndexToString(int index);
std::string patternIndexToString(int index);
std::string sequenceRepeatsIndexToString(int index);
std::string addBassIndexToString(int index);
std::string lfoSyncModeIndexToString(int index);
std::string sequencerStepsPerBeatIndexToString(int index);
std::string coarseToString(int index);
std::string delaySyncModeIndexToString(int index);
