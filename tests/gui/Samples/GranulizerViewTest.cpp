// The granulizer display: grains drawn by life, colour, direction and
// depth, the floor grid rebuilt for a new size, and the grain list taken
// over from the product's arrays.

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Samples/GranulizerViewContainer.h"
#include "support/ControlRig.h"
#include "support/LookAndFeelRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using ControlRig::Rig;
const juce::Colour kClear = juce::Colours::transparentBlack;

// The ten floats of one grain a small step right of the view's centre line
// (x = 0.01), on the eye's height (y = 0) unless `vertical` says otherwise.
std::array<float, 10> grain(float progress, int colour = 3, bool reversed = false, float vertical = 0.45f)
{
    // distance, size, horizontal, colour, vertical, thickness, progress, reversed, envelope shape, extra
    return {0.0f, 2000.0f, 0.1f, (float)colour, vertical, 1.0f, progress, reversed ? 1.0f : 0.0f, 1.0f, 7.0f};
}

// A 400 x 300 grain view at line width 1, showing `grains`. At depth 0.1 a
// grain at x = 0.01 on the eye's height projects to (220, 150); at half its
// life it reaches 0.1 deeper (to x 210), at a quarter 0.05 (nearer, to x
// 240, when reversed). Full thickness is 6 pixels.
juce::Image paintGrains(std::vector<std::array<float, 10>> grains)
{
    GrainsComponent view;
    view.setBounds(0, 0, 400, 300);
    std::vector<float*> pointers;
    for (auto& g : grains)
        pointers.push_back(g.data());
    view.setGrains((int)pointers.size(), pointers.data());
    return Rig::paint(view);
}

TEST(GranulizerGrains, DrawnByLifeDirectionAndColour)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    ASSERT_FLOAT_EQ(CommonLookAndFeel::getLineWidth(), 1.0f);
    // Where a half-life grain's stroke has its middle: between its point at
    // depth 0.1 (x 220) and the one at depth 0.2 (x 210), at 150 x (1 - y / z).
    const auto middle = [](float vertical) {
        const float y = 0.2f * (vertical - 0.5f) + 0.01f;
        return 0.5f * (150.0f * (1.0f - y / 0.1f) + 150.0f * (1.0f - y / 0.2f));
    };
    struct Case
    {
        const char* name;
        std::vector<std::array<float, 10>> grains;
        std::vector<TestSupport::Probe> probes;
    };
    const Case cases[] = {
        {"born: no thickness", {grain(0.0f)}, {{219, 150, kClear}, {215, 150, kClear}}},
        {"half its life: full thickness",
         {grain(0.5f)},
         {{215, 150, Zelora::blue},
          {215, 148, Zelora::blue},
          {215, 152, Zelora::blue},
          {215, 155, kClear},
          {205, 150, kClear},
          {230, 150, kClear}}},
        {"dead: no thickness", {grain(1.0f)}, {{213, 150, kClear}}},
        {"reversed: towards the viewer",
         {grain(0.25f, 3, true)},
         {{235, 150, Zelora::blue}, {225, 150, Zelora::blue}, {212, 150, kClear}}},
        {"colours 0 to 3",
         {grain(0.5f, 0, false, 0.75f), grain(0.5f, 1, false, 0.55f), grain(0.5f, 2, false, 0.35f),
          grain(0.5f, 3, false, 0.15f)},
         {{215, middle(0.75f), Zelora::red},
          {215, middle(0.55f), Zelora::green},
          {215, middle(0.35f), Zelora::yellow},
          {215, middle(0.15f), Zelora::blue}}},
    };
    for (const auto& c : cases)
        TestSupport::checkProbes({c.name, [&] { return paintGrains(c.grains); }, c.probes});
}

TEST(GranulizerGrains, TakesTheProductsArraysOver)
{
    auto first = grain(0.25f, 1), second = grain(0.75f, 2);
    std::vector<float*> arrays{first.data(), nullptr, second.data()};
    GrainsComponent view;
    view.setGrains(3, arrays.data());
    first[6] = 0.9f; // the product reuses its arrays
    ASSERT_EQ(view.grains.size(), 2u) << "the null entry is skipped";
    EXPECT_FLOAT_EQ(view.grains[0].progress, 0.25f);
    EXPECT_EQ(view.grains[0].colourIndex, 1);
    EXPECT_FLOAT_EQ(view.grains[0].horizontal, 0.1f);
    EXPECT_FLOAT_EQ(view.grains[0].extra, 7.0f);
    EXPECT_EQ(view.grains[1].colourIndex, 2);
    EXPECT_FALSE(view.grains[1].reversed);
    view.setGrains(0, arrays.data());
    EXPECT_TRUE(view.grains.empty());
}

// The grid's far edge (depth 14, 4 below the eye) lies at 0.643 of the
// height, for the size the view has when it paints.
TEST(GranulizerFloor, RebuiltForANewSize)
{
    GranulizerViewBackground floor;
    floor.setBounds(0, 0, 400, 300);
    Rig::paint(floor);
    EXPECT_NEAR(floor.gridPath.getBounds().getY(), 300.0f * (1.0f - (1.0f - 4.0f / 14.0f) * 0.5f), 0.01f);
    floor.setSize(200, 100);
    EXPECT_TRUE(floor.gridPath.isEmpty());
    const auto image = Rig::paint(floor);
    EXPECT_NEAR(floor.gridPath.getBounds().getY(), 100.0f * (1.0f - (1.0f - 4.0f / 14.0f) * 0.5f), 0.01f);
    EXPECT_EQ(TestSupport::countPixels(image, {0, 0, 200, 60}, kClear, 0), 200 * 60) << "nothing above the floor";
}

TEST(GranulizerContainer, FloorAndGrainsShareTheAreaBelowTheTitle)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    GranulizerViewContainer container(nullptr, "Grains");
    container.setBounds(0, 0, 300, 200);
    const float L = container.getLeftMargin(), T = container.getTopMargin(), t = container.titleHeight;
    const juce::Rectangle<int> area((int)L, (int)(T + t), (int)(300 - 2 * L), (int)(200 - t - 2 * T));
    EXPECT_EQ(container.background->getBounds(), area);
    EXPECT_EQ(container.grainsView->getBounds(), area);
    EXPECT_EQ(container.getIndexOfChildComponent(container.grainsView),
              container.getIndexOfChildComponent(container.background) + 1)
        << "the grains over the floor";
    EXPECT_FALSE(container.needsUpdate);
    auto g = grain(0.5f);
    float* arrays[] = {g.data()};
    container.setGrains(1, arrays);
    EXPECT_EQ(container.grainsView->grains.size(), 1u);
}
} // namespace
