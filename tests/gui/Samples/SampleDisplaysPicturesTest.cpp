// The sample editor and the granulizer drawn at three window heights, for
// looking at, each probed where it must colour its picture.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/Samples/GranulizerViewContainer.h"
#include "UI/Controls/Samples/SampleViewContainer.h"
#include "gui/Samples/SampleRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using ControlRig::Rig;
using TestSupport::areaOf;
using TestSupport::atThreeSizes;
using TestSupport::render;

TEST(SampleDisplaysPictures, SampleEditor)
{
    const auto draw = [](float windowHeight) {
        // Lives through this drawing only, so the layout sees a window windowHeight high over a
        // 590 base; u scales every size, so at 590 the editor is 480 by 180.
        const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
        const float u = windowHeight / 590.0f;
        // A fresh rig per height, so each drawing starts from the parameter defaults before the
        // four values below are set.
        auto rig = SampleRig::makeRig();
        // Percentages: the markers land at 0.1 and 0.85 of the sample, the loop start at 0.4 and
        // the crossfade at 0.3.
        rig.setValue(SampleRig::kStart, 10.0f);
        rig.setValue(SampleRig::kEnd, 85.0f);
        rig.setValue(SampleRig::kLoopStart, 40.0f);
        rig.setValue(SampleRig::kCrossfade, 30.0f);
        SampleViewContainer editor(rig.uiParameter(SampleRig::kSampleView), SampleRig::boundParameters(rig), "Sample");
        editor.setBounds(0, 0, juce::roundToInt(480 * u), juce::roundToInt(180 * u));
        editor.attach(rig.tree());

        // A decaying stereo tone, the right channel a little later.
        const int frames = 44100;
        juce::AudioBuffer<float> sample(2, frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
            {
                // Only the envelope is delayed: for the first 2000 frames of the right channel t
                // stays 0, so it holds full level while the left has begun to decay; the sine
                // itself uses i in both channels.
                const float t = (float)std::max(0, i - c * 2000) / (float)frames;
                // The envelope falls to exp(-4), about 0.018, by the last frame, and the slow
                // factor swings between 0.2 and 1.0.
                sample.setSample(c, i,
                                 0.9f * std::exp(-4.0f * t) * std::sin(0.03f * (float)i)
                                     * (0.6f + 0.4f * std::sin(40.0f * t)));
            }
        // Pointers into sample, which stays in scope until the picture is rendered.
        std::vector<float*> channels{sample.getWritePointer(0), sample.getWritePointer(1)};
        editor.updateSampleBuf(channels.data(), 2, frames);
        editor.updateReadHeads(
            {{0.55f, 1.0f}, {0.7f, 0.5f}},
            {{0, 0.45f, 0.3f, 0.8f}, {0, 0.5f, -0.5f, 0.6f}, {1, 0.62f, 0.1f, 0.9f}, {1, 0.66f, -0.6f, 0.4f}});
        // One tick so the parameter values reach the display before it is drawn.
        Rig::tick(editor);
        // Drawn over the background colour, which is what somePixelCovered tells apart from blue.
        const auto image = render(editor, Zelora::background);
        // The waveform runs blue at its edges and white along its middle.
        EXPECT_TRUE(TestSupport::somePixelCovered(image, areaOf(editor, *editor.sampleView), Zelora::blue,
                                                  Zelora::background));
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "sample-editor"));
}

TEST(SampleDisplaysPictures, Granulizer)
{
    const auto draw = [](float windowHeight) {
        const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
        const float u = windowHeight / 590.0f;
        GranulizerViewContainer granulizer(nullptr, "Grains");
        granulizer.setBounds(0, 0, juce::roundToInt(320 * u), juce::roundToInt(200 * u));
        std::vector<std::array<float, 10>> grains;
        // Since 5 and 14 share no factor, (i * 5) % 14 visits each value 0..13 once, giving 14
        // distinct vertical positions; i % 4 gives each colour index three or four grains.
        for (int i = 0; i < 14; ++i)
        {
            // For i = 5: distance 3000, size 3000, horizontal -1, colour 1, vertical 0.76,
            // progress 0.4, and reversed, as every fifth grain is.
            const float f = (float)i;
            // distance, size, horizontal, colour, vertical, thickness, progress, reversed, shape, extra
            grains.push_back({3000.0f + 3000.0f * (float)(i % 5), 1500.0f + 300.0f * f, -5.0f + 0.8f * f,
                              (float)(i % 4), 0.1f + 0.06f * (float)((i * 5) % 14), 0.6f + 0.05f * f, 0.1f + 0.06f * f,
                              i % 5 == 0 ? 1.0f : 0.0f, 0.5f, 0.0f});
        }
        // Pointers into grains, which stays in scope through the render below.
        std::vector<float*> pointers;
        for (auto& g : grains)
            pointers.push_back(g.data());
        granulizer.setGrains((int)pointers.size(), pointers.data());
        const auto image = render(granulizer, Zelora::background);
        // The grains' frame, whole pixels wide, and grains in the colours the
        // floor grid (dark blue) never shows.
        const auto grainsArea = areaOf(granulizer, *granulizer.grainsView);
        // Left edge at the vertical centre: the frame's left side must show white there.
        EXPECT_TRUE(TestSupport::pixelNear(image, grainsArea.getX(), grainsArea.getCentreY(), juce::Colours::white));
        for (const auto& colour : {Zelora::red, Zelora::green, Zelora::yellow})
            EXPECT_TRUE(TestSupport::somePixelCovered(image, grainsArea, colour, Zelora::background));
        return image;
    };
    EXPECT_TRUE(TestSupport::savePicture(atThreeSizes(draw), "granulizer"));
}

} // namespace
