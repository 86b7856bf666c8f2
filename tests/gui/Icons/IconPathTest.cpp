// Icon outlines at the coordinates their boxes give them.

#include <vector>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include "UI/Controls/Icons/IconPath.h"
#include "support/PixelProbe.h"
#include "support/Pictures.h"

namespace
{
struct Element
{
    juce::Path::Iterator::PathElementType type;
    juce::Point<float> end; // the element's last point
};

std::vector<Element> elementsOf(const juce::Path& path)
{
    std::vector<Element> out;
    juce::Path::Iterator it(path);
    while (it.next())
    {
        juce::Point<float> end;
        switch (it.elementType)
        {
        case juce::Path::Iterator::startNewSubPath:
        case juce::Path::Iterator::lineTo:
            end = {it.x1, it.y1};
            break;
        case juce::Path::Iterator::quadraticTo:
            end = {it.x2, it.y2};
            break;
        case juce::Path::Iterator::cubicTo:
            end = {it.x3, it.y3};
            break;
        case juce::Path::Iterator::closePath:
            break;
        }
        out.push_back({it.elementType, end});
    }
    return out;
}

std::vector<juce::Point<float>> subPathStarts(const juce::Path& path)
{
    std::vector<juce::Point<float>> starts;
    for (const auto& e : elementsOf(path))
        if (e.type == juce::Path::Iterator::startNewSubPath)
            starts.push_back(e.end);
    return starts;
}

// Bounds of each sub-path of the flattened outline, in order.
std::vector<juce::Rectangle<float>> subPathBounds(const juce::Path& path)
{
    std::vector<juce::Rectangle<float>> out;
    juce::PathFlatteningIterator it(path);
    while (it.next())
    {
        const juce::Rectangle<float> segment(juce::Point<float>(it.x1, it.y1), juce::Point<float>(it.x2, it.y2));
        if (it.subPathIndex == 0) // the first segment of a sub-path
            out.push_back(segment);
        else
            out.back() = out.back().getUnion(segment);
    }
    return out;
}

void expectPoint(juce::Point<float> actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-3f) << "x of (" << x << ", " << y << ")";
    EXPECT_NEAR(actual.y, y, 1e-3f) << "y of (" << x << ", " << y << ")";
}

TEST(IconPaths, UndoArrowHeadArcAndTail)
{
    UndoPath icon;
    const auto path = icon.path(0, 0, 100, 100);
    const auto elements = elementsOf(path);
    ASSERT_GE(elements.size(), 6u);
    // The head: a closed triangle pointing left.
    expectPoint(elements[0].end, 30, 30);
    expectPoint(elements[1].end, 42, 24);
    expectPoint(elements[2].end, 42, 36);
    // The stroke starts at the head's tip, runs right, round the right half
    // circle (centre 50/50, radius 20) and ends at (36, 70).
    const auto starts = subPathStarts(path);
    ASSERT_EQ(starts.size(), 2u);
    expectPoint(starts[1], 30, 30);
    expectPoint(elements.back().end, 36, 70);
    const auto bounds = path.getBounds();
    EXPECT_NEAR(bounds.getRight(), 70.0f, 0.05f);
    EXPECT_NEAR(bounds.getY(), 24.0f, 0.05f);
    EXPECT_NEAR(bounds.getBottom(), 70.0f, 0.05f);
    EXPECT_TRUE(path.contains(40.0f, 30.0f)); // inside the head
}

