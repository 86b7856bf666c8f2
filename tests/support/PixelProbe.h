#pragma once
// Pixel probes for drawings rendered into software images: the colour at a
// point, compared channel by channel with a tolerance, and a failure message
// that names the point and both colours.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace TestSupport
{
// "#AARRGGBB" of a colour, for failure messages.
inline std::string describe(juce::Colour c)
{
    return ("#" + c.toDisplayString(true)).toStdString();
}

// True when every channel (alpha included) of the pixel at (x, y) lies within
// `tolerance` of `expected`. Pixels are compared un-premultiplied, as
// juce::Image::getPixelAt reports them; a fully transparent pixel matches
// only a fully transparent expectation.
inline ::testing::AssertionResult pixelNear(const juce::Image& image, int x, int y, juce::Colour expected,
                                            int tolerance = 8)
{
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the " << image.getWidth()
                                             << " x " << image.getHeight() << " image";
    const auto actual = image.getPixelAt(x, y);
    const bool bothClear = actual.getAlpha() == 0 && expected.getAlpha() == 0;
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    const bool matches =
        bothClear
        || (near(actual.getAlpha(), expected.getAlpha())
            && (expected.getAlpha() == 0
                || (near(actual.getRed(), expected.getRed()) && near(actual.getGreen(), expected.getGreen())
                    && near(actual.getBlue(), expected.getBlue()))));
    if (matches)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(actual) << ", expected "
                                         << describe(expected) << " within " << tolerance;
}

inline ::testing::AssertionResult pixelNear(const juce::Image& image, juce::Point<float> at, juce::Colour expected,
                                            int tolerance = 8)
{
    return pixelNear(image, juce::roundToInt(at.x), juce::roundToInt(at.y), expected, tolerance);
}

// The point at fractions (fx, fy) across and down `area`: where a probe lands
// on a control whose bounds in the picture are `area`.
inline juce::Point<float> pointIn(juce::Rectangle<int> area, float fx, float fy)
{
    return {(float)area.getX() + fx * (float)area.getWidth(), (float)area.getY() + fy * (float)area.getHeight()};
}

// True when at least one pixel of `area` lies within `tolerance` of
// `expected`: for thin, anti-aliased strokes whose fully covered pixel moves
// with the window size.
inline ::testing::AssertionResult somePixelNear(const juce::Image& image, juce::Rectangle<int> area,
                                                juce::Colour expected, int tolerance = 8)
{
    const auto inside = area.getIntersection(image.getBounds());
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            if (pixelNear(image, x, y, expected, tolerance))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no pixel of " << area.toString().toStdString() << " is within "
                                         << tolerance << " of " << describe(expected);
}

// True when some pixel of `area` shows `colour` laid over `under` at a cover
// of at least `share`: the mark of a stroke of that colour, wherever the
// anti-aliasing of a thin line falls at the picture's size.
inline ::testing::AssertionResult somePixelCovered(const juce::Image& image, juce::Rectangle<int> area,
                                                   juce::Colour colour, juce::Colour under, float share = 0.6f,
                                                   int tolerance = 12)
{
    const float c[] = {colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue()};
    const float u[] = {under.getFloatRed(), under.getFloatGreen(), under.getFloatBlue()};
    float span = 0.0f;
    for (int i = 0; i < 3; ++i)
        span += (c[i] - u[i]) * (c[i] - u[i]);
    if (span == 0.0f)
        return ::testing::AssertionFailure() << describe(colour) << " cannot be told from " << describe(under);
    const auto inside = area.getIntersection(image.getBounds());
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const auto p = image.getPixelAt(x, y);
            const float v[] = {p.getFloatRed(), p.getFloatGreen(), p.getFloatBlue()};
            float s = 0.0f;
            for (int i = 0; i < 3; ++i)
                s += (v[i] - u[i]) * (c[i] - u[i]);
            s /= span;
            if (s < share || s > 1.05f)
                continue;
            bool near = true;
            for (int i = 0; i < 3; ++i)
                near = near && std::abs(v[i] - (u[i] + s * (c[i] - u[i]))) * 255.0f <= (float)tolerance;
            if (near)
                return ::testing::AssertionSuccess();
        }
    return ::testing::AssertionFailure() << "no pixel of " << area.toString().toStdString() << " shows "
                                         << describe(colour) << " over " << describe(under) << " at a cover of "
                                         << share << " or more";
}

// Number of pixels of `area` in a strong colour: channels at least `chroma`
// apart. White, greys and the editor's background have none; for drawings
// whose colours vary along them (gradients, fading marks).
inline int countColouredPixels(const juce::Image& image, juce::Rectangle<int> area, int chroma = 60)
{
    int count = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt(x, y);
            const int high = std::max({p.getRed(), p.getGreen(), p.getBlue()});
            const int low = std::min({p.getRed(), p.getGreen(), p.getBlue()});
            count += high - low >= chroma ? 1 : 0;
        }
    return count;
}

// A software ARGB image cleared to `fill` (transparent by default): what a
// test paints into. Software, so that no display is needed.
inline juce::Image makeCanvas(int width, int height, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    if (!fill.isTransparent())
        image.clear(image.getBounds(), fill);
    return image;
}
} // namespace TestSupport
