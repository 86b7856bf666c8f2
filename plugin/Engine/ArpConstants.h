#pragma once
#include "Common/Parameters/ParameterBufferList.h"
#include "Instrument/Arpeggiator/ArpeggiatorPlayModes.h"

#include <vector>

// The play modes the product offers, in the order of the `PlayMode`
// parameter; copies of the note engine's named modes.
extern const ZeloraDSP::ArpeggiatorPlayModeList arpModes;

// One rhythm pattern: its steps, first step first; true plays the step,
// false skips or mutes it (1 to 8 steps).
using ArpPattern = std::vector<bool>;

// The 63 rhythm patterns that the `Pattern` parameter selects by index.
extern const std::vector<ArpPattern> patternList;

// The 37 parameters that modulation can reach (every destination of the
// widest destination list but "None"), each modulated per voice.
extern const std::vector<ZeloraDSP::ParameterElement> modulatedParameters;
