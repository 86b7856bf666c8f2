#pragma once
// Draws look-and-feels into software images: a component of the right size
// is made for each draw and handed to the look-and-feel directly, as the
// framework's paint would.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "support/PixelProbe.h"

namespace TestSupport
{
// One expected colour at one point.
struct Probe
{
    float x, y;
    juce::Colour colour;
    int tolerance = 8;
};

// One row of a probe table: a named drawing and the colours it must show.
struct ProbeCase
{
    std::string name;
    std::function<juce::Image()> draw;
    std::vector<Probe> probes;
};

inline void checkProbes(const ProbeCase& c)
{
    SCOPED_TRACE(c.name);
    const auto image = c.draw();
    for (const auto& p : c.probes)
        EXPECT_TRUE(pixelNear(image, juce::roundToInt(p.x), juce::roundToInt(p.y), p.colour, p.tolerance));
}

// Number of pixels in `area` within `tolerance` of `colour` (alpha included).
inline int countPixels(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8)
{
    int count = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixelNear(image, x, y, colour, tolerance))
                ++count;
    return count;
}
} // namespace TestSupport
