// The pattern knob: the picture of the pattern in use by pixel probes, its
// place behind the knob, repaints only on a change, and the knob over the
// real processor following the arpeggiator stage.

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/ArpConstants.h"
#include "Engine/ArpParameterIndex.h"
#include "PatternKnob.h"
#include "PatternKnobContainer.h"
#include "plugin/ProcessorRig.h"
#include "support/ControlRig.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/RepaintCounter.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using TestSupport::pixelNear;

const juce::Colour kClear = juce::Colours::transparentBlack;
const juce::Colour kLightBlue{(juce::uint8)212, (juce::uint8)243, (juce::uint8)253};
const juce::Colour kDisc{(juce::uint8)0, (juce::uint8)73, (juce::uint8)99};

// The cells of an arpeggiator stage, as a test sets them.
struct StageCells
{
    std::atomic<const PatternKnob::Pattern*> pattern{nullptr};
    std::atomic<int> step{0};
};

// A three-step pattern (hit, rest, hit) watched by a knob in the palette's
// blue; the picture alone is painted into a 200 x 200 image (centre (100,
// 100), segment radius 50, a played hit 55, the disc 31.25).
class PatternPicture : public ::testing::Test
{
protected:
    PatternPicture()
    {
        knob.setMainColor(Zelora::blue);
        knob.patternKnob->watchedPattern = &cells.pattern;
        knob.patternKnob->watchedStep = &cells.step;
        knob.patternKnob->needsRepaint = true;
        cells.pattern = &threeSteps;
    }

    juce::Image draw(int step, int width = 200, int height = 200)
    {
        cells.step = step;
        ControlRig::Rig::tick(knob);
        PatternKnob& view = *knob.patternKnob;
        view.setBounds(0, 0, width, height);
        auto image = TestSupport::makeCanvas(std::max(1, width), std::max(1, height));
        juce::Graphics g(image);
        view.paint(g);
        return image;
    }

