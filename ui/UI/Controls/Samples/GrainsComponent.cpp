#include "UI/Controls/Samples/GrainsComponent.h"

#include <algorithm>
#include <cmath>

#include "LookAndFeel/CommonLookAndFeel.h"

namespace
{
constexpr float kPi = 3.1415927f;
constexpr int kGrainFloats = 10;
} // namespace

GrainsComponent::GrainsComponent() : grainColours{Zelora::red, Zelora::green, Zelora::yellow, Zelora::blue}
{
    setOpaque(false);
    setFramesPerSecond(30);
}

void GrainsComponent::setGrains(int count, float** newGrains)
{
    grains.clear();
    if (count < 1 || newGrains == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const float* in = newGrains[i];
        if (in == nullptr)
            continue;
        GranulizerGrain grain;
        grain.distance = in[0];
        grain.size = in[1];
        grain.horizontal = in[2];
        // Truncated toward zero; a value no int holds is no colour of the list.
        grain.colourIndex = std::abs(in[3]) < 1.0e6f ? (int)in[3] : -1;
        grain.vertical = in[4];
        grain.thickness = in[5];
        grain.progress = in[6];
        grain.reversed = in[7] != 0.0f;
        grain.envelopeShape = in[8];
        grain.extra = in[kGrainFloats - 1];
        grains.push_back(grain);
    }
}

juce::Point<float> GrainsComponent::spaceToScreen(float width, float height, const float* point)
{
    const float x = point[0], y = point[1], z = point[2];
    const float sx = width * (x / z + 1.0f) * 0.5f;
    const float sy = height * (1.0f - (y / z + 1.0f) * 0.5f);
    if (z == 0.0f || std::isnan(sx) || std::isnan(sy))
        return {-1.0f, -1.0f};
    return {sx, sy};
}

// Each grain is a stroke from its point to `size` x `progress` further in
// depth (nearer when reversed), fading with depth, its width following an
// envelope over the grain's life: zero at birth and death, full in between,
// with edges that shorten as size and envelope shape grow.
void GrainsComponent::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    for (const auto& grain : grains)
    {
        const float z = grain.distance / 10000.0f + 0.1f;
        const float x = 0.1f * grain.horizontal;
        const float y = 0.2f * (grain.vertical - 0.5f) + 0.01f;
        float reach = grain.size / 10000.0f * grain.progress;
        if (grain.reversed)
            reach = -reach;

        const float s = std::min(1.0f, std::sqrt(grain.size / 2000.0f));
        const float e = 1.0f / ((s * 10.0f * grain.envelopeShape + 1.0f) * 2.0f);
        const float p = grain.progress;
        float env = 1.0f;
        if (p < e)
            env = std::cos(p * kPi / e + kPi);
        else if (p > 1.0f - e)
            env = std::cos((1.0f - p) * kPi / e + kPi);
        const float width = lw * grain.thickness * (env + 1.0f) * 3.0f;
        if (!(width > 0.0f))
            continue; // at birth and death the grain has no thickness

        const float from[3] = {x, y, z};
        const float to[3] = {x, y, z + reach};
        stroke.clear();
        stroke.startNewSubPath(spaceToScreen(W, H, from));
        stroke.lineTo(spaceToScreen(W, H, to));

        const bool known = grain.colourIndex >= 0 && grain.colourIndex < (int)grainColours.size();
        const auto colour = grainColours[known ? (size_t)grain.colourIndex : grainColours.size() - 1];
        const float alpha = 1.0f - (z - 0.1f) / 10.0f;
        g.setColour(colour.withAlpha(std::isnan(alpha) ? 0.0f : juce::jlimit(0.0f, 1.0f, alpha)));
        g.strokePath(stroke, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds(), (int)lw);
}
