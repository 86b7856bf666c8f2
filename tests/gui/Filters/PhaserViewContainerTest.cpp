// The phaser display: the frequency grid, where the notches of each row lie
// and how wide they are, the notes outside the axis, and the horizontal
// drag on the note scale.

#include <gtest/gtest.h>

#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "support/FilterRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace FilterRig;

// The display is 1000 x 200. The rows kRow0 and kRow1 lie 30 pixels either side of the middle line
// at y 100.
constexpr int kWidth = 1000;
constexpr int kHeight = 200;
constexpr int kRow0 = 70;  // inside the bowed border in the upper row
constexpr int kRow1 = 130; // and in the lower one

// The pixel column of a note on the display's axis (13 .. 138).
float columnOfNote(float note)
{
    // The axis spans 125 notes at 8 pixels each. Note 63 lands at 50/125·1000 = 400 and note 88 at
    // 600.
    return (note - 13.0f) / 125.0f * kWidth;
}

class Phaser : public ::testing::Test
{
protected:
    Phaser()
    {
        phaser.setDisplayTitle(false);
        phaser.setBounds(0, 0, kWidth, kHeight);
        phaser.attach(rig.tree());
        // The delegate records the calls the display makes, so the right-button test can see that
        // none is made.
        phaser.delegate = &delegate;
        rig.clearUndo();
    }

    // Opaque notch colour at a point (the grid is at most 0.4 white).
    static bool hasNotch(const juce::Image& image, float x, int y)
    {
        // A white grid line at 0.4 alpha is about 102, well under 200, so only a notch passes this
        // test.
        return image.getPixelAt(juce::roundToInt(x), y).getAlpha() > 200;
    }

    // Notch pixels along a row between two columns.
    static int notchWidth(const juce::Image& image, int from, int to, int y)
    {
        // The 128 threshold counts a pixel once a notch covers more than about half of it.
        int count = 0;
        for (int x = from; x < to; ++x)
            count += image.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    }

    juce::MouseEvent event(juce::Point<float> at, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(phaser, at, buttons, clock.next());
    }

    // Grid lines about three pixels wide: line width 3.125.
    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    PhaserViewContainer phaser{rig.dspParameter(kPhaserDepth), rig.dspParameter(kPhaserFrequency), "Phaser"};
    ControlRig::RecordingDelegate delegate;
    TestSupport::EventClock clock;
    float centres[2] = {63.0f, 88.0f}; // at 0.4 and 0.6 of the width
    float spreads[2] = {24.0f, 24.0f};
};