    // The point at `angle` radians clockwise from nine o'clock, `radius`
    // pixels from the centre.
    static juce::Point<float> at(float angle, float radius)
    {
        return {100.0f - radius * std::cos(angle), 100.0f - radius * std::sin(angle)};
    }
    static float middleOf(int step)
    {
        return (static_cast<float>(step) + 0.5f) * juce::MathConstants<float>::twoPi / 3.0f;
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    const PatternKnob::Pattern threeSteps{true, false, true};
    StageCells cells;
    PatternKnobContainer knob;
};

TEST_F(PatternPicture, SegmentsFromNineOClockWithGapsAndADiscOnTop)
{
    const auto image = draw(0);
    const auto rest = Zelora::blue.withAlpha((juce::uint8)0x4C);
    EXPECT_TRUE(pixelNear(image, at(middleOf(0), 42), Zelora::blue));
    EXPECT_TRUE(pixelNear(image, at(middleOf(1), 42), rest));
    EXPECT_TRUE(pixelNear(image, at(middleOf(2), 42), Zelora::blue));
    // The first segment starts just after nine o'clock, going up.
    EXPECT_TRUE(pixelNear(image, at(0.12f, 44), Zelora::blue));
    EXPECT_TRUE(pixelNear(image, at(-0.12f, 44), Zelora::blue)) << "the last segment ends just before it";
    // Borders between segments stay clear: 0.05 rad on each side.
    for (float border : {0.0f, 1.0f, 2.0f})
        EXPECT_TRUE(pixelNear(image, at(border * juce::MathConstants<float>::twoPi / 3.0f, 45), kClear)) << border;
    // Outside the ring nothing; the centre is the dark disc.
    EXPECT_TRUE(pixelNear(image, at(middleOf(0), 53), kClear));
    EXPECT_TRUE(pixelNear(image, 100, 100, kDisc));
    EXPECT_TRUE(pixelNear(image, at(middleOf(1), 28), kDisc));
}

// One row per played step: which segment is lightened and how far it reaches.
TEST_F(PatternPicture, ThePlayedStepIsLightened)
{
    const auto rest = Zelora::blue.withAlpha((juce::uint8)0x4C);
    const auto lightRest = kLightBlue.withAlpha((juce::uint8)0x4C);
    struct Case
    {
        int step;
        juce::Colour first, second, third; // at radius 42
        juce::Colour firstOuter;           // the first segment at radius 53
    };
    const Case cases[] = {
        {0, Zelora::blue, rest, Zelora::blue, kClear},      // nothing played yet
        {1, kLightBlue, rest, Zelora::blue, kLightBlue},    // a hit grows to 0.275 H
        {2, Zelora::blue, lightRest, Zelora::blue, kClear}, // a rest keeps its size and alpha
        {3, Zelora::blue, rest, kLightBlue, kClear},
        {4, Zelora::blue, rest, Zelora::blue, kClear}, // beyond the pattern
        {-1, Zelora::blue, rest, Zelora::blue, kClear},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        const auto image = draw(c.step);
        EXPECT_TRUE(pixelNear(image, at(middleOf(0), 42), c.first));
        EXPECT_TRUE(pixelNear(image, at(middleOf(1), 42), c.second));
        EXPECT_TRUE(pixelNear(image, at(middleOf(2), 42), c.third));
        EXPECT_TRUE(pixelNear(image, at(middleOf(0), 53), c.firstOuter));
        EXPECT_TRUE(pixelNear(image, at(middleOf(1), 53), kClear));
        EXPECT_TRUE(pixelNear(image, 100, 100, kDisc));
    }
    // The radius of a played hit: 0.275 H, just inside and just outside.
    const auto image = draw(1);
    EXPECT_TRUE(pixelNear(image, at(middleOf(0), 54), kLightBlue));
    EXPECT_TRUE(pixelNear(image, at(middleOf(0), 56.5f), kClear));
}

TEST_F(PatternPicture, TheSectionColourPaintsItAll)
{
    knob.setMainColor(Zelora::yellow);
    const auto image = draw(3);
    EXPECT_EQ(knob.patternKnob->mainColor, Zelora::yellow);
    EXPECT_TRUE(pixelNear(image, at(middleOf(0), 42), Zelora::yellow));
    EXPECT_TRUE(pixelNear(image, at(middleOf(2), 42),
                          juce::Colour((juce::uint8)255, (juce::uint8)246, (juce::uint8)212)));
    EXPECT_TRUE(pixelNear(image, 100, 100, juce::Colour((juce::uint8)102, (juce::uint8)81, (juce::uint8)0)));
}

TEST_F(PatternPicture, NothingToDraw)
{
    const PatternKnob::Pattern off{true};
    const PatternKnob::Pattern empty{};
    struct Case
    {
        const char* name;
        const PatternKnob::Pattern* pattern;
        int width, height;
    };
    const Case cases[] = {
        {"no pattern yet", nullptr, 200, 200},
        {"Off: one step", &off, 200, 200},
        {"no steps", &empty, 200, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cells.pattern = c.pattern;
        const auto image = draw(1, c.width, c.height);
        EXPECT_EQ(TestSupport::countPixels(image, image.getBounds(), kClear, 0), 200 * 200) << "not even the disc";
    }

    // A picture of no height: the segments shrink to nothing and no disc is
    // drawn; nothing crashes.
    cells.pattern = &threeSteps;
    const auto flat = draw(1, 200, 0);
    EXPECT_EQ(TestSupport::countPixels(flat, flat.getBounds(), kClear, 0), 200);
}

// The picture lies behind the slider and never takes the mouse: presses and
// drags anywhere over it reach the knob.
TEST_F(PatternPicture, TheKnobTakesEveryPressOverThePicture)
{
    knob.setBounds(0, 0, 120, 160);
    knob.setVisible(true);
    PatternKnob* view = knob.patternKnob;
    EXPECT_LT(knob.getIndexOfChildComponent(view), knob.getIndexOfChildComponent(knob.slider));
    EXPECT_TRUE(view->isVisible());
    bool self = true, children = true;
    view->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    for (float fx : {0.1f, 0.5f, 0.9f})
        for (float fy : {0.1f, 0.5f, 0.9f})
        {
            const auto point = view->getBounds().toFloat().getRelativePoint(fx, fy).toInt();
            EXPECT_EQ(knob.getComponentAt(point), knob.slider) << point.toString();
        }
}

// The picture's place: the container's area below the title, inside the
// margins that are switched on.
TEST_F(PatternPicture, LaidOutBelowTheTitleInsideTheMargins)
{
    const float h = CommonLookAndFeel::getHorizontalMargin(), v = CommonLookAndFeel::getVerticalMargin();
    knob.setBounds(0, 0, 120, 160);
    const float title = knob.getLabelHeight();
    ASSERT_GT(title, 0.0f);
    EXPECT_EQ(knob.patternKnob->getBounds(),
              juce::Rectangle<int>((int)h, (int)(v + title), (int)(120 - 2 * h), (int)(160 - title - 2 * v)));

    knob.setDisplayTitle(false);
    EXPECT_EQ(knob.patternKnob->getBounds(),
              juce::Rectangle<int>((int)h, (int)v, (int)(120 - 2 * h), (int)(160 - 2 * v)));

    knob.setUseMargins(false, true, false, true);
    EXPECT_EQ(knob.patternKnob->getBounds(), juce::Rectangle<int>(0, 0, (int)(120 - h), (int)(160 - v)));
}

// The timer refresh repaints the picture only when the watched pattern or
// step changed; the first refresh after the hand-over always does.
TEST_F(PatternPicture, RepaintsOnlyOnAChange)
{
    auto* counter = new TestSupport::RepaintCounter();
    knob.patternKnob->setCachedComponentImage(counter); // owned by the picture
    int& repaints = counter->count;
    repaints = 0; // setting the counter repaints
    using ControlRig::Rig;

    Rig::tick(knob);
    EXPECT_EQ(repaints, 1) << "the hand-over";
    Rig::tick(knob, 5);
    EXPECT_EQ(repaints, 1) << "nothing changed";

    cells.step = 2;
    Rig::tick(knob, 3);
    EXPECT_EQ(repaints, 2);
    const PatternKnob::Pattern other{true, true, false, false};
    cells.pattern = &other;
    Rig::tick(knob, 3);
    EXPECT_EQ(repaints, 3);
    cells.pattern = &threeSteps;
    cells.step = 3;
    Rig::tick(knob);
    EXPECT_EQ(repaints, 4) << "both at once: one repaint";
    EXPECT_EQ(knob.patternKnob->pattern, &threeSteps);
    EXPECT_EQ(knob.patternKnob->step, 3);

    // Unwatched, nothing ever changes.
    knob.patternKnob->watchedPattern = nullptr;
    knob.patternKnob->watchedStep = nullptr;
    cells.step = 1;
    Rig::tick(knob, 3);
    EXPECT_EQ(repaints, 4);
}

// The knob over the product's processor, pointed at its arpeggiator stage
// as the editor does: it shows the pattern the stage uses after the next
// block, and the knob edits the `Pattern` parameter.
TEST(PatternKnobOnTheProcessor, FollowsTheStage)
{
    using namespace ArpParameterIndex;
    TestSupport::ScopedWindowHeight size{360.0f};
    ProcessorRig::Host host;
    auto& tree = host.processor->getTreeState();
    auto& stage = host.kernel().getArpStage();

    PatternKnobContainer knob;
    knob.setParameter(host.kernel().getParameters()->parameters.at(kPattern));
    knob.attach(tree);
    knob.setMainColor(Zelora::yellow);
    knob.setBounds(0, 0, 120, 160);
    knob.patternKnob->watchedPattern = stage.getCurrentPatternAddress();
    knob.patternKnob->watchedStep = stage.getPatternStepAddress();
    knob.patternKnob->needsRepaint = true;

    ControlRig::Rig::tick(knob);
    EXPECT_EQ(knob.patternKnob->pattern, nullptr) << "no block yet";
    EXPECT_EQ(knob.patternKnob->step, 0);

    host.set(kPattern, 8); // xxxx.
    host.noteOn(0, 60);
    host.runTo(48000, 480);
    ControlRig::Rig::tick(knob);
    EXPECT_EQ(knob.patternKnob->pattern, &patternList[8]);
    EXPECT_GE(knob.patternKnob->step, 1);
    EXPECT_LE(knob.patternKnob->step, 5);

    // A drag on the knob picks another pattern; the picture follows after the
    // next block.
    auto* slider = knob.slider;
    slider->setValue(slider->getMinimum(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(host.processor->getParameterValue(kPattern), 0.0f);
    host.runTo(host.now + 4800, 480);
    ControlRig::Rig::tick(knob);
    EXPECT_EQ(knob.patternKnob->pattern, &patternList[0]);
}

// Pictures of the knob as a musician sees it, for a few patterns and played
// steps at two sizes, probed on one of them.
TEST(PatternKnobPictures, AtTwoSizes)
{
    using namespace ArpParameterIndex;
    TestSupport::ScopedWindowHeight size{360.0f};
    ProcessorRig::Host host;
    const int patterns[] = {1, 8, 30, 62};
    const int steps[] = {1, 4, 3, 0};
    for (float scale : {1.0f, 2.0f})
    {
        TestSupport::ScopedWindowHeight scaled{360.0f * scale};
        const int w = juce::roundToInt(110 * scale), h = juce::roundToInt(150 * scale);
        auto sheet = TestSupport::makeCanvas(w * 4, h, Zelora::background);
        juce::Rectangle<int> picture;
        for (int k = 0; k < 4; ++k)
        {
            host.set(kPattern, static_cast<float>(patterns[k]));
            StageCells cells;
            cells.pattern = &patternList[static_cast<size_t>(patterns[k])];
            cells.step = steps[k];
            PatternKnobContainer knob;
            knob.setParameter(host.kernel().getParameters()->parameters.at(kPattern));
            knob.attach(host.processor->getTreeState());
            knob.setMainColor(k % 2 == 0 ? Zelora::yellow : Zelora::blue);
            knob.setBounds(0, 0, w, h);
            knob.patternKnob->watchedPattern = &cells.pattern;
            knob.patternKnob->watchedStep = &cells.step;
            ControlRig::Rig::tick(knob);
            juce::Graphics g(sheet);
            g.drawImageAt(ControlRig::Rig::paint(knob), k * w, 0);
            if (k == 1)
                picture = knob.patternKnob->getBounds() + juce::Point<int>(w, 0);
        }
        // Pattern 8 (four hits and a rest) at its fourth step, in blue:
        // segments from nine o'clock between the disc (0.16 H) and 0.25 H.
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const auto segment = [&picture](int i, float radius) {
            const float angle = (static_cast<float>(i) + 0.5f) * juce::MathConstants<float>::twoPi / 5.0f;
            const float r = radius * static_cast<float>(picture.getHeight());
            return picture.toFloat().getCentre() - juce::Point<float>(r * std::cos(angle), r * std::sin(angle));
        };
        EXPECT_TRUE(pixelNear(sheet, segment(0, 0.21f), Zelora::blue));
        EXPECT_TRUE(pixelNear(sheet, segment(3, 0.21f), kLightBlue)) << "the played hit";
        EXPECT_TRUE(pixelNear(sheet, segment(4, 0.21f),
                              Zelora::background.overlaidWith(Zelora::blue.withAlpha((juce::uint8)0x4C))))
            << "the rest";
        EXPECT_TRUE(TestSupport::savePicture(sheet, "PatternKnob-x" + juce::String(scale, 0)));
    }
}
} // namespace
