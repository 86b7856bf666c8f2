// The multiband compressor display: which thresholds a press takes (and
// hovers), the order the drag keeps, the ratio lines, the levels from the
// kernel's cell with solo and mute greying, and the right clicks of a band
// and of the container.

#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "support/DynamicsRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;
using ControlRig::RecordingDelegate;

class MultibandCompressor : public ::testing::Test
{
protected:
    // The three bands, each view 60 x 300: 5 pixels per dB, 0 dB at the top.
    void open(bool withRatios = false)
    {
        multi = std::make_unique<MultibandCompressorContainer>(rig.uiParameter(kBandLevels), rig.bandList(withRatios),
                                                               "Bands");
        multi->setBounds(0, 0, 300, 360);
        multi->delegate = &delegate;
        multi->attach(rig.tree());
        for (auto* band : multi->bands)
            band->view->setBounds(0, 0, 60, 300);
        rig.clearUndo();
    }
    MultibandCompressorBandView& view(int band) { return *multi->bands[(size_t)band]->view; }
    static float heightOf(float dB) { return -5.0f * dB; }
    juce::MouseEvent event(juce::Component& c, juce::Point<float> at,
                           juce::ModifierKeys buttons = TestSupport::leftButton(), juce::Component* origin = nullptr)
    {
        return TestSupport::mouseEvent(c, at, buttons, clock.next(), origin);
    }
    // Presses band 0 at `dB`, drags by `by` dB and lets go.
    void dragBand0(float dB, float by)
    {
        auto& v = view(0);
        v.mouseDown(event(v, {30, heightOf(dB)}));
        v.mouseDrag(event(v, {30, heightOf(dB + by)}));
        v.mouseUp(event(v, {30, heightOf(dB + by)}));
    }
    void setThresholds(int band, float upper, float lower)
    {
        rig.setValue(bandParameter(band, 1), upper);
        rig.setValue(bandParameter(band, 0), lower);
    }
    float upper(int band) { return rig.value(bandParameter(band, 1)); }
    float lower(int band) { return rig.value(bandParameter(band, 0)); }

    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    RecordingDelegate delegate;
    TestSupport::EventClock clock;
    std::unique_ptr<MultibandCompressorContainer> multi;
};

TEST_F(MultibandCompressor, APressTakesTheThresholdsOfItsRegion)
{
    struct Case
    {
        float upper, lower, pressAt;
        bool movesUpper, movesLower;
    };
    const Case cases[] = {
        {-20, -40, -30, true, true},  // between them: both
        {-20, -40, -23, true, true},  // 3 dB from the upper is no longer near it
        {-20, -40, -21, true, false}, // within 3 dB of the upper
        {-20, -40, -10, true, false}, // above the upper
        {-20, -40, -41, false, true}, // within 3 dB of the lower
        {-20, -40, -55, false, true}, // below the lower
        {-20, -22, -21, true, false}, // near both: the upper wins
    };
    open();
    auto& v = view(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.upper << " / " << c.lower << ", press at " << c.pressAt);
        setThresholds(0, c.upper, c.lower);
        v.mouseMove(event(v, {30, heightOf(c.pressAt)}));
        EXPECT_EQ(v.upperHovered, c.movesUpper);
        EXPECT_EQ(v.lowerHovered, c.movesLower);
        dragBand0(c.pressAt, 5.0f);
        EXPECT_FLOAT_EQ(upper(0), c.movesUpper ? c.upper + 5 : c.upper);
        EXPECT_FLOAT_EQ(lower(0), c.movesLower ? c.lower + 5 : c.lower);
    }
    v.mouseExit(event(v, {70, 10}));
    EXPECT_FALSE(v.upperHovered || v.lowerHovered);
}

TEST_F(MultibandCompressor, TheLowerNeverEndsAboveTheUpper)
{
    open();
    setThresholds(0, -20, -40);
    rig.clearUndo();
    dragBand0(-10, -30); // the upper pushed 10 dB below the lower
    EXPECT_FLOAT_EQ(upper(0), -50);
    EXPECT_FLOAT_EQ(lower(0), -50) << "pushed along";
    rig.tree().copyState();
    EXPECT_EQ(rig.undoManager().getUndoDescriptions().size(), 1) << "one transaction per press";

    setThresholds(0, -20, -40);
    dragBand0(-50, 30); // the lower pulled 10 dB over the upper
    EXPECT_FLOAT_EQ(lower(0), -10);
    EXPECT_FLOAT_EQ(upper(0), -10) << "lifted along";

    setThresholds(0, -20, -40);
    dragBand0(-30, 40); // both, the upper stops at 0 dB
    EXPECT_FLOAT_EQ(upper(0), 0);
    EXPECT_FLOAT_EQ(lower(0), 0);
}

