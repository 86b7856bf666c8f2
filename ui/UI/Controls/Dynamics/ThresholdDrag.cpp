/*
 * Turns a vertical pointer drag into dB writes on threshold parameters. beginPress() opens an undo
 * transaction, records the press height and empties the dragged list, which the display then
 * fills. mouseDrag() moves each taken parameter by the height travelled, and mouseUp() drops the
 * list. After every write, keepOrder() checks the upper/lower pair and moves the other threshold
 * along if they crossed.
 */
#include "UI/Controls/Dynamics/ThresholdDrag.h"

#include <algorithm>

#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

namespace
{
float plainValue(const juce::RangedAudioParameter& p)
{
    // Reads the plain (un-normalised) value of the parameter.
    return p.convertFrom0to1(p.getValue());
}

// Moves the other threshold along when the one just written passed it.
void keepOrder(juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower,
               const juce::RangedAudioParameter* written)
{
    if (upper == nullptr || lower == nullptr)
        return;
    const float upperValue = plainValue(*upper);
    const float lowerValue = plainValue(*lower);
    // When the pair is already in order (lower ≤ upper), nothing is written.
    if (lowerValue <= upperValue)
        return;
    // The threshold just written wins. Writing upper = -20 while lower is -10 sets lower to -20.
    if (written == upper)
        writePlainValue(*lower, upperValue);
    else
        writePlainValue(*upper, lowerValue);
}
} // namespace

namespace ThresholdDrag
{
float heightToDb(float height, float dbRange)
{
    // With a range of 60, height 0.75 gives -15 dB. Heights above 1 clamp to 0 dB, and heights
    // below 0 clamp to -60 dB.
    return std::clamp(height * dbRange - dbRange, -dbRange, 0.0f);
}

void drag(const std::vector<DraggedParameter>& dragged, float height, float pressHeight, float dbRange,
          juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower)
{
    for (const auto& d : dragged)
    {
        // The new height is start + travel. Start 0.5, press at 0.4 and pointer at 0.6 give 0.7,
        // which is -18 dB for a range of 60.
        writePlainValue(*d.parameter, heightToDb(height - pressHeight + d.startValue, dbRange));
        keepOrder(upper, lower, d.parameter);
    }
}

bool View::beginPress(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return false;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    // Flips y so that 0 is the bottom. A zero-height view records 0 instead of dividing by zero.
    mouseDownHeight = getHeight() > 0 ? 1.0f - event.position.y / (float)getHeight() : 0.0f;
    draggedParameters.clear();
    return true;
}

void View::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || draggedParameters.empty() || getHeight() <= 0)
        return;
    ThresholdDrag::drag(draggedParameters, 1.0f - event.position.y / (float)getHeight(), mouseDownHeight, dbRange,
                        upperThresholdParameter, lowerThresholdParameter);
}

void View::mouseUp(const juce::MouseEvent& event)
{
    // A right release leaves the list in place.
    if (!event.mods.isRightButtonDown())
        draggedParameters.clear();
}
} // namespace ThresholdDrag
