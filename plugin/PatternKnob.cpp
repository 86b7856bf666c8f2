/*
 * Paints the pattern ring from the `pattern` and `step` copies its container keeps, reading
 * nothing from the audio thread itself. Each step is drawn as a wedge from the centre, followed by
 * a disc over the middle. All colours come from mainColor through two helpers that keep its alpha.
 */
#include "PatternKnob.h"

namespace
{
// Five sixths of the way to white, alpha kept: the step just played.
juce::Colour lightened(juce::Colour c)
{
    // Traced: channel 0 becomes 255 minus 42.5, truncated to 212, while 255 stays 255.
    const auto lift = [](juce::uint8 v) { return (juce::uint8)(int)(255.0f - (255.0f - (float)v) * 0.16666667f); };
    return juce::Colour(lift(c.getRed()), lift(c.getGreen()), lift(c.getBlue()), c.getAlpha());
}

// 0.4 of each colour channel, alpha kept: the centre disc.
juce::Colour darkened(juce::Colour c)
{
    // Traced: 200 becomes 80.
    const auto dim = [](juce::uint8 v) { return (juce::uint8)(int)((float)v * 0.4f); };
    return juce::Colour(dim(c.getRed()), dim(c.getGreen()), dim(c.getBlue()), c.getAlpha());
}

constexpr float kSegmentGap = 0.05f;        // radians left free on each side of a segment
constexpr juce::uint8 kRestAlpha = 0x4C;    // about 0.3
constexpr float kQuarterTurn = -1.5707964f; // step 0 at nine o'clock
} // namespace

void PatternKnob::paint(juce::Graphics& g)
{
    if (pattern == nullptr || pattern->size() < 2)
        return;
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const int count = (int)pattern->size();
    const float cx = 0.5f * w;
    const float cy = 0.5f * h;
    // The radius follows the height only; the width only places the centre. A hit on the step just
    // played grows by a tenth.
    const float r = 0.25f * h;
    const float hitRadius = 1.1f * r;
    // With 8 steps each wedge spans a quarter of pi, and the gap trims 0.05 rad from both of its
    // ends.
    const float angle = (float)(2.0 * juce::MathConstants<double>::pi / count);

    for (int i = 0; i < count; ++i)
    {
        const bool hit = (*pattern)[(size_t)i];
        juce::Colour colour = hit ? mainColor : mainColor.withAlpha(kRestAlpha);
        float radius = r;
        // step holds 1 plus the index, so 0 or a negative value matches no segment.
        if (i == step - 1)
        {
            if (hit)
                radius = hitRadius;
            colour = lightened(colour);
        }
        juce::Path segment;
        // Starting at the centre and closing after the arc turns each arc into a filled wedge.
        segment.startNewSubPath(cx, cy);
        segment.addCentredArc(cx, cy, radius, radius, kQuarterTurn, (float)i * angle + kSegmentGap,
                              (float)(i + 1) * angle - kSegmentGap, false);
        segment.closeSubPath();
        g.setColour(colour);
        g.fillPath(segment);
    }

    // With a height of 100, r is 25 and the disc radius is 15.625; at zero height the arc is
    // skipped and the filled path is empty.
    const float discRadius = r / 1.6f;
    juce::Path disc;
    disc.startNewSubPath(cx, cy);
    if (discRadius > 0.0f)
        disc.addCentredArc(cx, cy, discRadius, discRadius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    g.setColour(darkened(mainColor));
    g.fillPath(disc);
}
