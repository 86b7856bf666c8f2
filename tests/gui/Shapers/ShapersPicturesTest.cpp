// Pictures of the shaper displays at three window heights, for looking at:
// a waveshaper curve, a stacked wavetable and a table waveshaper, each
// probed where it must colour the sheet.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "support/DynamicsRig.h"
#include "support/Pictures.h"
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

// The shaper displays in one row at one window height.
juce::Image displaysRow(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const auto px = [u](float v) { return juce::roundToInt(v * u); };
    const int h = px(200);

    Rig rig;
    Tables tables;
    WaveshaperViewContainer shaper(rig.dspParameter(kShaperType), rig.dspParameter(kShaperOffset),
                                   rig.dspParameter(kShaperDrive), "Shaper");
    shaper.setMainColor(Zelora::mauve);
    shaper.setAlgorithm(WaveshaperWindow::SoftClip);
    shaper.setValues(0.2f, 0.3f, 0.4f, 1.0f);
    shaper.setBounds(0, 0, px(180), h);

    WavetableViewContainer wavetable(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal), "Wavetable");
    wavetable.setMainColor(Zelora::blue);
    wavetable.setBounds(0, 0, px(260), h);

    TableWaveshaperViewContainer table(rig.dspParameter(kTablePosition), rig.dspParameter(kTableHorizontal),
                                       rig.dspParameter(kTableSymmetry), "Table");
    table.setMainColor(Zelora::yellow);
    table.setBounds(0, 0, px(260), h);

    const std::vector<UIContainer*> displays{&shaper, &wavetable, &table};
    for (auto* display : displays)
        display->attach(rig.tree());
    wavetable.setWavetableData(tables.wavetable.data(), &tables.waveCount, &tables.waveChanged, &tables.waveMode);
    table.setTableData(tables.shaper.data(), &tables.curveCount, &tables.curveChanged, &tables.curveMode,
                       &tables.redraw);
    rig.writeCell(kTablePosition, 0.35f);
    for (auto* display : displays)
        ControlRig::Rig::tick(*display);
    const auto row = TestSupport::sideBySide({&shaper, &wavetable, &table});

    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    // Every display draws its curve or waves in its colour, below the titles.
    TestSupport::expectColoursBelowTitles(row, {Zelora::mauve, Zelora::blue, Zelora::yellow});
    return row.image;
}
} // namespace

TEST(ShapersPictures, DisplaysAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(displaysRow), "shaper-displays"));
}
