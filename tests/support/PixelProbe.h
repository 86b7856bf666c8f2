#pragma once
// Pixel probes for drawings rendered into software images: the colour at a
// point, compared channel by channel with a tolerance, and a failure message
// that names the point and both colours.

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
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the "
                                             << image.getWidth() << " x " << image.getHeight() << " image";
    const auto actual = image.getPixelAt(x, y);
    const bool bothClear = actual.getAlpha() == 0 && expected.getAlpha() == 0;
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    const bool matches = bothClear || (near(actual.getAlpha(), expected.getAlpha())
                                       && (expected.getAlpha() == 0
                                           || (near(actual.getRed(), expected.getRed())
                                               && near(actual.getGreen(), expected.getGreen())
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
