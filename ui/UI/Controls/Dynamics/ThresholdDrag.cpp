#include "UI/Controls/Dynamics/ThresholdDrag.h"

#include <algorithm>

#include "Processors/PlainValueWrite.h"

namespace
{
float plainValue(const juce::RangedAudioParameter& p)
{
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
    if (lowerValue <= upperValue)
        return;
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
    return std::clamp(height * dbRange - dbRange, -dbRange, 0.0f);
}

void drag(const std::vector<DraggedParameter>& dragged, float height, float pressHeight, float dbRange,
          juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower)
{
    for (const auto& d : dragged)
    {
        writePlainValue(*d.parameter, heightToDb(height - pressHeight + d.startValue, dbRange));
        keepOrder(upper, lower, d.parameter);
    }
}
} // namespace ThresholdDrag
