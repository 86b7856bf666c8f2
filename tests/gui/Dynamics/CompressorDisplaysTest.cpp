// The compressor displays: the single curve from its five kernel values
// (probes), its repaint on every tick, its two-diagonal drag, the double
// curve's bends, its vertical drag of both thresholds, the lower part's
// visibility, the peak band with state and mute, and the right clicks.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "support/DynamicsRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;
using ControlRig::RecordingDelegate;

class CompressorDisplays : public ::testing::Test
{
protected:
    juce::MouseEvent press(juce::Component& c, juce::Point<float> at,
                           juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(c, at, buttons, clock.next());
    }
    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    // The single compressor with its window at 300 x 400.
    std::unique_ptr<CompressorViewContainer> single()
    {
        auto c = std::make_unique<CompressorViewContainer>(rig.uiParameter(kCompressorFeedback),
                                                           rig.dspParameter(kCompressorThreshold),
                                                           rig.dspParameter(kCompressorRatio), "Comp");
        c->setBounds(0, 0, 320, 460);
        c->attach(rig.tree());
        c->window->setBounds(0, 0, 300, 400);
        return c;
    }
    // The kernel's five values: threshold, slope, knee, peak, makeup.
    void publish(float threshold, float slope, float knee, float peak, float makeup)
    {
        const float values[] = {threshold, slope, knee, peak, makeup};
        for (int i = 0; i < 5; ++i)
            rig.writeCell(kCompressorFeedback, values[i], i);
    }

    // The double compressor with its window at 300 x 300.
    std::unique_ptr<DoubleCompressorViewContainer> twoThresholds(float upper, float lower)
    {
        rig.setValue(kUpperThreshold, upper);
        rig.setValue(kLowerThreshold, lower);
        auto c = std::make_unique<DoubleCompressorViewContainer>(rig.uiParameter(kDoublePeak),
                                                                 rig.dspParameter(kUpperThreshold),
                                                                 rig.dspParameter(kLowerThreshold), "Expander");
        c->setBounds(0, 0, 320, 360);
        c->attach(rig.tree());
        c->window->setBounds(0, 0, 300, 300);
        return c;
    }

    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    TestSupport::EventClock clock;
    const juce::Colour blue = Zelora::blue;
    const juce::Colour band = Zelora::blue.withAlpha(0.2f);
};

