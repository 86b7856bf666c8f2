// The sample editor, the granulizer, the pitch display and the
// multi-oscilloscope drawn at three window heights, for looking at, each
// probed where it must colour its picture.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "UI/Controls/Animated/MultiOscilloscopeContainer.h"
#include "UI/Controls/Samples/GranulizerViewContainer.h"
#include "UI/Controls/Samples/SampleViewContainer.h"
#include "gui/Samples/SampleBench.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"

namespace
{
using ControlBench::Bench;

// One drawing per window height (small, default, large), stacked; a failed
// probe names the height it was drawn at.
juce::Image atThreeSizes(const std::function<juce::Image(float windowHeight)>& draw)
{
    return TestSupport::atThreeSizes([&draw](float windowHeight) {
        SCOPED_TRACE("window " + std::to_string((int)windowHeight));
        return draw(windowHeight);
    });
}

// The area of `child` in the picture of `control`.
juce::Rectangle<int> areaOf(juce::Component& control, juce::Component& child)
{
    return control.getLocalArea(&child, child.getLocalBounds());
}

// The size model of a window `windowHeight` high; returns its scale.
float scaleFor(float windowHeight)
{
    CommonLookAndFeel::initValues(590.0f, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(windowHeight);
    return windowHeight / 590.0f;
}

juce::Image onBackground(juce::Component& control)
{
    auto image = TestSupport::makeCanvas(control.getWidth(), control.getHeight(), Zelora::background);
    juce::Graphics g(image);
    control.paintEntireComponent(g, true);
    return image;
}

TEST(SampleAndAnimatedDisplaysPictures, SampleEditor)
{
    const auto draw = [](float windowHeight) {
        const float u = scaleFor(windowHeight);
        auto bench = SampleBench::makeBench();
        bench.setValue(SampleBench::kStart, 10.0f);
        bench.setValue(SampleBench::kEnd, 85.0f);
        bench.setValue(SampleBench::kLoopStart, 40.0f);
        bench.setValue(SampleBench::kCrossfade, 30.0f);
        SampleViewContainer editor(bench.uiParameter(SampleBench::kSampleView), SampleBench::boundParameters(bench),
                                   "Sample");
        editor.setBounds(0, 0, juce::roundToInt(480 * u), juce::roundToInt(180 * u));
        editor.attach(bench.tree());

        // A decaying stereo tone, the right channel a little later.
        const int frames = 44100;
        juce::AudioBuffer<float> sample(2, frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
            {
                const float t = (float)std::max(0, i - c * 2000) / (float)frames;
                sample.setSample(c, i, 0.9f * std::exp(-4.0f * t) * std::sin(0.03f * (float)i)
                                           * (0.6f + 0.4f * std::sin(40.0f * t)));
            }
        std::vector<float*> channels{sample.getWritePointer(0), sample.getWritePointer(1)};
        editor.updateSampleBuf(channels.data(), 2, frames);
        editor.updateReadHeads({{0.55f, 1.0f}, {0.7f, 0.5f}},
                               {{0, 0.45f, 0.3f, 0.8f}, {0, 0.5f, -0.5f, 0.6f}, {1, 0.62f, 0.1f, 0.9f},
                                {1, 0.66f, -0.6f, 0.4f}});
        Bench::tick(editor);
        const auto image = onBackground(editor);
        // The waveform runs blue at its edges and white along its middle.
        EXPECT_TRUE(TestSupport::somePixelCovered(image, areaOf(editor, *editor.sampleView), Zelora::blue,
                                                  Zelora::background));
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "sample-editor"));
}

TEST(SampleAndAnimatedDisplaysPictures, Granulizer)
{
    const auto draw = [](float windowHeight) {
        const float u = scaleFor(windowHeight);
        GranulizerViewContainer granulizer(nullptr, "Grains");
        granulizer.setBounds(0, 0, juce::roundToInt(320 * u), juce::roundToInt(200 * u));
        std::vector<std::array<float, 10>> grains;
        for (int i = 0; i < 14; ++i)
        {
            const float f = (float)i;
            // distance, size, horizontal, colour, vertical, thickness, progress, reversed, shape, extra
            grains.push_back({3000.0f + 3000.0f * (float)(i % 5), 1500.0f + 300.0f * f, -5.0f + 0.8f * f, (float)(i % 4),
                              0.1f + 0.06f * (float)((i * 5) % 14), 0.6f + 0.05f * f, 0.1f + 0.06f * f,
                              i % 5 == 0 ? 1.0f : 0.0f, 0.5f, 0.0f});
        }
        std::vector<float*> pointers;
        for (auto& g : grains)
            pointers.push_back(g.data());
        granulizer.setGrains((int)pointers.size(), pointers.data());
        const auto image = onBackground(granulizer);
        // The grains' frame, whole pixels wide, and grains in the colours the
        // floor grid (dark blue) never shows.
        const auto grainsArea = areaOf(granulizer, *granulizer.grainsView);
        EXPECT_TRUE(TestSupport::pixelNear(image, grainsArea.getX(), grainsArea.getCentreY(), juce::Colours::white));
        for (const auto& colour : {Zelora::red, Zelora::green, Zelora::yellow})
            EXPECT_TRUE(TestSupport::somePixelCovered(image, grainsArea, colour, Zelora::background));
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "granulizer"));
}

TEST(SampleAndAnimatedDisplaysPictures, PitchDisplay)
{
    const auto draw = [](float windowHeight) {
        const float u = scaleFor(windowHeight);
        Bench bench;
        juce::Component parent;
        FireflyViewContainer firefly(bench.uiParameter(ControlBench::kPitchDisplay), "Pitch");
        parent.setSize(juce::roundToInt(320 * u), juce::roundToInt(260 * u));
        parent.addAndMakeVisible(firefly);
        firefly.setBounds(parent.getLocalBounds());
        firefly.attach(bench.tree());
        bench.writeCell(ControlBench::kPitchDisplay, 0.2f, 0);
        bench.writeCell(ControlBench::kPitchDisplay, 0.6f, 1);
        bench.writeCell(ControlBench::kPitchDisplay, 440.0f, 2);
        bench.writeCell(ControlBench::kPitchDisplay, 452.3f, 3);
        Bench::tick(firefly);
        auto image = onBackground(firefly);
        // The two readouts in green and blue, and the blue upper wings in
        // the band between the readouts, where no text is.
        const auto left = areaOf(firefly, *firefly.leftLabel);
        const auto right = areaOf(firefly, *firefly.rightLabel);
        EXPECT_TRUE(TestSupport::somePixelCovered(image, left, Zelora::green, Zelora::background));
        EXPECT_TRUE(TestSupport::somePixelCovered(image, right, Zelora::blue, Zelora::background));
        const auto wings = juce::Rectangle<int>::leftTopRightBottom(left.getRight(), 0, right.getX(), firefly.getHeight());
        EXPECT_GT(TestSupport::countColouredPixels(image, wings), 0) << "no wing between the readouts";
        parent.removeChildComponent(&firefly);
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "pitch-display"));
}

TEST(SampleAndAnimatedDisplaysPictures, MultiOscilloscope)
{
    const auto draw = [](float windowHeight) {
        const float u = scaleFor(windowHeight);
        MultiOscilloscopeContainer scope(nullptr, "Chorus");
        scope.setBounds(0, 0, juce::roundToInt(360 * u), juce::roundToInt(140 * u));
        scope.setDelayTime(12.0f);
        scope.getCurvesView().elapsedMs = 400.0f;
        const auto image = onBackground(scope);
        // The frame, whole pixels wide, round curves in their colours.
        const auto curves = areaOf(scope, scope.getCurvesView());
        EXPECT_TRUE(TestSupport::pixelNear(image, curves.getX(), curves.getCentreY(), juce::Colours::white));
        EXPECT_GT(TestSupport::countColouredPixels(image, curves.reduced(curves.getHeight() / 10)), 0);
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "multi-oscilloscope"));
}
} // namespace
