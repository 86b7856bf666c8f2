// The level meter: its bars by probe (mono, symmetric, stereo), when it
// repaints, its waiting pulse, and what the factory builds it for.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "support/ControlRig.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/RepaintCounter.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

const juce::Colour kBar = Zelora::green;
const juce::Colour kEmpty = Zelora::green.withAlpha(0.15f);
const juce::Colour kNothing = juce::Colours::transparentBlack;

// A 100 x 80 view (no title, no margins) at line width 1.
class Meter : public ::testing::Test
{
protected:
    PeakMeterContainer& make(int index)
    {
        meter = std::make_unique<PeakMeterContainer>(rig.uiParameter(index), "Meter");
        meter->setDisplayTitle(false);
        meter->setUseMargins(false, false);
        meter->setMainColor(kBar);
        meter->setIsDecibel(false);
        meter->setBounds(0, 0, 100, 80);
        meter->attach(rig.tree());
        return *meter;
    }

    TestSupport::ScopedWindowHeight size{300.0f};
    Rig rig;
    std::unique_ptr<PeakMeterContainer> meter;
};

TEST_F(Meter, BarsByProbe)
{
    ASSERT_FLOAT_EQ(CommonLookAndFeel::getLineWidth(), 1.0f);
    struct Case
    {
        const char* name;
        int index;
        std::function<void(PeakMeterContainer&)> set;
        std::vector<float> cells;
        std::vector<TestSupport::Probe> probes;
    };
    const auto symmetric = [](PeakMeterContainer& m) { m.setIsSymmetric(true); };
    const Case cases[] = {
        // 60 % of the width, from x = 20; a quarter of the height (20) from the middle line.
        {"symmetric at -0.5: down from the middle",
         kActivity,
         symmetric,
         {-0.5f},
         {{50, 41, kBar},
          {50, 58, kBar},
          {50, 62, kEmpty},
          {50, 38, kEmpty},
          {21, 50, kBar},
          {18, 50, kNothing},
          {81, 50, kNothing}}},
        {"symmetric at 0.5: up from the middle",
         kActivity,
         symmetric,
         {0.5f},
         {{50, 21, kBar}, {50, 38, kBar}, {50, 18, kEmpty}, {50, 42, kEmpty}}},
        {"plain at 0.25: the top quarter",
         kActivity,
         [](PeakMeterContainer&) {},
         {0.25f},
         {{50, 1, kBar}, {50, 18, kBar}, {50, 22, kEmpty}, {50, 78, kEmpty}}},
        // Two bars 29 wide at x = 20 and 51, two line widths apart.
        {"stereo",
         kStereoMeter,
         [](PeakMeterContainer& m) { m.setIsStereo(true); },
         {1.0f, 0.5f},
         {{20, 70, kBar},
          {48, 70, kBar},
          {49, 70, kNothing},
          {50, 70, kNothing},
          {51, 30, kBar},
          {79, 30, kBar},
          {65, 50, kEmpty},
          {80, 30, kNothing},
          {19, 30, kNothing}}},
        // Lying down, the bar takes the whole width and grows from the left.
        {"horizontal at 0.5: the left half",
         kActivity,
         [](PeakMeterContainer& m) { m.setIsHorizontal(true); },
         {0.5f},
         {{1, 40, kBar}, {48, 5, kBar}, {48, 75, kBar}, {52, 40, kEmpty}, {98, 40, kEmpty}}},
        // Greying the container leaves the bars in their colour.
        {"greyed", kActivity, [](PeakMeterContainer& m) { m.setIsGrey(true); }, {0.5f}, {{50, 10, kBar}}},
    };
    for (const auto& c : cases)
    {
        auto& m = make(c.index);
        c.set(m);
        for (size_t i = 0; i < c.cells.size(); ++i)
            rig.writeCell(c.index, c.cells[i], (int)i);
        Rig::tick(m);
        const auto image = Rig::paint(m);
        TestSupport::checkProbes({c.name, [&] { return image; }, c.probes});
    }
}

