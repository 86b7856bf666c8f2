// The size model: every metric of the editor as a fraction of the window height.

#include <limits>

#include <gtest/gtest.h>

#include "LookAndFeel/CommonLookAndFeel.h"

namespace
{
struct Metrics
{
    float valueFont, titleFont, lineWidth, rectLineWidth, horizontalMargin, verticalMargin;
    float header, pageSelector, keyboard;
};

Metrics measure()
{
    return {CommonLookAndFeel::getValueFont().getHeight(),
            CommonLookAndFeel::getTitleFont().getHeight(),
            CommonLookAndFeel::getLineWidth(),
            CommonLookAndFeel::getRectLineWidth(),
            CommonLookAndFeel::getHorizontalMargin(),
            CommonLookAndFeel::getVerticalMargin(),
            CommonLookAndFeel::getHeaderHeight(),
            CommonLookAndFeel::getPageSelectorHeight(),
            CommonLookAndFeel::getKeyboardHeight()};
}

struct SizeCase
{
    const char* name;
    float initialHeight;
    bool keyboard, pageSelector;
    float currentHeight;
    Metrics expected;
};

// The size model is one set per process: each test here leaves it as it
// found it, so that the tests after it in the same process draw at their own
// scale.
class SavedSizeModel
{
public:
    SavedSizeModel()
        : saved{CommonLookAndFeel::initialWindowHeight,
                CommonLookAndFeel::currentWindowHeight,
                CommonLookAndFeel::initialLineWidth,
                CommonLookAndFeel::initialFontHeight,
                CommonLookAndFeel::initialMargin,
                CommonLookAndFeel::initialHeaderHeight,
                CommonLookAndFeel::initialPageSelectorHeight,
                CommonLookAndFeel::initialKeyboardHeight,
                CommonLookAndFeel::initialPluginRatio}
    {
    }
    ~SavedSizeModel()
    {
        CommonLookAndFeel::initialWindowHeight = saved[0];
        CommonLookAndFeel::currentWindowHeight = saved[1];
        CommonLookAndFeel::initialLineWidth = saved[2];
        CommonLookAndFeel::initialFontHeight = saved[3];
        CommonLookAndFeel::initialMargin = saved[4];
        CommonLookAndFeel::initialHeaderHeight = saved[5];
        CommonLookAndFeel::initialPageSelectorHeight = saved[6];
        CommonLookAndFeel::initialKeyboardHeight = saved[7];
        CommonLookAndFeel::initialPluginRatio = saved[8];
    }
    SavedSizeModel(const SavedSizeModel&) = delete;
    SavedSizeModel& operator=(const SavedSizeModel&) = delete;

private:
    const float saved[9];
};

class SizeModel : public ::testing::TestWithParam<SizeCase>
{
    SavedSizeModel savedModel;
};

class SizeModelSharing : public ::testing::Test
{
    SavedSizeModel savedModel;
};

class SizeModelInput : public ::testing::Test
{
    SavedSizeModel savedModel;
};

TEST_P(SizeModel, MetricsFollowTheWindowHeight)
{
    const auto& c = GetParam();
    CommonLookAndFeel::initValues(c.initialHeight, c.keyboard, c.pageSelector);
    CommonLookAndFeel::setCurrentWindowHeight(c.currentHeight);
    const auto m = measure();
    const float tol = 0.001f;
    EXPECT_NEAR(m.valueFont, c.expected.valueFont, tol);
    EXPECT_NEAR(m.titleFont, c.expected.titleFont, tol);
    EXPECT_NEAR(m.lineWidth, c.expected.lineWidth, tol);
    EXPECT_NEAR(m.rectLineWidth, c.expected.rectLineWidth, tol);
    EXPECT_NEAR(m.horizontalMargin, c.expected.horizontalMargin, tol);
    EXPECT_NEAR(m.verticalMargin, c.expected.verticalMargin, tol);
    EXPECT_NEAR(m.header, c.expected.header, tol);
    EXPECT_NEAR(m.pageSelector, c.expected.pageSelector, tol);
    EXPECT_NEAR(m.keyboard, c.expected.keyboard, tol);
}

// Rounded worked values; 250/360 and 325/360 are the shares left to the pages.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, SizeModel,
    ::testing::Values(
        SizeCase{"AtTheInitialSize",
                 360,
                 true,
                 true,
                 360,
                 {13.8889f, 20.8333f, 1.0417f, 0.5208f, 1.5278f, 3.0556f, 35, 25, 50}},
        // Line width floors at 1; the heights ignore the page share.
        SizeCase{"HalfOfA590Window",
                 590,
                 true,
                 true,
                 295,
                 {11.3812f, 17.0718f, 1.0f, 0.5f, 1.2519f, 2.5039f, 28.6806f, 20.4861f, 40.9722f}},
        SizeCase{"NoKeyboardNorPageSelector",
                 360,
                 false,
                 false,
                 360,
                 {18.0556f, 27.0833f, 1.3542f, 0.6771f, 1.9861f, 3.9722f, 35, 0, 0}},
        // Far below the initial height: lines and margins stop at their
        // floors while fonts and heights keep shrinking.
        SizeCase{"ShrunkToATenth", 360, true, true, 36, {1.3889f, 2.0833f, 1.0f, 0.5f, 1.0f, 2.0f, 3.5f, 2.5f, 5.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two editors of one process at 590 and 295 pixels: each draws at its own
// scale as long as it sets its height before it lays out or paints, whatever
// the initial height the last initValues stored.
TEST_F(SizeModelSharing, OnlyTheCurrentHeightMatters)
{
    CommonLookAndFeel::initValues(590, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(295);
    const auto small = measure();
    CommonLookAndFeel::initValues(360, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(295);
    const auto again = measure();
    EXPECT_NEAR(small.valueFont, again.valueFont, 1e-4f);
    EXPECT_NEAR(small.horizontalMargin, again.horizontalMargin, 1e-4f);
    EXPECT_NEAR(small.header, again.header, 1e-4f);

    CommonLookAndFeel::setCurrentWindowHeight(590);
    EXPECT_NEAR(CommonLookAndFeel::getValueFont().getHeight(), 2.0f * small.valueFont, 1e-3f);
    CommonLookAndFeel::setCurrentWindowHeight(295);
    EXPECT_NEAR(CommonLookAndFeel::getValueFont().getHeight(), small.valueFont, 1e-4f);
}

TEST_F(SizeModelInput, HeightsThatAreNotPositiveNumbersChangeNothing)
{
    CommonLookAndFeel::initValues(360, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(360);
    for (float bad : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        CommonLookAndFeel::initValues(bad, false, false);
        EXPECT_FLOAT_EQ(CommonLookAndFeel::initialWindowHeight, 360.0f) << bad;
        EXPECT_NEAR(CommonLookAndFeel::getHeaderHeight(), 35.0f, 1e-4f) << bad;
    }
    CommonLookAndFeel::setCurrentWindowHeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(CommonLookAndFeel::getCurrentRatio(), 1.0f);
    // A window of no height draws at the floors, never at a negative size.
    CommonLookAndFeel::setCurrentWindowHeight(-5.0f);
    EXPECT_FLOAT_EQ(CommonLookAndFeel::getCurrentRatio(), 0.0f);
    EXPECT_FLOAT_EQ(CommonLookAndFeel::getLineWidth(), 1.0f);
    EXPECT_GT(CommonLookAndFeel::getValueFont().getHeight(), 0.0f);
}

TEST(CommonLookAndFeelText, NoParameterGivesNoText)
{
    CommonLookAndFeel lookAndFeel;
    EXPECT_EQ(lookAndFeel.updateValueText(0.5f), "");
    EXPECT_EQ(lookAndFeel.mainColor, Zelora::blue);
    EXPECT_FALSE(lookAndFeel.isGrey);
}
} // namespace
