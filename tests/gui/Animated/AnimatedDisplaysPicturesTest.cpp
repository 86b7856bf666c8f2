// The pitch display and the multi-oscilloscope drawn at three window
// heights, for looking at, each probed where it must colour its picture.

#include <gtest/gtest.h>

#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "UI/Controls/Animated/MultiOscilloscopeContainer.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using ControlRig::Rig;
using TestSupport::areaOf;
using TestSupport::atThreeSizes;
using TestSupport::render;

TEST(AnimatedDisplaysPictures, PitchDisplay)
{
    // Draws the pitch display at one window height, scaled against a reference height of 590. For
    // example, at 295 the factor u is 0.5 and the parent is 160 by 130.
    const auto draw = [](float windowHeight) {
        const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
        const float u = windowHeight / 590.0f;
        Rig rig;
        juce::Component parent;
        FireflyViewContainer firefly(rig.uiParameter(ControlRig::kPitchDisplay), "Pitch");
        parent.setSize(juce::roundToInt(320 * u), juce::roundToInt(260 * u));
        parent.addAndMakeVisible(firefly);
        firefly.setBounds(parent.getLocalBounds());
        firefly.attach(rig.tree());
        // Cells 0 and 1 carry the two amounts, and cells 2 and 3 the two pitches in Hz.
        rig.writeCell(ControlRig::kPitchDisplay, 0.2f, 0);
        rig.writeCell(ControlRig::kPitchDisplay, 0.6f, 1);
        rig.writeCell(ControlRig::kPitchDisplay, 440.0f, 2);
        rig.writeCell(ControlRig::kPitchDisplay, 452.3f, 3);
        // One tick moves the written cells into the labels and wings before rendering.
        Rig::tick(firefly);
        auto image = render(firefly, Zelora::background);
        // The two readouts in green and blue, and the blue upper wings in
        // the band between the readouts, where no text is.
        const auto left = areaOf(firefly, *firefly.leftLabel);
        const auto right = areaOf(firefly, *firefly.rightLabel);
        EXPECT_TRUE(TestSupport::somePixelCovered(image, left, Zelora::green, Zelora::background));
        EXPECT_TRUE(TestSupport::somePixelCovered(image, right, Zelora::blue, Zelora::background));
        // The band runs from the left label's right edge to the right label's left edge, over the
        // full height.
        const auto wings = juce::Rectangle<int>::leftTopRightBottom(left.getRight(), 0, right.getX(),
                                                                    firefly.getHeight());
        EXPECT_GT(TestSupport::countColouredPixels(image, wings), 0) << "no wing between the readouts";
        // The display is detached from the parent before the image is returned.
        parent.removeChildComponent(&firefly);
        return image;
    };
    // The three renders are saved as one picture, and the test fails if saving fails.
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "pitch-display"));
}

TEST(AnimatedDisplaysPictures, MultiOscilloscope)
{
    const auto draw = [](float windowHeight) {
        const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
        const float u = windowHeight / 590.0f;
        // The scope is built with no parameter.
        MultiOscilloscopeContainer scope(nullptr, "Chorus");
        scope.setBounds(0, 0, juce::roundToInt(360 * u), juce::roundToInt(140 * u));
        // A fixed delay time and elapsed time give the curves a set state to draw.
        scope.setDelayTime(12.0f);
        scope.getCurvesView().elapsedMs = 400.0f;
        const auto image = render(scope, Zelora::background);
        // The frame, whole pixels wide, round curves in their colours.
        const auto curves = areaOf(scope, scope.getCurvesView());
        // The frame is checked at the curves' left edge, at mid height.
        EXPECT_TRUE(TestSupport::pixelNear(image, curves.getX(), curves.getCentreY(), juce::Colours::white));
        // The curve area, inset by a tenth of its height on every side, must hold some coloured
        // pixels.
        EXPECT_GT(TestSupport::countColouredPixels(image, curves.reduced(curves.getHeight() / 10)), 0);
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "multi-oscilloscope"));
}
} // namespace
