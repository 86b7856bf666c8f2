#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ZeloraDSP
{
class ParameterList;
}

namespace ParameterLayout
{
// One host parameter per DSP parameter, in the list's order: on/off
// parameters become juce::AudioParameterBool, integer ones
// juce::AudioParameterInt, every other one juce::AudioParameterFloat, whose
// mapped ranges keep normalised values on a 0.001 grid. Display-only slots get
// none. Each reads back the texts it shows, as a host hands it typed values;
// text that names no value leaves it where it is.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(ZeloraDSP::ParameterList& parameters);

// The normalised value on the grid of mapped ranges: the nearest multiple of
// 0.001, halves away from zero, in single precision.
float roundToGrid(float normalised);
} // namespace ParameterLayout
