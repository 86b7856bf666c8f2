// Pictures of the dynamics displays at three window heights, for looking
// at: the single and double compressor curves and the three multiband bands,
// each probed where it must colour the sheet.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "support/DynamicsRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;

// The dynamics displays in one row at one window height.
juce::Image displaysRow(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const auto px = [u](float v) { return juce::roundToInt(v * u); };
    const int h = px(200);

    Rig rig;
    CompressorViewContainer single(rig.uiParameter(kCompressorFeedback), rig.dspParameter(kCompressorThreshold),
                                   rig.dspParameter(kCompressorRatio), "Compressor");
    single.setMainColor(Zelora::orange);
    const float cell[] = {-30, 0.25f, 6, -18, 4};
    for (int i = 0; i < 5; ++i)
        rig.writeCell(kCompressorFeedback, cell[i], i);
    single.setBounds(0, 0, px(180), h);

    rig.setValue(kUpperThreshold, -15);
    rig.setValue(kLowerThreshold, -42);
    rig.writeCell(kDoublePeak, -24);
    DoubleCompressorViewContainer twoThresholds(rig.uiParameter(kDoublePeak), rig.dspParameter(kUpperThreshold),
                                                rig.dspParameter(kLowerThreshold), "Expander");
    twoThresholds.setMainColor(Zelora::green);
    twoThresholds.setAboveRatio(3);
    twoThresholds.setBelowRatio(0.5f);
    twoThresholds.setKneeValue(5);
    twoThresholds.setBounds(0, 0, px(180), h);

    MultibandCompressorContainer bands(rig.uiParameter(kBandLevels), rig.bandList(true), "Bands");
    rig.setValue(bandParameter(1, 1), -12);
    rig.setValue(bandParameter(2, 0), -50);
    const float levels[] = {-24, -30, -9, -14, -40, -45};
    for (int i = 0; i < 6; ++i)
        rig.writeCell(kBandLevels, levels[i], i);
    bands.setBounds(0, 0, px(240), h);

    const std::vector<UIContainer*> displays{&single, &twoThresholds, &bands};
    for (auto* display : displays)
        display->attach(rig.tree());
    // The bands' titles stand where the container's own would.
    bands.setDisplayTitle(false);
    bands.setBandColour(0, Zelora::red);
    bands.setBandColour(1, Zelora::yellow);
    bands.setBandColour(2, Zelora::blue);
    bands.setUIStyleInBands(MultibandCompressorBandContainer::kRatioLines);
    bands.setBandMute(2, true);
    bands.computeBandDatas();
    for (auto* display : displays)
        ControlRig::Rig::tick(*display);
    const auto row = TestSupport::sideBySide({&single, &twoThresholds, &bands});

    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    // The single compressor's peak at -18 dB shades 0.7 of the 60 dB grid
    // under its curve, which stays above the lower fifth at the left.
    const auto window = single.window->getBounds() + row.areas[0].getPosition();
    EXPECT_TRUE(TestSupport::pixelNear(row.image, TestSupport::pointIn(window, 0.2f, 0.93f),
                                       Zelora::background.overlaidWith(Zelora::orange.withAlpha(0.2f))));
    EXPECT_TRUE(TestSupport::pixelNear(row.image, TestSupport::pointIn(window, 0.85f, 0.93f), Zelora::background))
        << "right of the peak";
    // Every display draws its curve or bars in its colour, below the titles.
    TestSupport::expectColoursBelowTitles(row, {Zelora::orange, Zelora::green, Zelora::red});
    return row.image;
}
} // namespace

TEST(DynamicsPictures, DisplaysAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(displaysRow), "dynamics-displays"));
}