TEST_F(CompressorDisplays, TheSingleCurveFollowsTheKernelsFiveValues)
{
    struct Case
    {
        const char* name;
        float threshold, slope, knee, peak, makeup;
        std::vector<juce::Point<float>> onCurve;
        std::vector<juce::Point<float>> clear; // neither curve nor band
    };
    const Case cases[] = {
        // From the bottom-left corner, rising with half the slope to (W, H/2).
        {"threshold -60, slope 0.5",
         -60,
         0.5f,
         0,
         -60,
         0,
         {{75, 350}, {150, 300}, {297, 202}},
         {{150, 280}, {150, 320}}},
        // Makeup 6 dB lifts it all by a tenth of the height.
        {"makeup 6 dB", -60, 0.5f, 0, -60, 6, {{2, 359}, {150, 260}, {297, 162}}, {{150, 300}}},
        // The 1:1 line up to the threshold, flat above it.
        {"threshold -30, slope 0", -30, 0.0f, 0, -60, 0, {{60, 320}, {150, 200}, {250, 200}}, {{250, 150}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto comp = single();
        publish(c.threshold, c.slope, c.knee, c.peak, c.makeup);
        ControlRig::Rig::tick(*comp);
        const auto image = ControlRig::Rig::paint(*comp->window);
        for (auto p : c.onCurve)
            EXPECT_TRUE(nearPoint(image, p.x, p.y, blue));
        for (auto p : c.clear)
            EXPECT_TRUE(TestSupport::pixelNear(image, (int)p.x, (int)p.y, juce::Colours::transparentBlack));
    }
}

// The display sits in a parent and keeps its picture between repaints, as
// on screen: only what a repaint marked is drawn again.
TEST_F(CompressorDisplays, ANewColourShowsAtTheNextTickWhileTheKernelRests)
{
    auto comp = single();
    publish(-60, 0.5f, 0, -60, 0); // the curve from (0, 400) to (300, 200)
    ControlRig::Rig::tick(*comp);
    juce::Component parent;
    parent.setBounds(comp->getBounds());
    parent.addAndMakeVisible(*comp);
    comp->setBufferedToImage(true);
    EXPECT_TRUE(nearPoint(ControlRig::Rig::paint(parent), 150, 300, blue));

    const auto red = Zelora::red;
    comp->setMainColor(red);
    ControlRig::Rig::tick(*comp); // the kernel's five values are unchanged
    auto image = ControlRig::Rig::paint(parent);
    EXPECT_TRUE(nearPoint(image, 150, 300, red));
    EXPECT_FALSE(nearPoint(image, 150, 300, blue));

    // Every tick repaints, not only the first after a change.
    comp->setMainColor(blue);
    ControlRig::Rig::tick(*comp);
    EXPECT_TRUE(nearPoint(ControlRig::Rig::paint(parent), 150, 300, blue));
    parent.removeChildComponent(comp.get());
}

TEST_F(CompressorDisplays, ThePeakBandShadesUnderTheCurveOnTheSixtyDecibelGrid)
{
    auto comp = single();
    publish(-60, 0.5f, 0, -30, 0); // the curve from (0, 400) to (300, 200)
    ControlRig::Rig::tick(*comp);
    auto image = ControlRig::Rig::paint(*comp->window);
    EXPECT_TRUE(TestSupport::pixelNear(image, 75, 390, band));
    EXPECT_TRUE(TestSupport::pixelNear(image, 75, 200, juce::Colours::transparentBlack)) << "above the curve";
    EXPECT_TRUE(TestSupport::pixelNear(image, 225, 390, juce::Colours::transparentBlack)) << "right of the level";

    rig.writeCell(kCompressorFeedback, -59.5f, 3);
    ControlRig::Rig::tick(*comp);
    image = ControlRig::Rig::paint(*comp->window);
    EXPECT_EQ(countNear(image, {60, 370, 240, 25}, band, 4), 0) << "below a hundredth: no band";
}

TEST_F(CompressorDisplays, WithoutACellTheSingleWindowDrawsThePlainDiagonal)
{
    // A cell of four floats is shorter than the five the window reads.
    CompressorViewContainer comp(rig.uiParameter(kBandShortLevels), rig.dspParameter(kCompressorThreshold),
                                 rig.dspParameter(kCompressorRatio), "Comp");
    comp.attach(rig.tree());
    comp.window->setBounds(0, 0, 300, 400);
    rig.writeCell(kBandShortLevels, -30.0f, 0);
    ControlRig::Rig::tick(comp);
    const auto image = ControlRig::Rig::paint(*comp.window);
    EXPECT_EQ(comp.window->thresholdCell, nullptr);
    for (auto p : {juce::Point<float>(30, 360), {150, 200}, {270, 40}})
        EXPECT_TRUE(nearPoint(image, p.x, p.y, blue));
    EXPECT_EQ(countNear(image, {150, 300, 100, 80}, band, 4), 0) << "no band";
}

TEST_F(CompressorDisplays, TheSingleDragMovesOneParameterAlongEachDiagonal)
{
    auto comp = single();
    rig.clearUndo();
    const float first = rig.normalised(kCompressorThreshold);
    const float second = rig.normalised(kCompressorRatio);
    auto& window = *comp->window;
    window.mouseDown(press(window, {150, 200}));
    window.mouseDrag(press(window, {150, 190}));
    // Ten pixels straight up in 300 x 400, whose diagonal is 500.
    EXPECT_NEAR(rig.normalised(kCompressorThreshold) - first, 0.7071f * 10.0f / 500.0f, 1e-4f);
    EXPECT_NEAR(rig.normalised(kCompressorRatio) - second, -0.7071f * 10.0f / 250.0f, 1e-4f);
    window.mouseDrag(press(window, {170, 190}));
    EXPECT_EQ(undoSteps(), 1) << "one transaction per press";
    window.mouseUp(press(window, {170, 190}));

    // A right press edits nothing.
    const float now = rig.value(kCompressorThreshold);
    window.mouseDown(press(window, {10, 10}, TestSupport::rightButton()));
    window.mouseDrag(press(window, {10, 300}, TestSupport::rightButton()));
    EXPECT_FLOAT_EQ(rig.value(kCompressorThreshold), now);
    EXPECT_EQ(undoSteps(), 1);
}

// Walks the double window's curve: the end of the lower bend and the start
// of the upper one.
std::pair<juce::Point<float>, juce::Point<float>> bendEnds(const juce::Path& path)
{
    juce::Path::Iterator it(path);
    std::vector<std::pair<juce::Path::Iterator::PathElementType, juce::Point<float>>> ends;
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::quadraticTo)
            ends.push_back({it.elementType, {it.x2, it.y2}});
        else
            ends.push_back({it.elementType, {it.x1, it.y1}});
    }
    // Start, line, lower bend, line to the upper bend, upper bend, line.
    if (ends.size() != 6 || ends[2].first != juce::Path::Iterator::quadraticTo)
        return {};
    return {ends[2].second, ends[3].second};
}

