/*
 * Paints a step's footer band: it fills the band with the step's colour, then strokes a white
 * pictogram of the curve mode read from the atomic that the step writes. The pictogram sits in a
 * centred box whose size is the smaller of half the width and three quarters of the height. The
 * box spans from a quarter to three quarters of the band's height. The ramp and S-curve pictograms
 * add half-circles at their ends.
 */
#include "UI/Controls/Curves/CurveSequencerStepFooter.h"

#include <algorithm>
#include <cmath>

#include "LookAndFeel/CommonLookAndFeel.h"

namespace
{
// Half of a circle, angles clockwise from twelve o'clock.
void addHalfCircle(juce::Path& path, float cx, float cy, float radius, float from, float to)
{
    // The angles are in radians; the final true starts a new sub-path, so each arc stands apart
    // from the strokes before it.
    path.addCentredArc(cx, cy, radius, radius, 0.0f, from, to, true);
}

// 0 at u = 0, 1 at u = 1, flat at both ends.
float easeInOut(float u)
{
    // u = 0 gives sin(-pi/2) = -1, so 0; u = 0.5 gives 0.5; u = 1 gives 1.
    return 0.5f * std::sin(u * juce::MathConstants<float>::pi - juce::MathConstants<float>::halfPi) + 0.5f;
}
} // namespace

void CurveSequencerStepFooter::setColor(juce::Colour colour)
{
    color = colour;
    repaint();
}

void CurveSequencerStepFooter::setIsGrey(bool grey)
{
    isGrey = grey;
    repaint();
}

void CurveSequencerStepFooter::paint(juce::Graphics& g)
{
    g.setColour(isGrey ? color.withAlpha(0.2f) : color);
    g.fillAll();

    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = 0.25f * H;
    const float b = 0.75f * H;
    const float m = (t + b) / 2.0f;
    // Worked: W 40 and H 20 give size min(20, 15) = 15, xl 12.5, xr 27.5 and r 3.
    const float size = std::min(0.5f * W, 0.75f * H);
    const float xl = (W - size) / 2.0f;
    const float xr = xl + size;
    const float r = size / 5.0f;
    const float pi = juce::MathConstants<float>::pi;

    pictogram.clear();
    switch (curveMode.load(std::memory_order_relaxed))
    {
    case kHold:
        pictogram.startNewSubPath(xl, b);
        pictogram.lineTo(xl, t);
        pictogram.lineTo(xr, t);
        pictogram.lineTo(xr, b);
        break;
    case kRamp:
        // End markers as half-circles on the mid line, joined by a horizontal stroke through the
        // middle.
        addHalfCircle(pictogram, xl, m, r, 0.0f, -pi);
        addHalfCircle(pictogram, xr, m, r, pi, 0.0f);
        pictogram.startNewSubPath(xr, m);
        pictogram.lineTo(xl, m);
        break;
    case kRampUp:
        pictogram.startNewSubPath(xl, b);
        pictogram.lineTo(xr, t);
        break;
    case kRampDown:
        pictogram.startNewSubPath(xl, t);
        pictogram.lineTo(xr, b);
        break;
    case kSCurve:
        addHalfCircle(pictogram, xl, b, r, 0.0f, -pi);
        addHalfCircle(pictogram, xr, t, r, pi, 0.0f);
        pictogram.startNewSubPath(xl, b);
        for (int i = 0; i <= 10; ++i)
        {
            const float u = (float)i / 10.0f;
            const float s = easeInOut(u);
            // y moves from the bottom b to the top t as s goes from 0 to 1, easing at both ends.
            pictogram.lineTo(xl + u * (xr - xl), b + s * (t - b));
        }
        pictogram.lineTo(xr, t);
        break;
    default:
        // An unknown mode leaves only the colour fill, with no pictogram.
        return;
    }
    g.setColour(isGrey ? juce::Colours::white.withAlpha(Zelora::kGreyAlpha) : juce::Colours::white);
    g.strokePath(pictogram, juce::PathStrokeType(CommonLookAndFeel::getLineWidth()));
}
