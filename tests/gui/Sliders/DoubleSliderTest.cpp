// The double slider: its pitch axis, which edge or band a press takes, how
// a band narrows at the strip's end, a release that names the right button,
// the labels in whole hertz and where they lie, the segments' colours and
// grey flags, undo per press and the right click.

#include <algorithm>

#include <gtest/gtest.h>

#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "support/CompositeRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CompositeRig;
using ControlRig::RecordingDelegate;

constexpr int kWidth = 200;
constexpr int kHeight = 40;

TEST(DoubleSliderAxis, EqualDistancesAreEqualIntervals)
{
    const DoubleSliderView::ParameterSettings audible(nullptr);
    auto range = audible;
    range.min = 20.0f;
    range.max = 20000.0f;
    struct Case
    {
        float hertz, location;
    };
    for (const auto& c : {Case{20.0f, 0.0f}, Case{20000.0f, 1.0f}, Case{632.5f, 0.5f}, Case{200.0f, 1.0f / 3.0f},
                          Case{2000.0f, 2.0f / 3.0f}})
    {
        EXPECT_NEAR(DoubleSliderView::locationOf(c.hertz, range), c.location, 1.0e-4f) << c.hertz;
        EXPECT_NEAR(DoubleSliderView::valueAt(c.location, range), c.hertz, c.hertz * 1.0e-3f) << c.location;
    }
    EXPECT_NEAR(DoubleSliderView::noteOfFrequency(440.0f), 69.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ(DoubleSliderView::noteOfFrequency(0.0f), -1500.0f);
    EXPECT_FLOAT_EQ(DoubleSliderView::noteOfFrequency(-5.0f), -1500.0f);
    EXPECT_FLOAT_EQ(DoubleSliderView::frequencyOfNote(-1500.0f), 0.0f);
    EXPECT_FLOAT_EQ(DoubleSliderView::frequencyOfNote(1600.0f), 3.282408e38f);
}

class DoubleSlider : public ::testing::Test
{
protected:
    DoubleSlider()
    {
        band.setDisplayTitle(false);
        band.setUseMargins(false, false);
        band.setBounds(0, 0, kWidth, kHeight);
        band.delegate = &delegate;
        band.attach(rig.tree());
        rig.clearUndo();
    }

    // Puts the edges at two locations of the strip, as the parameters would.
    void placeEdges(float low, float high)
    {
        rig.setValue(kLowCut, DoubleSliderView::valueAt(low, *view().lowSettings));
        rig.setValue(kHighCut, DoubleSliderView::valueAt(high, *view().highSettings));
        ControlRig::Rig::tick(band);
        rig.clearUndo();
    }

    juce::MouseEvent at(float location, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(view(), {location * (float)kWidth, 20.0f}, buttons, clock.next());
    }

    float lowAt() { return DoubleSliderView::locationOf(rig.value(kLowCut), *view().lowSettings); }
    float highAt() { return DoubleSliderView::locationOf(rig.value(kHighCut), *view().highSettings); }

    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    DoubleSliderView& view() { return *band.view; }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    RecordingDelegate delegate;
    TestSupport::EventClock clock;
    DoubleSliderContainer band{rig.dspParameter(kLowCut), rig.dspParameter(kHighCut), "Band", {}};
};

TEST_F(DoubleSlider, AttachPlacesBothEdgesOnTheirPitchAxis)
{
    EXPECT_NEAR(view().lowLocation.load(), 1.0f / 3.0f, 1.0e-4f) << "200 Hz";
    EXPECT_NEAR(view().highLocation.load(), 2.0f / 3.0f, 1.0e-4f) << "2000 Hz";
    rig.setValue(kLowCut, 632.5f);
    EXPECT_NEAR(view().lowLocation.load(), 0.5f, 1.0e-4f) << "the geometric mean lies in the middle";
}

TEST_F(DoubleSlider, APressTakesTheNearerEdgeOrTheBandWellInsideIt)
{
    struct Case
    {
        float press;
        int mode;
    };
    // The band spans 0.3 .. 0.7.
    for (const auto& c : {Case{0.5f, DoubleSliderView::kBand}, Case{0.36f, DoubleSliderView::kBand},
                          Case{0.34f, DoubleSliderView::kLowEdge}, Case{0.66f, DoubleSliderView::kHighEdge},
                          Case{0.1f, DoubleSliderView::kLowEdge}, Case{0.9f, DoubleSliderView::kHighEdge}})
    {
        placeEdges(0.3f, 0.7f);
        view().mouseDown(at(c.press));
        EXPECT_EQ(view().dragMode, c.mode) << c.press;
        view().mouseUp(at(c.press));
        EXPECT_EQ(view().dragMode, DoubleSliderView::kNone);
    }

    // An edge follows the press and the drag; each press is one undo step.
    placeEdges(0.3f, 0.7f);
    view().mouseDown(at(0.32f));
    EXPECT_NEAR(lowAt(), 0.32f, 1.0e-3f);
    view().mouseDrag(at(0.2f));
    EXPECT_NEAR(lowAt(), 0.2f, 1.0e-3f);
    EXPECT_NEAR(highAt(), 0.7f, 1.0e-3f);
    view().mouseUp(at(0.2f));
    view().mouseDown(at(0.8f));
    view().mouseUp(at(0.8f));
    EXPECT_NEAR(highAt(), 0.8f, 1.0e-3f);
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_TRUE(rig.undo());
    EXPECT_NEAR(highAt(), 0.7f, 1.0e-3f);
    EXPECT_NEAR(lowAt(), 0.2f, 1.0e-3f);
}

TEST_F(DoubleSlider, ABandDraggedPastTheLeftEndNarrows)
{
    placeEdges(0.3f, 0.7f);
    view().mouseDown(at(0.5f));
    view().mouseDrag(at(0.3f));
    EXPECT_NEAR(lowAt(), 0.1f, 1.0e-3f);
    EXPECT_NEAR(highAt(), 0.5f, 1.0e-3f) << "the band moves whole";
    view().mouseDrag(at(0.1f));
    EXPECT_FLOAT_EQ(rig.value(kLowCut), 20.0f) << "the low edge stops at the end";
    EXPECT_NEAR(highAt(), 0.3f, 1.0e-3f) << "the high edge goes on";
    view().mouseUp(at(0.1f));
    EXPECT_EQ(undoSteps(), 1);
}

// A left drag whose right button was pressed on the way and let go last ends
// in a release that names the right button: the framework ignores the
// second press, so no other event comes before the next gesture.
TEST_F(DoubleSlider, AReleaseNamingTheRightButtonEndsTheGestureWhereTheDragLeftIt)
{
    for (float from : {0.3f, 0.5f}) // the low edge, the band
    {
        SCOPED_TRACE(from);
        placeEdges(0.3f, 0.7f);
        view().mouseDown(at(from));
        view().mouseDrag(at(from + 0.05f));
        const float low = lowAt(), high = highAt();
        view().mouseUp(at(from + 0.15f, TestSupport::rightButton()));
        EXPECT_EQ(view().dragMode, DoubleSliderView::kNone);
        EXPECT_FLOAT_EQ(lowAt(), low) << "the release moves nothing";
        EXPECT_FLOAT_EQ(highAt(), high);
    }
}

TEST_F(DoubleSlider, APressInTheMiddleOfANarrowBandTakesTheHighEdge)
{
    // Exact binary fractions, so that both edges lie exactly as far from the press.
    view().lowLocation = 0.46875f;
    view().highLocation = 0.53125f;
    const float low = rig.value(kLowCut);
    view().mouseDown(at(0.5f));
    EXPECT_EQ(view().dragMode, DoubleSliderView::kHighEdge);
    EXPECT_NEAR(highAt(), 0.5f, 1.0e-3f);
    EXPECT_FLOAT_EQ(rig.value(kLowCut), low);
}

TEST_F(DoubleSlider, TheLabelsShowTheParametersInWholeHertz)
{
    struct Case
    {
        float low, high;
        const char* lowText;
        const char* highText;
    };
    for (const auto& c : {Case{440.5f, 2000.0f, "441 Hz", "2000 Hz"}, Case{20.0f, 19999.4f, "20 Hz", "19999 Hz"},
                          Case{99.5f, 10000.5f, "100 Hz", "10001 Hz"}})
    {
        rig.setValue(kLowCut, c.low);
        rig.setValue(kHighCut, c.high);
        ControlRig::Rig::tick(band);
        ControlRig::Rig::paint(band);
        EXPECT_EQ(view().lowLabel->getText(), c.lowText);
        EXPECT_EQ(view().highLabel->getText(), c.highText);
    }
}

// Where the labels' text lies: the extent of the near-white pixels in a
// part of the strip (the frame along the border left out).
struct TextExtent
{
    int count = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

TextExtent whiteTextIn(const juce::Image& image, juce::Rectangle<int> area)
{
    TextExtent e;
    area = area.getIntersection(image.getBounds().reduced(1));
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            if (c.getRed() < 200 || c.getGreen() < 200 || c.getBlue() < 200)
                continue;
            ++e.count;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
        }
    return e;
}

TEST_F(DoubleSlider, TheLabelsSitAtTheEndsHalfwayUpTheStrip)
{
    placeEdges(0.45f, 0.55f); // the white handles clear of the labels
    const auto image = ControlRig::Rig::paint(band);
    const auto low = whiteTextIn(image, {0, 0, kWidth / 3, kHeight});
    const auto high = whiteTextIn(image, {2 * kWidth / 3, 0, kWidth / 3, kHeight});
    for (const auto* e : {&low, &high})
    {
        ASSERT_GT(e->count, 20) << "a text is drawn";
        // A line of the value font is about 14 pixels high in a strip of 40:
        // drawn halfway up, it keeps well clear of the top and the bottom.
        EXPECT_NEAR((e->top + e->bottom) / 2.0, kHeight / 2.0, 3.0);
        EXPECT_GT(e->top, 8);
        EXPECT_LT(e->bottom, kHeight - 8);
    }
    EXPECT_LT(low.left, 12) << "the low edge's text starts at the left end";
    EXPECT_GT(high.right, kWidth - 12) << "the high edge's text ends at the right end";
}

TEST_F(DoubleSlider, SegmentsTakeTheirColoursAndGreyOneByOne)
{
    placeEdges(0.25f, 0.75f);
    const auto grey = [](juce::Colour c) { return c.withAlpha(0.3f); };
    struct Case
    {
        const char* name;
        std::function<void()> set;
        juce::Colour below, inside, above;
    };
    const Case cases[] = {
        {"plain", [] {}, Zelora::green, Zelora::blue, Zelora::red},
        {"outer segments greyed",
         [this] {
             band.setIsGrey(std::vector<bool>{true, false, true});
         },
         grey(Zelora::green), Zelora::blue, grey(Zelora::red)},
        {"container greyed",
         [this] {
             band.setIsGrey(std::vector<bool>{false, false, false});
             band.setIsGrey(true);
         },
         Zelora::green, grey(Zelora::blue), Zelora::red},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set();
        ControlRig::Rig::tick(band);
        const auto image = ControlRig::Rig::paint(band);
        EXPECT_TRUE(TestSupport::pixelNear(image, 20, 36, c.below, 3));
        EXPECT_TRUE(TestSupport::pixelNear(image, 70, 36, c.inside, 3));
        EXPECT_TRUE(TestSupport::pixelNear(image, 180, 36, c.above, 3));
        EXPECT_TRUE(TestSupport::pixelNear(image, 50, 20, juce::Colours::white, 3)) << "the low edge's handle";
        EXPECT_TRUE(TestSupport::pixelNear(image, 150, 20, juce::Colours::white, 3)) << "the high edge's handle";
    }

    // Colours given by the design replace the defaults, one by one.
    DoubleSliderContainer coloured(rig.dspParameter(kLowCut), rig.dspParameter(kHighCut), "",
                                   {Zelora::mauve, Zelora::orange});
    EXPECT_EQ(coloured.view->segmentColours, (std::vector<juce::Colour>{Zelora::mauve, Zelora::orange, Zelora::red}));
}

TEST_F(DoubleSlider, ARightPressMovesNothingAndListsLowThenHigh)
{
    placeEdges(0.3f, 0.7f);
    const auto e = at(0.3f, TestSupport::rightButton());
    view().mouseDown(e);
    band.mouseDown(e.getEventRelativeTo(&band));
    view().mouseUp(e);
    EXPECT_NEAR(lowAt(), 0.3f, 1.0e-3f);
    EXPECT_FALSE(rig.hasUndoStep());
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "LOW CUT");
    EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(kLowCut));
    EXPECT_EQ(delegate.calls[0][1].name, "HIGH CUT");
    EXPECT_EQ(delegate.calls[0][1].parameter, rig.dspParameter(kHighCut));
    EXPECT_FALSE(delegate.calls[0][0].customControl);
}
} // namespace
