// The filter, double filter and phaser displays as a musician sees them,
// each at three window heights, saved to the picture folder for looking at,
// and probed where each must colour its picture.

#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "support/FilterRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace FilterRig;
using TestSupport::areaOf;

// One control at one window height, painted on the editor's background.
using Scene = std::function<std::unique_ptr<UIContainer>(Rig&)>;
// Probes the picture of the control just painted.
using Check = std::function<void(const juce::Image&, UIContainer&)>;

juce::Image render(const Scene& scene, const Check& check, float windowHeight, int width, int height)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float scale = windowHeight / 590.0f;
    Rig rig;
    auto control = scene(rig);
    control->setBounds(0, 0, juce::roundToInt(width * scale), juce::roundToInt(height * scale));
    Rig::tick(*control);
    const auto image = TestSupport::render(*control, Zelora::background);
    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    check(image, *control);
    return image;
}

// The scene at 295, 590 and 708 pixels of window height, one under another.
bool savePictures(const juce::String& name, const Scene& scene, const Check& check, int width, int height)
{
    const auto sheet = TestSupport::atThreeSizes([&](float windowHeight) {
        return render(scene, check, windowHeight, width, height);
    });
    return TestSupport::savePicture(sheet, name);
}

TEST(FilterDisplaysPictures, ThreeDisplaysAtThreeSizes)
{
    // A resonant low-pass at 800 Hz, modulated up to 3 kHz.
    EXPECT_TRUE(savePictures(
        "filter-low-pass-modulated",
        [](Rig& rig) {
            rig.setValue(kFrequency1, 800.0f);
            rig.setValue(kResonance1, 9.0f);
            rig.writeCell(kFrequency1, noteOf(3000.0f));
            rig.writeCell(kResonance1, 3.0f);
            auto filter = std::make_unique<FilterContainer>(rig.dspParameter(kFrequency1),
                                                            rig.dspParameter(kResonance1), "Filter");
            filter->setMainColor(Zelora::blue);
            filter->attach(rig.tree());
            return std::unique_ptr<UIContainer>(std::move(filter));
        },
        [](const juce::Image& image, UIContainer& control) {
            // Well below the cutoff the response runs at 0 dB, the middle
            // line: filled under it on a gradient from blue at the middle to
            // 0.4 of it at the bottom (0.7 at three quarters), over the
            // modulated response's dark fill.
            const auto view = areaOf(control, *dynamic_cast<FilterContainer&>(control).view);
            const auto fill = Zelora::background.overlaidWith(Zelora::blue.darker(1.0f).withAlpha(0.4f))
                                  .overlaidWith(Zelora::blue.withAlpha(0.7f));
            EXPECT_TRUE(TestSupport::pixelNear(image, TestSupport::pointIn(view, 0.1f, 0.75f), fill, 12));
            EXPECT_TRUE(TestSupport::pixelNear(image, TestSupport::pointIn(view, 0.1f, 0.4f), Zelora::background))
                << "above 0 dB";
        },
        240, 160));

    // A band from 150 Hz to 3 kHz; the low-pass modulated down to 2 kHz.
    EXPECT_TRUE(savePictures(
        "double-filter-band",
        [](Rig& rig) {
            rig.setValue(kFrequency1, 3000.0f);
            rig.setValue(kResonance1, 6.0f);
            rig.setValue(kFrequency2, 150.0f);
            rig.setValue(kResonance2, 3.0f);
            rig.publishFilterCells();
            rig.writeCell(kFrequency1, noteOf(2000.0f));
            auto filters = std::make_unique<DoubleFilterContainer>(rig.group(0), rig.group(1), "Filters");
            filters->setMainColor(Zelora::orange);
            filters->attach(rig.tree());
            return std::unique_ptr<UIContainer>(std::move(filters));
        },
        [](const juce::Image& image, UIContainer& control) {
            // Inside the band the response is filled in orange down from 0 dB,
            // the middle line.
            const auto view = areaOf(control, *dynamic_cast<DoubleFilterContainer&>(control).view);
            const auto belowTheMiddle = view.withTrimmedTop(view.getHeight() / 2).withHeight(view.getHeight() / 10);
            EXPECT_TRUE(TestSupport::somePixelNear(image, belowTheMiddle, Zelora::orange, 16));
        },
        300, 180));

    // Two rows of four notches, the lower one narrower spaced.
    static float centres[2] = {60.0f, 90.0f};
    static float spreads[2] = {16.0f, 24.0f};
    EXPECT_TRUE(savePictures(
        "phaser-notch-rows",
        [](Rig& rig) {
            auto phaser = std::make_unique<PhaserViewContainer>(rig.dspParameter(kPhaserDepth),
                                                                rig.dspParameter(kPhaserFrequency), "Phaser");
            phaser->attach(rig.tree());
            phaser->setValues(centres, spreads);
            phaser->setNotchesCount(4);
            phaser->setFeedback(50.0f);
            phaser->setDepth(80.0f);
            return std::unique_ptr<UIContainer>(std::move(phaser));
        },
        [](const juce::Image& image, UIContainer& control) {
            // The notches are the picture's only strong colours (the grid is
            // white, the background grey): some in each half, one per row.
            const auto whole = control.getLocalBounds();
            EXPECT_GT(TestSupport::countColouredPixels(image, whole.withHeight(whole.getHeight() / 2)), 0)
                << "upper row";
            EXPECT_GT(TestSupport::countColouredPixels(image, whole.withTrimmedTop(whole.getHeight() / 2)), 0)
                << "lower row";
        },
        300, 120));
}
} // namespace