TEST_F(Phaser, GridLinesLieWhereTheirFrequenciesFallOnTheNoteAxis)
{
    const auto image = Rig::paint(phaser);
    struct Case
    {
        const char* name;
        float x;
        float alpha;
    };
    for (const auto& c : {Case{"100 Hz, major, at about 24.3 %", 0.2428f * kWidth, 0.4f},
                          Case{"20000 Hz, minor, at about 97.7 %", 0.9766f * kWidth, 0.1f},
                          Case{"1000 Hz, major", columnOfNote(83.2131f), 0.4f}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(TestSupport::pixelNear(image, c.x, (float)kRow0, juce::Colours::white.withAlpha(c.alpha), 6));
        // The pixel six to the right of each line's centre must be clear, so a line about twelve
        // pixels wide or more would fail.
        EXPECT_EQ(image.getPixelAt(juce::roundToInt(c.x) + 6, kRow0).getAlpha(), 0) << "a narrow line";
    }
    EXPECT_TRUE(TestSupport::pixelNear(image, 450, kHeight / 2, juce::Colours::white.withAlpha(0.1f), 6))
        << "the middle line";
    EXPECT_EQ(image.getPixelAt(500, 12).getAlpha(), 0) << "outside the border bowed toward the middle";
    EXPECT_TRUE(TestSupport::pixelNear(image, 2, kHeight / 2, juce::Colours::white, 8)) << "the border";
}

TEST_F(Phaser, OneNotchPerRowSitsAtItsRowsCentreInTheRainbow)
{
    const auto before = Rig::paint(phaser);
    EXPECT_FALSE(hasNotch(before, columnOfNote(63.0f), kRow0)) << "nothing before the product's values";

    phaser.setValues(centres, spreads);
    const auto image = Rig::paint(phaser);
    // Each row takes its own centre: 63 in the upper row shows green and 88 in the lower row shows
    // yellow.
    EXPECT_TRUE(TestSupport::pixelNear(image, columnOfNote(63.0f), (float)kRow0, Zelora::green, 6));
    EXPECT_TRUE(TestSupport::pixelNear(image, columnOfNote(88.0f), (float)kRow1, Zelora::yellow, 6));
    EXPECT_FALSE(hasNotch(image, columnOfNote(88.0f), kRow0)) << "each row its own centre";
    EXPECT_FALSE(hasNotch(image, columnOfNote(63.0f), kRow1));

    // Depth 50 halves the notch's opacity.
    phaser.setDepth(50.0f);
    EXPECT_TRUE(TestSupport::pixelNear(Rig::paint(phaser), columnOfNote(63.0f), (float)kRow0,
                                       Zelora::green.withAlpha(0.5f), 6));
}

TEST_F(Phaser, FourNotchesSpreadByAtanhAroundTheCentre)
{
    centres[0] = 75.5f;
    spreads[0] = 0.0f; // s = 10^(0.04 x -24): about nine times the reference spacing
    phaser.setValues(centres, spreads);
    phaser.setNotchesCount(4);
    const auto image = Rig::paint(phaser);
    // s = 10^−0.96 ≈ 0.110. atanh(±0.25) ≈ ±0.255 and atanh(±0.75) ≈ ±0.973, which put the four
    // notches about 3.0 and 11.5 notes either side of 75.5.
    const float s = std::pow(10.0f, 0.04f * -24.0f);
    for (float a : {std::atanh(-0.75f), std::atanh(-0.25f), std::atanh(0.25f), std::atanh(0.75f)})
        EXPECT_TRUE(hasNotch(image, columnOfNote(75.5f - 1.3f * a / s), kRow0)) << a;
    // The centre itself and the points at ±7 and +16 notes lie between or beyond the notches and
    // must stay clear.
    for (float between : {75.5f, 75.5f + 7.0f, 75.5f - 7.0f, 75.5f + 16.0f})
        EXPECT_FALSE(hasNotch(image, columnOfNote(between), kRow0)) << between;
}

TEST_F(Phaser, FeedbackWidensTheNotchesWhicheverItsSign)
{
    phaser.setValues(centres, spreads);
    // A 40-pixel window centred on the notch at column 400.
    const int from = (int)columnOfNote(63.0f) - 20;
    const int to = from + 40;
    struct Case
    {
        float feedback;
        int narrowest, widest; // 0.0022 x factor x W pixels, edges half covered
    };
    // At 1000 pixels, 0.0022 × factor × W gives 6.6 for factor 3, the zero-feedback case. The
    // bounds of 10 to 12 for ±100 fit a factor near 5.
    for (const auto& c : {Case{-100.0f, 10, 12}, Case{100.0f, 10, 12}, Case{0.0f, 6, 7}})
    {
        phaser.setFeedback(c.feedback);
        const int width = notchWidth(Rig::paint(phaser), from, to, kRow0);
        EXPECT_GE(width, c.narrowest) << c.feedback;
        EXPECT_LE(width, c.widest) << c.feedback;
    }
    // The loop ends on feedback 0, so the factor read here belongs to that case.
    EXPECT_FLOAT_EQ(phaser.notchWidthFactor, 3.0f);
}

TEST_F(Phaser, NotchesOutsideTheAxisAreLeftOut)
{
    TestSupport::ScopedWindowHeight thin(360.0f); // a border thin enough to see the edge
    phaser.setFeedback(100.0f);                   // notches 5.5 pixels either side
    struct Case
    {
        float centre;
        bool drawn;
    };
    for (const auto& c : {Case{12.9f, false}, Case{13.1f, true}, Case{137.9f, true}, Case{138.1f, false}})
    {
        centres[0] = c.centre;
        phaser.setValues(centres, spreads);
        const auto image = Rig::paint(phaser);
        // The check uses column 3, just inside the left edge, for the low centres and column 996
        // for the high ones. Centres 12.9 and 138.1 fall just outside 13 .. 138 and leave no notch
        // even at the edge.
        const int edge = c.centre < 50.0f ? 3 : kWidth - 4;
        EXPECT_EQ(image.getPixelAt(edge, kRow0).getAlpha() > 200, c.drawn) << c.centre;
    }
}

TEST_F(Phaser, AHorizontalDragMovesTheFrequencyOnTheNoteScale)
{
    phaser.mouseDown(event({100.0f, 100.0f}));
    phaser.mouseDrag(event({100.0f + kWidth / 4.0f, 100.0f}));
    // The drag covers 127 semitones over the width, so 250 pixels is 31.75 semitones:
    // 200·2^(31.75/12) ≈ 1252 Hz.
    const float raised = 200.0f * std::exp2(31.75f / 12.0f);
    EXPECT_NEAR(rig.value(kPhaserFrequency), raised, 0.05f) << "a quarter of the width is 31.75 semitones";
    phaser.mouseDrag(event({100.0f + kWidth / 4.0f, 10.0f}));
    EXPECT_NEAR(rig.value(kPhaserFrequency), raised, 0.05f) << "up and down do nothing";
    // This position lies far below the scale, and the parameter holds the value at its 20 Hz
    // minimum.
    phaser.mouseDrag(event({-5000.0f, 100.0f}));
    EXPECT_FLOAT_EQ(rig.value(kPhaserFrequency), 20.0f) << "held in the parameter's range";
    phaser.mouseUp(event({-5000.0f, 100.0f}));

    // The right button neither moves the frequency nor reaches the delegate.
    phaser.mouseDown(event({500.0f, 100.0f}, TestSupport::rightButton()));
    phaser.mouseDrag(event({900.0f, 100.0f}, TestSupport::rightButton()));
    EXPECT_FLOAT_EQ(rig.value(kPhaserFrequency), 20.0f);
    EXPECT_TRUE(delegate.calls.empty()) << "nothing for the control editor";

    // Only the left-button drag left a step. Undoing it returns to the 200 Hz the drag started
    // from.
    rig.tree().copyState();
    EXPECT_EQ(rig.undoManager().getUndoDescriptions().size(), 1);
    ASSERT_TRUE(rig.undo());
    EXPECT_NEAR(rig.value(kPhaserFrequency), 200.0f, 0.01f);
}
} // namespace
