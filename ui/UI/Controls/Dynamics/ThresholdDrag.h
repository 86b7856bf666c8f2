#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/UIView.h"

// The vertical drag of a pair of dB thresholds in the double compressor and
// multiband band displays: one view height spans `dbRange` decibels; every
// threshold taken at the press moves by the drag from where it stood, and the
// lower never ends above the upper (the other one is moved along). Which
// thresholds a press takes is each display's own; the rest of the gesture is
// the View base's.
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

// The base of a display that drags its thresholds. A display's mouseDown
// calls beginPress() and then takes its thresholds into draggedParameters.
class View : public UIView
{
public:
    using DraggedParameter = ThresholdDrag::DraggedParameter;

    View() = default;
    ~View() override = default;

    // Moves what the press took; a right-button drag, a press that took
    // nothing or an empty view writes nothing.
    void mouseDrag(const juce::MouseEvent& event) override;
    // Lets go of what the press took; a right-button release belongs to the
    // container and keeps it.
    void mouseUp(const juce::MouseEvent& event) override;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;  // its undo manager; null until attached
    juce::RangedAudioParameter* upperThresholdParameter = nullptr; // the tree's, dB; null until attached
    juce::RangedAudioParameter* lowerThresholdParameter = nullptr;
    const float dbRange = 60.0f;
    std::vector<DraggedParameter> draggedParameters;
    float mouseDownHeight = 0.0f; // fraction of the height from the bottom

protected:
    // A left press opens an undo transaction, keeps its height and takes
    // nothing yet; false for a right press, which belongs to the container.
    bool beginPress(const juce::MouseEvent& event);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(View)
};
} // namespace ThresholdDrag