TEST_F(CompressorDisplays, OverlappingBendsMeetAtTheirMidpoint)
{
    struct Case
    {
        float upper, lower, knee;
        juce::Point<float> lowerEnd, upperStart; // normalised
    };
    const Case cases[] = {
        // Bends 2 x 8 dB wide, 10 dB apart: both pulled to (35 dB, 35 dB) from the bottom.
        {-20, -30, 8, {35.0f / 60, 35.0f / 60}, {35.0f / 60, 35.0f / 60}},
        // Far apart: each ends where its bend does.
        {-10, -40, 4, {24.0f / 60, 24.0f / 60}, {46.0f / 60, 46.0f / 60}},
    };
    for (const auto& c : cases)
    {
        auto comp = twoThresholds(c.upper, c.lower);
        comp->setKneeValue(c.knee);
        comp->update();
        const auto [lowerEnd, upperStart] = bendEnds(comp->window->buildCurvePath());
        const auto screen = [](juce::Point<float> n) { return juce::Point<float>(n.x * 300, (1 - n.y) * 300); };
        EXPECT_NEAR(lowerEnd.getDistanceFrom(screen(c.lowerEnd)), 0.0f, 0.01f) << c.upper << " / " << c.lower;
        EXPECT_NEAR(upperStart.getDistanceFrom(screen(c.upperStart)), 0.0f, 0.01f) << c.upper << " / " << c.lower;
    }
}

TEST_F(CompressorDisplays, AVerticalDragMovesBothThresholdsAndKeepsTheirOrder)
{
    struct Case
    {
        float upper, lower;
        float up; // fraction of the height moved upwards
        float endUpper, endLower;
    };
    const Case cases[] = {
        {-10, -40, 0.5f, 0, -10},
        {-10, -40, -0.5f, -40, -60},
        {-30, -32, 0.75f, 0, 0}, // the lower follows the upper to the top
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.upper << " / " << c.lower << " moved " << c.up);
        auto comp = twoThresholds(c.upper, c.lower);
        rig.clearUndo();
        auto& window = *comp->window;
        window.mouseDown(press(window, {100, 200}));
        window.mouseDrag(press(window, {100, 200 - 300 * c.up}));
        window.mouseUp(press(window, {100, 200 - 300 * c.up}));
        EXPECT_NEAR(rig.value(kUpperThreshold), c.endUpper, 1e-3f);
        EXPECT_NEAR(rig.value(kLowerThreshold), c.endLower, 1e-3f);
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_TRUE(window.draggedParameters.empty());
    }
}