TEST_F(Meter, RepaintsOnANewLevelOrWhileWaiting)
{
    auto& m = make(kActivity);
    auto* counter = new TestSupport::RepaintCounter();
    m.view->setCachedComponentImage(counter); // owned by the view; installing it repaints once
    const int installed = counter->count;
    Rig::tick(m);
    const int first = counter->count;
    EXPECT_EQ(first - installed, 1) << "the first tick shows the cell";
    Rig::tick(m, 3);
    EXPECT_EQ(counter->count, first) << "an unchanged cell repaints nothing";
    rig.writeCell(kActivity, 0.5f);
    Rig::tick(m, 3);
    EXPECT_EQ(counter->count, first + 1);

    m.setIsWaiting(true);
    Rig::tick(m, 4);
    EXPECT_EQ(counter->count, first + 5) << "waiting repaints every tick";
    m.setIsWaiting(false);
    Rig::tick(m, 2);
    EXPECT_EQ(counter->count, first + 5);
}

TEST_F(Meter, WaitingPulsesTheBackgroundWhite)
{
    auto& m = make(kActivity);
    m.setIsWaiting(true);
    Rig::tick(m);
    auto image = Rig::paint(m);
    // Tick 1 of the pulse: (cos(0.016) + 1) x 0.2 + 0.2, about 0.6.
    EXPECT_TRUE(TestSupport::pixelNear(image, 50, 40, juce::Colours::white.withAlpha(0.6f)));
    Rig::tick(m, 195); // half a period on: about 0.2
    image = Rig::paint(m);
    EXPECT_TRUE(TestSupport::pixelNear(image, 50, 40, juce::Colours::white.withAlpha(0.2f)));
}

TEST(PeakMeterContainer, PicturesOfMonoAndStereoMeters)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    PeakMeterContainer lfo(rig.uiParameter(kActivity), "LFO 1");
    lfo.setIsDecibel(false);
    lfo.setIsSymmetric(true);
    lfo.setIsUp(true);
    PeakMeterContainer stereo(rig.uiParameter(kStereoMeter), "Output");
    stereo.setIsStereo(true);
    auto sheet = TestSupport::makeCanvas(160, 140, Zelora::background);
    juce::Graphics g(sheet);
    int x = 0;
    for (auto* m : {&lfo, &stereo})
    {
        m->setMainColor(Zelora::mauve);
        m->setBounds(0, 0, 80, 140);
        m->attach(rig.tree());
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(x, 0);
        x += 80;
        rig.writeCell(kActivity, 0.6f);
        rig.writeCell(kStereoMeter, -6.0f, 0); // decibels
        rig.writeCell(kStereoMeter, -18.0f, 1);
        Rig::tick(*m);
        m->paintEntireComponent(g, true);
    }
    // The LFO's bar rises from the middle to 0.6 of the half height; the
    // stereo bars hang from the top, -6 dB to 0.9 and -18 dB to 0.7 of the
    // height, the left in the left half and the right in the right half.
    const auto lfoBar = lfo.view->getBounds();
    const auto stereoBars = stereo.view->getBounds() + juce::Point<int>(80, 0);
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(lfoBar, 0.5f, 0.25f), Zelora::mauve));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(lfoBar, 0.5f, 0.6f),
                                       Zelora::background.overlaidWith(Zelora::mauve.withAlpha(0.15f))))
        << "below the middle: the empty bar";
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(stereoBars, 0.35f, 0.85f), Zelora::mauve));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(stereoBars, 0.65f, 0.65f), Zelora::mauve));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(stereoBars, 0.65f, 0.8f),
                                       Zelora::background.overlaidWith(Zelora::mauve.withAlpha(0.15f))));
    EXPECT_TRUE(TestSupport::savePicture(sheet, "peak-meters"));
}

TEST(PeakMeterContainer, FactoryBuildsItForDisplayOnlyParameters)
{
    Rig rig;
    ContainerBuilder builder;
    std::unique_ptr<UIContainer> built(builder.build(rig.parameter(kStereoMeter), "Out", 14, {}, {}, {}));
    auto* meter = dynamic_cast<PeakMeterContainer*>(built.get());
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->needsUpdate);
    EXPECT_TRUE(meter->view->isDecibel);
    EXPECT_TRUE(meter->view->forceAdapt);
    EXPECT_EQ(builder.build(rig.parameter(kLevel), "", 14, {}, {}, {}), nullptr);
}
} // namespace