TEST(IconPaths, DiceSquareAndFiveDots)
{
    DicePath icon;
    const auto path = icon.path(0, 0, 100, 100);
    const auto bounds = path.getBounds();
    EXPECT_NEAR(bounds.getX(), 18.0f, 1e-3f);
    EXPECT_NEAR(bounds.getY(), 18.0f, 1e-3f);
    EXPECT_NEAR(bounds.getRight(), 82.0f, 1e-3f);
    EXPECT_NEAR(bounds.getBottom(), 82.0f, 1e-3f);
    // Corner 6.4: the corner point itself lies outside the rounded square.
    EXPECT_FALSE(path.contains(18.3f, 18.3f));
    EXPECT_TRUE(path.contains(18.3f, 50.0f));

    const auto starts = subPathStarts(path);
    ASSERT_EQ(starts.size(), 6u); // the square, then one per dot
    const float dots[][2] = {{50, 50}, {34, 34}, {34, 66}, {66, 34}, {66, 66}};
    for (int i = 0; i < 5; ++i)
        expectPoint(starts[(size_t)i + 1], dots[i][0], dots[i][1]);

    // Each dot is a circle of radius 2 around its centre.
    const auto parts = subPathBounds(path);
    ASSERT_EQ(parts.size(), 6u);
    for (int i = 0; i < 5; ++i)
    {
        const auto dot = parts[(size_t)i + 1];
        EXPECT_NEAR(dot.getWidth(), 4.0f, 0.05f) << i;
        EXPECT_NEAR(dot.getHeight(), 4.0f, 0.05f) << i;
        EXPECT_NEAR(dot.getCentreX(), dots[i][0], 0.05f) << i;
        EXPECT_NEAR(dot.getCentreY(), dots[i][1], 0.05f) << i;
    }
}

TEST(IconPaths, StarUsesOnlyTheHeight)
{
    StarPath icon;
    const auto path = icon.path(0, 0, 60, 20);
    const auto bounds = path.getBounds();
    // Outer radius 7 around (10, 10): the top point straight up at y 3.
    EXPECT_NEAR(bounds.getY(), 3.0f, 1e-3f);
    EXPECT_NEAR(bounds.getCentreX(), 10.0f, 1e-3f);
    EXPECT_LT(bounds.getRight(), 17.01f);
    // Inner radius 3: the centre is covered.
    EXPECT_TRUE(path.contains(10.0f, 10.0f));
}

TEST(IconPaths, WebLinkAndPackOutlines)
{
    WebUrlPath link;
    const auto linkPath = link.path(0, 0, 100, 80);
    const auto linkStarts = subPathStarts(linkPath);
    ASSERT_EQ(linkStarts.size(), 2u);
    expectPoint(linkStarts[0], 50, 12);
    expectPoint(linkStarts[1], 50, 40);
    expectPoint(elementsOf(linkPath).back().end, 85, 30);
    const auto linkBounds = linkPath.getBounds();
    EXPECT_NEAR(linkBounds.getX(), 15.0f, 1e-3f);
    EXPECT_NEAR(linkBounds.getBottom(), 68.0f, 1e-3f);

    PresetPackPath pack;
    const auto packPath = pack.path(0, 0, 100, 100);
    const auto elements = elementsOf(packPath);
    ASSERT_EQ(elements.size(), 7u);
    const float corners[][2] = {{18, 25}, {18, 75}, {82, 75}, {82, 33}, {50, 33}, {50, 25}};
    for (int i = 0; i < 6; ++i)
        expectPoint(elements[(size_t)i].end, corners[i][0], corners[i][1]);
    EXPECT_EQ(elements.back().type, juce::Path::Iterator::closePath);
}

TEST(IconPaths, PictureOfEveryIcon)
{
    UndoPath undo;
    DicePath dice;
    WebUrlPath link;
    StarPath star;
    PresetPackPath pack;
    IconPath* icons[] = {&undo, &dice, &link, &star, &pack};
    auto image = TestSupport::makeCanvas(5 * 64, 64, juce::Colour(29, 29, 29));
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    for (int i = 0; i < 5; ++i)
    {
        auto p = icons[i]->path(0, 0, 64, 64);
        p.applyTransform(juce::AffineTransform::translation(64.0f * (float)i, 0.0f));
        g.strokePath(p, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    // One point of each outline, in 64-pixel boxes: the undo arc's right end
    // (radius 0.2 h round the centre), the dice square's left side (0.64 h
    // wide), the link's and the pack's left sides (0.15 w and 0.18 w in), and
    // the star's first edge, from its top (0.35 h up) to the inner corner.
    const juce::Point<int> onOutline[] = {{44, 32}, {64 + 11, 32}, {128 + 9, 32}, {192 + 34, 16}, {256 + 11, 32}};
    for (auto p : onOutline)
        EXPECT_TRUE(TestSupport::pixelNear(image, p.x, p.y, juce::Colours::white, 24));
    EXPECT_TRUE(TestSupport::pixelNear(image, 32, 32, juce::Colour(29, 29, 29))) << "the undo arc's centre stays clear";
    EXPECT_TRUE(TestSupport::savePicture(image, "icons"));
}
} // namespace