TEST_F(CompressorDisplays, HidingTheLowerPartDrawsTheOneToOneLineAtOnce)
{
    // Lower threshold -40 dB with the default below slope 2: at 20 % of the
    // input the curve is at 0.2 - 0.27 below the 1:1 line.
    auto comp = twoThresholds(-10, -40);
    comp->update();
    auto image = ControlRig::Rig::paint(*comp->window);
    const float below = (1.0f - (1.0f / 3 + 2 * (0.2f - 1.0f / 3))) * 300;
    EXPECT_TRUE(nearPoint(image, 60, below, blue));

    comp->setBelowCompressorVisibility(false); // no tick
    image = ControlRig::Rig::paint(*comp->window);
    EXPECT_TRUE(nearPoint(image, 60, 240, blue)) << "on the 1:1 line";
    EXPECT_FALSE(nearPoint(image, 60, below, blue));
}

TEST_F(CompressorDisplays, PeakBandStateAndMute)
{
    auto comp = twoThresholds(-10, -40);
    comp->setBelowCompressorVisibility(false);
    rig.writeCell(kDoublePeak, -30.0f);
    comp->update();
    struct Case
    {
        const char* name;
        std::function<void(DoubleCompressorViewContainer&)> set;
        bool band, grey;
    };
    const Case cases[] = {
        {"-30 dB fills the left half", [](DoubleCompressorViewContainer&) {}, true, false},
        {"mute hides the band", [](DoubleCompressorViewContainer& c) { c.setCompressorViewMute(true); }, false, false},
        {"state off greys and hides", [](DoubleCompressorViewContainer& c) { c.setCompressorViewState(false); }, false,
         true},
        {"state on, still muted", [](DoubleCompressorViewContainer& c) { c.setCompressorViewState(true); }, false,
         false},
        {"unmuted", [](DoubleCompressorViewContainer& c) { c.setCompressorViewMute(false); }, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set(*comp);
        ControlRig::Rig::tick(*comp);
        const auto image = ControlRig::Rig::paint(*comp->window);
        EXPECT_TRUE(TestSupport::pixelNear(image, 75, 290, c.band ? band : juce::Colours::transparentBlack, 4));
        EXPECT_TRUE(TestSupport::pixelNear(image, 225, 290, juce::Colours::transparentBlack)) << "right of -30 dB";
        EXPECT_TRUE(nearPoint(image, 285, 32.5f, c.grey ? blue.withAlpha(0.5f) : blue)) << "the curve";
        EXPECT_EQ(comp->isGrey, c.grey);
    }
}

TEST_F(CompressorDisplays, APeakBelowAHundredthOfTheGridShowsNoBand)
{
    // Below -40 dB with ratio 2 the curve starts at a sixth of the height,
    // so the narrowest band shows at the left edge.
    auto comp = twoThresholds(-10, -40);
    comp->setBelowRatio(2.0f);
    for (auto [level, shown] : {std::pair{-59.0f, true}, {-59.4f, false}, {-80.0f, false}})
    {
        rig.writeCell(kDoublePeak, level);
        comp->update();
        const auto image = ControlRig::Rig::paint(*comp->window);
        EXPECT_TRUE(TestSupport::pixelNear(image, 3, 280, shown ? band : juce::Colours::transparentBlack, 4)) << level;
    }
}

TEST_F(CompressorDisplays, RightClicksHandTheirParameters)
{
    RecordingDelegate delegate;
    auto two = twoThresholds(-10, -40);
    two->delegate = &delegate;
    two->mouseDown(press(*two, {50, 50}, TestSupport::rightButton()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "UPPER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(kUpperThreshold));
    EXPECT_EQ(delegate.calls[0][1].name, "LOWER THRESHOLD");
    two->mouseDown(press(*two, {50, 50}));
    EXPECT_EQ(delegate.calls.size(), 1u) << "a left press hands nothing";

    auto one = single();
    one->delegate = &delegate;
    one->mouseDown(press(*one, {50, 50}, TestSupport::rightButton()));
    ASSERT_EQ(delegate.calls.size(), 2u);
    ASSERT_EQ(delegate.calls[1].size(), 1u);
    EXPECT_EQ(delegate.calls[1][0].name, "COMP");
    EXPECT_EQ(delegate.calls[1][0].parameter, nullptr) << "a display-only parameter";
}
} // namespace
