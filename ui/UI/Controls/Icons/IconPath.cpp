/*
 * Builds each icon from the box size alone, with sizes taken as fractions of h (margins also of
 * w), so every icon scales with its box. Each call returns a new path.
 */
#include "UI/Controls/Icons/IconPath.h"

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
}

juce::Path UndoPath::path(float, float, float w, float h)
{
    const float r = 0.2f * h;
    const float s = 0.12f * h;
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const float x0 = cx - r;
    const float y0 = cy - r;

    juce::Path p;
    // The arrowhead's tip sits at the left end of the top stroke, and the head opens to the right
    // with a side of s.
    p.addTriangle(x0, y0, x0 + s, y0 - s / 2.0f, x0 + s, y0 + s / 2.0f);
    p.startNewSubPath(x0, y0);
    p.lineTo(cx, y0);
    // Angle 0 is twelve o'clock in juce, so this clockwise arc runs from the top of the circle
    // around its right side to the bottom. false joins it to the top stroke.
    p.addCentredArc(cx, cy, r, r, 0.0f, 0.0f, kPi, false);
    p.lineTo(x0 + s / 2.0f, cy + r);
    return p;
}

juce::Path DicePath::path(float, float, float w, float h)
{
    const float d = 0.64f * h;
    const float q = 0.02f * h;
    // The four corner pips sit a quarter of the die's side from the centre.
    const float o = d / 4.0f;
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;

    juce::Path p;
    p.addRoundedRectangle((w - d) / 2.0f, (h - d) / 2.0f, d, d, 0.1f * d);
    const juce::Point<float> dots[] = {
        {cx, cy}, {cx - o, cy - o}, {cx - o, cy + o}, {cx + o, cy - o}, {cx + o, cy + o}};
    for (auto dot : dots)
    {
        // A new subpath per pip keeps the circles from being joined to one another or to the die
        // outline.
        p.startNewSubPath(dot);
        p.addCentredArc(dot.x, dot.y, q, q, 0.0f, 0.0f, 2.0f * kPi, false);
    }
    return p;
}

juce::Path WebUrlPath::path(float, float, float w, float h)
{
    const float mx = 0.15f * w;
    const float my = 0.15f * h;

    juce::Path p;
    p.startNewSubPath(w / 2.0f, my);
    p.lineTo(mx, my);
    p.lineTo(mx, h - my);
    p.lineTo(w - mx, h - my);
    p.lineTo(w - mx, h / 2.0f);

    p.startNewSubPath(w / 2.0f, h / 2.0f);
    p.lineTo(w - mx, my);
    // Two arms 1.5 margins long meet at the top-right corner, drawn out and back, to form the
    // arrowhead.
    p.lineTo(w - 2.5f * mx, my);
    p.lineTo(w - mx, my);
    p.lineTo(w - mx, 2.5f * my);
    return p;
}

juce::Path StarPath::path(float, float, float, float h)
{
    juce::Path p;
    // Centring on (h/2, h/2) keeps the star in the left h x h square for any w.
    p.addStar({h / 2.0f, h / 2.0f}, 5, 0.15f * h, 0.35f * h, 0.0f);
    return p;
}

juce::Path PresetPackPath::path(float, float, float w, float h)
{
    const float mx = 0.18f * w;
    const float my = 0.25f * h;
    const float t = 0.08f * h;

    juce::Path p;
    p.startNewSubPath(mx, my);
    p.lineTo(mx, h - my);
    p.lineTo(w - mx, h - my);
    // The top edge steps down by t at the centre line, which leaves the raised tab on the left
    // half.
    p.lineTo(w - mx, my + t);
    p.lineTo(w / 2.0f, my + t);
    p.lineTo(w / 2.0f, my);
    p.closeSubPath();
    return p;
}
