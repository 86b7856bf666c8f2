// Pictures of the dynamics and shaper displays at three window heights, for
// looking at: the single and double compressor curves, the three multiband
// bands, a waveshaper curve, a stacked wavetable and a table waveshaper,
// each probed where it must colour the sheet.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "support/DynamicsRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;

// The product's side of the wave displays.
struct Tables
{
    Tables()
    {
        constexpr float pi = juce::MathConstants<float>::pi;
        // Seven waves from a sine to a near square.
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 400; ++i)
            {
                const float s = std::sin(2.0f * pi * (float)i / 400.0f);
                wavetable.push_back(0.9f * std::tanh((1.0f + 3.0f * (float)k) * s) / std::tanh(1.0f + 3.0f * (float)k));
            }
        // Six shaping curves of rising drive.
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 400; ++i)
            {
                const float x = 2.0f * (float)i / 400.0f - 1.0f;
                const float drive = 0.5f + 1.5f * (float)k;
                shaper.push_back(std::tanh(drive * x) / std::tanh(drive));
            }
    }
    std::vector<float> wavetable, shaper;
    int waveCount = 7, curveCount = 6;
    bool waveChanged = true, curveChanged = true, waveMode = true, curveMode = true, redraw = false;
};

void paintAt(juce::Graphics& g, juce::Component& control, int x, int y)
{
    juce::Graphics::ScopedSaveState save(g);
    g.setOrigin(x, y);
    control.paintEntireComponent(g, true);
}

// The displays in one row at one window height.
juce::Image displaysRow(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const auto px = [u](float v) { return juce::roundToInt(v * u); };
    const int h = px(200);

    Rig rig;
    Tables tables;
    std::vector<std::pair<std::unique_ptr<UIContainer>, int>> row; // display, width

    auto single = std::make_unique<CompressorViewContainer>(rig.uiParameter(kCompressorFeedback),
                                                            rig.dspParameter(kCompressorThreshold),
                                                            rig.dspParameter(kCompressorRatio), "Compressor");
    single->setMainColor(Zelora::orange);
    const float cell[] = {-30, 0.25f, 6, -18, 4};
    for (int i = 0; i < 5; ++i)
        rig.writeCell(kCompressorFeedback, cell[i], i);
    row.emplace_back(std::move(single), px(180));

    rig.setValue(kUpperThreshold, -15);
    rig.setValue(kLowerThreshold, -42);
    rig.writeCell(kDoublePeak, -24);
    auto twoThresholds = std::make_unique<DoubleCompressorViewContainer>(rig.uiParameter(kDoublePeak),
                                                                         rig.dspParameter(kUpperThreshold),
                                                                         rig.dspParameter(kLowerThreshold),
                                                                         "Expander");
    twoThresholds->setMainColor(Zelora::green);
    twoThresholds->setAboveRatio(3);
    twoThresholds->setBelowRatio(0.5f);
    twoThresholds->setKneeValue(5);
    row.emplace_back(std::move(twoThresholds), px(180));

    auto bands = std::make_unique<MultibandCompressorContainer>(rig.uiParameter(kBandLevels), rig.bandList(true),
                                                                "Bands");
    rig.setValue(bandParameter(1, 1), -12);
    rig.setValue(bandParameter(2, 0), -50);
    const float levels[] = {-24, -30, -9, -14, -40, -45};
    for (int i = 0; i < 6; ++i)
        rig.writeCell(kBandLevels, levels[i], i);
    row.emplace_back(std::move(bands), px(240));

    auto shaper = std::make_unique<WaveshaperViewContainer>(rig.dspParameter(kShaperType),
                                                            rig.dspParameter(kShaperOffset),
                                                            rig.dspParameter(kShaperDrive), "Shaper");
    shaper->setMainColor(Zelora::mauve);
    shaper->setAlgorithm(WaveshaperWindow::SoftClip);
    shaper->setValues(0.2f, 0.3f, 0.4f, 1.0f);
    row.emplace_back(std::move(shaper), px(180));

    auto wavetable = std::make_unique<WavetableViewContainer>(rig.dspParameter(kTablePosition),
                                                              rig.dspParameter(kTableHorizontal), "Wavetable");
    wavetable->setMainColor(Zelora::blue);
    row.emplace_back(std::move(wavetable), px(260));

    auto table = std::make_unique<TableWaveshaperViewContainer>(rig.dspParameter(kTablePosition),
                                                                rig.dspParameter(kTableHorizontal),
                                                                rig.dspParameter(kTableSymmetry), "Table");
    table->setMainColor(Zelora::yellow);
    row.emplace_back(std::move(table), px(260));

    int width = 0;
    for (auto& [display, w] : row)
        width += w;
    auto sheet = TestSupport::makeCanvas(width, h, Zelora::background);
    juce::Graphics g(sheet);
    int x = 0;
    std::vector<int> lefts;
    for (auto& [display, w] : row)
    {
        lefts.push_back(x);
        display->setBounds(0, 0, w, h);
        display->attach(rig.tree());
        if (auto* m = dynamic_cast<MultibandCompressorContainer*>(display.get()))
        {
            // The bands' titles stand where the container's own would.
            m->setDisplayTitle(false);
            m->setBandColour(0, Zelora::red);
            m->setBandColour(1, Zelora::yellow);
            m->setBandColour(2, Zelora::blue);
            m->setUIStyleInBands(MultibandCompressorBandContainer::kRatioLines);
            m->setBandMute(2, true);
            m->computeBandDatas();
        }
        if (auto* wt = dynamic_cast<WavetableViewContainer*>(display.get()))
            wt->setWavetableData(tables.wavetable.data(), &tables.waveCount, &tables.waveChanged, &tables.waveMode);
        if (auto* ts = dynamic_cast<TableWaveshaperViewContainer*>(display.get()))
            ts->setTableData(tables.shaper.data(), &tables.curveCount, &tables.curveChanged, &tables.curveMode,
                             &tables.redraw);
        rig.writeCell(kTablePosition, 0.35f);
        ControlRig::Rig::tick(*display);
        paintAt(g, *display, x, 0);
        x += w;
    }

    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    // The single compressor's peak at -18 dB shades 0.7 of the 60 dB grid
    // under its curve, which stays above the lower fifth at the left.
    auto& compressor = dynamic_cast<CompressorViewContainer&>(*row[0].first);
    const auto window = compressor.window->getBounds() + juce::Point<int>(lefts[0], 0);
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(window, 0.2f, 0.93f),
                                       Zelora::background.overlaidWith(Zelora::orange.withAlpha(0.2f))));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(window, 0.85f, 0.93f), Zelora::background))
        << "right of the peak";
    // Every display draws its curve, bars or waves in its colour, below the
    // titles.
    const juce::Colour colours[] = {Zelora::orange, Zelora::green, Zelora::red,
                                    Zelora::mauve,  Zelora::blue,  Zelora::yellow};
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_TRUE(TestSupport::somePixelCovered(sheet, {lefts[i], h / 5, row[i].second, h - h / 5}, colours[i],
                                                  Zelora::background))
            << "display " << i;
    return sheet;
}
} // namespace

TEST(DynamicsPictures, DisplaysAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(displaysRow), "dynamics-and-shaper-displays"));
}
