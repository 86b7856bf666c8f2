#include "Processors/ParameterLayout.h"

#include <cmath>

#include "Common/Parameters/ParameterList.h"

namespace
{
using ZeloraDSP::Parameter;

juce::NormalisableRange<float> rangeOf(const Parameter& p)
{
    using RemapFunction = juce::NormalisableRange<float>::ValueRemapFunction;
    RemapFunction snap = nullptr;
    if (p.snap)
        snap = p.snap;
    if (p.fromNormalised == nullptr || p.toNormalised == nullptr)
        return {p.min, p.max, nullptr, nullptr, snap};

    auto fromNormalised = p.fromNormalised;
    auto toNormalised = p.toNormalised;
    return {p.min, p.max,
            [fromNormalised](float start, float end, float normalised) {
                float value = ParameterLayout::roundToGrid(normalised);
                fromNormalised(start, end, &value, 1);
                return value;
            },
            [toNormalised](float start, float end, float value) {
                toNormalised(start, end, &value, 1);
                return ParameterLayout::roundToGrid(value);
            },
            snap};
}
} // namespace

namespace ParameterLayout
{
float roundToGrid(float normalised)
{
    const float steps = normalised / 0.001f;
    return std::trunc(steps + std::copysign(0.49999997f, steps)) * 0.001f;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(ZeloraDSP::ParameterList& parameters)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (auto* p : parameters.dspParameters)
    {
        const juce::String id(p->name);
        const juce::ParameterID parameterId(id, 1);

        if (p->unit == ZeloraDSP::kUnitOnOff)
        {
            layout.add(std::make_unique<juce::AudioParameterBool>(parameterId, id, p->defaultValue != 0.0f));
        }
        else if (p->unit == ZeloraDSP::kUnitInteger)
        {
            const auto labelFunction = p->labelFunction;
            auto attributes = juce::AudioParameterIntAttributes().withStringFromValueFunction(
                [p, labelFunction](int value, int) {
                    return juce::String(labelFunction != nullptr ? labelFunction(value)
                                                                 : p->stringFromValue(static_cast<float>(value)));
                });
            layout.add(std::make_unique<juce::AudioParameterInt>(parameterId, id, static_cast<int>(p->min),
                                                                 static_cast<int>(p->max),
                                                                 static_cast<int>(p->defaultValue), attributes));
        }
        else
        {
            auto attributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction(
                [p](float value, int) { return juce::String(p->stringFromValue(value)); });
            layout.add(std::make_unique<juce::AudioParameterFloat>(parameterId, id, rangeOf(*p), p->defaultValue,
                                                                   attributes));
        }
    }
    return layout;
}
} // namespace ParameterLayout