TEST_F(MultibandCompressor, RatioLinesDivideTheZonesBeyondTheThresholds)
{
    TestSupport::ScopedWindowHeight thick(2160.0f); // lines wide enough to fill a pixel row
    open(true);
    multi->setUIStyleInBands(MultibandCompressorBandContainer::kRatioLines);
    // Upper -20 dB at y 100 with ratio 4, lower -40 dB at y 200 with ratio 2.
    rig.setValue(bandParameter(0, 3), 4.0f);
    rig.setValue(bandParameter(0, 2), 2.0f);
    multi->setIsGrey(true); // no bar over the middle of the zones
    const auto image = ControlRig::Rig::paint(view(0));
    const auto zone = image.getPixelAt(30, 88);
    const auto brighterThanZone = [&](int y, int by) { return image.getPixelAt(30, y).getRed() - zone.getRed() >= by; };
    EXPECT_TRUE(brighterThanZone(75, 60)) << "3/4 of yU";
    EXPECT_TRUE(brighterThanZone(50, 20)) << "2/4 of yU";
    EXPECT_TRUE(brighterThanZone(25, 10)) << "1/4 of yU";
    EXPECT_GT(image.getPixelAt(30, 75).getRed(), image.getPixelAt(30, 25).getRed()) << "fading with distance";
    for (int y : {62, 38, 12})
        EXPECT_EQ(image.getPixelAt(30, y), zone) << "between lines, y " << y;
    EXPECT_TRUE(brighterThanZone(250, 60)) << "halfway below the lower threshold";
    EXPECT_EQ(image.getPixelAt(30, 225), image.getPixelAt(30, 275));
}

TEST_F(MultibandCompressor, LevelsFromTheCellWithSoloAndMuteGreying)
{
    open();
    // Marker and bar per band, low to high.
    const float levels[] = {-50, -30, -40, -20, -30, -10};
    for (int i = 0; i < 6; ++i)
        rig.writeCell(kBandLevels, levels[i], i);
    ControlRig::Rig::tick(*multi);

    const auto green = Zelora::green;
    const auto grey = Zelora::white.darker(0.4f);
    struct Case
    {
        const char* name;
        std::function<void(MultibandCompressorContainer&)> set;
        std::vector<bool> muted;
    };
    const Case cases[] = {
        {"nothing set", [](MultibandCompressorContainer&) {}, {false, false, false}},
        {"mid soloed", [](MultibandCompressorContainer& m) { m.setBandSolo(1, true); }, {true, false, true}},
        {"solo off", [](MultibandCompressorContainer& m) { m.setBandSolo(1, false); }, {false, false, false}},
        {"mid and high asked: mid",
         [](MultibandCompressorContainer& m) { m.setupAllBandSolo(false, true, true); },
         {true, false, true}},
        {"all asked: low",
         [](MultibandCompressorContainer& m) { m.setupAllBandSolo(true, true, true); },
         {false, true, true}},
        {"none asked, high muted",
         [](MultibandCompressorContainer& m) {
             m.setupAllBandSolo(false, false, false);
             m.setBandMute(2, true);
         },
         {false, false, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set(*multi);
        multi->computeBandDatas();
        ControlRig::Rig::tick(*multi);
        EXPECT_EQ(multi->getMuteValue(), c.muted);
        for (int band = 0; band < 3; ++band)
        {
            SCOPED_TRACE(band);
            const bool muted = c.muted[(size_t)band];
            const auto image = ControlRig::Rig::paint(view(band));
            const float bar = levels[2 * band + 1], marker = levels[2 * band];
            // The bar's top at its level, the marker at its own.
            EXPECT_TRUE(TestSupport::pixelNear(image, 30, (int)heightOf(bar) + 3, muted ? grey : green));
            EXPECT_FALSE(TestSupport::pixelNear(image, 30, (int)heightOf(bar) - 3, muted ? grey : green));
            // The marker, at half alpha over the bar while muted.
            EXPECT_EQ(TestSupport::pixelNear(image, 30, (int)heightOf(marker) + 2, Zelora::orange, 12), !muted);
            // The upper zone, faded while muted.
            EXPECT_NEAR(image.getPixelAt(5, 20).getAlpha(), (muted ? 0.1f : 0.4f) * 255.0f, 1.0f);
        }
    }

    multi->setBandCompressorState(0, false);
    multi->computeBandDatas();
    const auto image = ControlRig::Rig::paint(view(0));
    EXPECT_TRUE(TestSupport::pixelNear(image, 5, 20, juce::Colours::transparentBlack)) << "state off: no zones";
}

TEST_F(MultibandCompressor, ABandsRightClickHandsItsThresholdsAndTheContainerNothingMore)
{
    open(true);
    auto& band = *multi->bands[1];
    const auto click = event(band, {30, 100}, TestSupport::rightButton(), band.view);
    // As the framework delivers it: the view ignores it, then its nested
    // listeners hear it, the band before the container.
    band.view->mouseDown(click);
    band.mouseDown(click);
    multi->mouseDown(click.getEventRelativeTo(multi.get()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u) << "the ratios are never handed";
    EXPECT_EQ(delegate.calls[0][0].name, "MID LOWER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][1].name, "MID UPPER THRESHOLD");

    // A press outside every band is the container's own.
    multi->mouseDown(event(*multi, {299, 10}, TestSupport::rightButton()));
    ASSERT_EQ(delegate.calls.size(), 2u);
    ASSERT_EQ(delegate.calls[1].size(), 1u);
    EXPECT_EQ(delegate.calls[1][0].name, "BANDS");
}
} // namespace
