#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

// The vertical drag of a pair of dB thresholds in the double compressor and
// multiband band displays: one view height spans `dbRange` decibels; every
// threshold taken at the press moves by the drag from where it stood, and the
// lower never ends above the upper (the other one is moved along). Which
// thresholds a press takes is each display's own.
namespace ThresholdDrag
{
struct DraggedParameter
{
    juce::RangedAudioParameter* parameter = nullptr;
    float startValue = 0.0f; // normalised on the grid, at the press
};

// A height (0..1 from the bottom) in dB, limited to -dbRange..0.
float heightToDb(float height, float dbRange);

// Writes the dragged thresholds for the pointer at `height` after a press at
// `pressHeight` (both 0..1 from the bottom), keeping the pair in order.
void drag(const std::vector<DraggedParameter>& dragged, float height, float pressHeight, float dbRange,
          juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower);
} // namespace ThresholdDrag
