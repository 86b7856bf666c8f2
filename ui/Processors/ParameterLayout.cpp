/*
 * Turns each DSP parameter into a JUCE host parameter whose value texts come from the parameter
 * itself and read back in both directions. Parameters with both mapping functions get a range
 * whose normalised side is kept on a 0.001 grid by roundToGrid. Each parameter's text reader
 * shares a Built record with the loop in createParameterLayout, which fills it in once the host
 * parameter exists, so unreadable text can fall back to the parameter's current value. The DSP
 * parameters are captured by pointer, so the ParameterList must outlive the layout's parameters.
 */
#include "Processors/ParameterLayout.h"

#include <cmath>
#include <memory>
#include <optional>

#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterTextReader.h"

namespace
{
using ZeloraDSP::Parameter;

juce::NormalisableRange<float> rangeOf(const Parameter& p)
{
    using RemapFunction = juce::NormalisableRange<float>::ValueRemapFunction;
    RemapFunction snap = nullptr;
    if (p.snap)
        snap = p.snap;
    // Without both mapping functions the range is plain linear from min to max, and no grid
    // applies.
    if (p.fromNormalised == nullptr || p.toNormalised == nullptr)
        return {p.min, p.max, nullptr, nullptr, snap};

    auto fromNormalised = p.fromNormalised;
    auto toNormalised = p.toNormalised;
    return {p.min, p.max,
            [fromNormalised](float start, float end, float normalised) {
                // Rounding before mapping and after it means every normalised value the range
                // takes in or hands out is a multiple of 0.001.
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

// The host parameter that a text function belongs to, known once it is
// built: text that names no value leaves it where it is.
struct Built
{
    // Null while the text functions are being built and until the host parameter is stored, so a
    // read before then falls back to the default value.
    juce::RangedAudioParameter* parameter = nullptr;

    float currentPlain(float fallback) const
    {
        return parameter != nullptr ? parameter->convertFrom0to1(parameter->getValue()) : fallback;
    }
};

// A value read from text, moved to a neighbour on the 0.001 grid of a mapped
// range when the host's own rounding would show it otherwise: "1.0s", read
// as exactly one second, must not come back as the "999ms" just below it.
float onGridShownAs(Parameter& p, const juce::RangedAudioParameter* host, float plain)
{
    if (host == nullptr || p.fromNormalised == nullptr || p.toNormalised == nullptr)
        return plain;
    const auto& range = host->getNormalisableRange();
    const float normalised = range.convertTo0to1(plain);
    // The text the read value itself would show is the target that a neighbour must match.
    const auto wanted = p.stringFromValue(plain);
    // The exact grid point is tried first, then the one below, then the one above; candidates
    // outside 0..1 are skipped, and if none matches, the read value is returned unchanged.
    for (float candidate : {normalised, normalised - 0.001f, normalised + 0.001f})
    {
        if (candidate < 0.0f || candidate > 1.0f)
            continue;
        const float value = range.convertFrom0to1(candidate);
        if (p.stringFromValue(value) == wanted)
            return value;
    }
    return plain;
}

// On and off as JUCE reads them, in any case and with spaces around, then
// whatever else the parameter's own texts and numbers name.
std::optional<bool> boolFromText(Parameter& p, const juce::String& text)
{
    const auto word = text.trim().toLowerCase();
    for (const char* on : {"on", "yes", "true"})
        if (word == on)
            return true;
    for (const char* off : {"off", "no", "false"})
        if (word == off)
            return false;
    // The untrimmed text goes to the parameter's own reader; any number of 0.5 or more counts as
    // on.
    if (const auto v = ZeloraDSP::ParameterTextReader::valueFromText(p, text.toStdString()))
        return *v >= 0.5f;
    return std::nullopt;
}
} // namespace

namespace ParameterLayout
{
float roundToGrid(float normalised)
{
    const float steps = normalised / 0.001f;
    // The offset is the largest float below a half: 0.2346 gives 234.6 + 0.49999997, which
    // truncates to 235 and so to 0.235. An exact 12.5 still sums to 13 in single precision, so
    // halves go away from zero, while a step count just under a half cannot be carried up to one
    // as adding 0.5 would.
    return std::trunc(steps + std::copysign(0.49999997f, steps)) * 0.001f;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(ZeloraDSP::ParameterList& parameters)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (auto* p : parameters.dspParameters)
    {
        const juce::String id(p->name);
        const juce::ParameterID parameterId(id, 1);

        // Every host parameter reads back the texts it writes.
        auto built = std::make_shared<Built>();
        std::unique_ptr<juce::RangedAudioParameter> hostParameter;
        if (p->unit == ZeloraDSP::kUnitOnOff)
        {
            auto attributes =
                juce::AudioParameterBoolAttributes().withValueFromStringFunction([p, built](const juce::String& text) {
                    // Text that is neither a known word nor a number keeps the current on or off
                    // state.
                    return boolFromText(*p, text).value_or(built->currentPlain(p->defaultValue) >= 0.5f);
                });
            hostParameter = std::make_unique<juce::AudioParameterBool>(parameterId, id, p->defaultValue != 0.0f,
                                                                       attributes);
        }
        else if (p->unit == ZeloraDSP::kUnitInteger)
        {
            const auto labelFunction = p->labelFunction;
            auto attributes =
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction([p, labelFunction](int value, int) {
                        return juce::String(labelFunction != nullptr ? labelFunction(value)
                                                                     : p->stringFromValue(static_cast<float>(value)));
                    })
                    .withValueFromStringFunction([p, built](const juce::String& text) {
                        const auto v = ZeloraDSP::ParameterTextReader::valueFromText(*p, text.toStdString());
                        // Fractional readings are rounded to the nearest integer, and text that
                        // cannot be read keeps the current value.
                        return juce::roundToInt(v.value_or(built->currentPlain(p->defaultValue)));
                    });
            // The casts truncate toward zero, so a minimum of 2.7 becomes 2.
            hostParameter = std::make_unique<juce::AudioParameterInt>(parameterId, id, static_cast<int>(p->min),
                                                                      static_cast<int>(p->max),
                                                                      static_cast<int>(p->defaultValue), attributes);
        }
        else
        {
            auto attributes = juce::AudioParameterFloatAttributes()
                                  .withStringFromValueFunction([p](float value, int) {
                                      return juce::String(p->stringFromValue(value));
                                  })
                                  .withValueFromStringFunction([p, built](const juce::String& text) {
                                      const auto v = ZeloraDSP::ParameterTextReader::valueFromText(*p,
                                                                                                   text.toStdString());
                                      if (!v)
                                          return built->currentPlain(p->defaultValue);
                                      return onGridShownAs(*p, built->parameter, *v);
                                  });
            hostParameter = std::make_unique<juce::AudioParameterFloat>(parameterId, id, rangeOf(*p), p->defaultValue,
                                                                        attributes);
        }
        // Only from here on do the text readers see the live value instead of the default.
        built->parameter = hostParameter.get();
        layout.add(std::move(hostParameter));
    }
    return layout;
}
} // namespace ParameterLayout
