// The dynamics and wave displays in a real window: presses enter at the
// window's peer and the framework decides which child gets them and which
// containers hear them. A right click reaches the control editor once, with
// the parameters of the part that was clicked. Needs a display (CI runs
// these under a virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "DynamicsBench.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "gui/DispatchWindow.h"
#include "support/LookAndFeelRig.h"

namespace
{
using namespace DynamicsBench;
using ControlBench::RecordingDelegate;

class DynamicsControlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DispatchWindow::hasDisplay())
            GTEST_SKIP() << "no display";
    }

    // A right click at the peer of `control`'s window.
    void rightClick(juce::Component& control, juce::Point<float> at)
    {
        const auto send = [&](juce::ModifierKeys buttons) {
            time += 500;
            juce::ModifierKeys::currentModifiers = buttons;
            control.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, time);
        };
        send({});
        send(juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
        send({});
        ControlBench::Bench::pump(10);
    }
    int undoSteps()
    {
        bench.tree().copyState();
        return bench.undoManager().getUndoDescriptions().size();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Bench bench;
    RecordingDelegate delegate;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F(DynamicsControlWindow, ARightClickOnABandHandsThatBandsThresholdsOnly)
{
    MultibandCompressorContainer bands(bench.uiParameter(kBandLevels), bench.bandList(true), "Bands");
    bands.setBounds(0, 0, 300, 240);
    bands.delegate = &delegate;
    bands.attach(bench.tree());
    DispatchWindow window(bands);
    ASSERT_TRUE(window.isOpen());

    const auto high = bands.bands[2]->view->getBounds().toFloat() + bands.bands[2]->getPosition().toFloat();
    rightClick(bands, high.getCentre());
    ASSERT_EQ(delegate.calls.size(), 1u) << "the band hands it, the container adds nothing";
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "HIGH LOWER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][1].name, "HIGH UPPER THRESHOLD");

    // A left press in the band's view takes its thresholds (both, between them).
    bench.clearUndo();
    const float lower = bench.value(bandParameter(2, 0)), upper = bench.value(bandParameter(2, 1));
    const auto view = bands.bands[2]->view->getScreenBounds().toFloat() - bands.getScreenPosition().toFloat();
    const auto between = view.getRelativePoint(0.5f, 1.0f - 30.0f / 60.0f);
    window.press(between);
    window.drag(between - juce::Point<float>(0.0f, view.getHeight() / 6.0f));
    window.release(between - juce::Point<float>(0.0f, view.getHeight() / 6.0f));
    EXPECT_NEAR(bench.value(bandParameter(2, 0)), lower + 10.0f, 0.5f);
    EXPECT_NEAR(bench.value(bandParameter(2, 1)), upper + 10.0f, 0.5f);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(DynamicsControlWindow, ARightClickOnTheDoubleWindowHandsBothThresholdsOnce)
{
    DoubleCompressorViewContainer compressor(bench.uiParameter(kDoublePeak), bench.dspParameter(kUpperThreshold),
                                             bench.dspParameter(kLowerThreshold), "Expander");
    compressor.setBounds(0, 0, 200, 220);
    compressor.delegate = &delegate;
    compressor.attach(bench.tree());
    DispatchWindow window(compressor);
    ASSERT_TRUE(window.isOpen());
    bench.clearUndo();

    rightClick(compressor, compressor.window->getBounds().toFloat().getCentre());
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "UPPER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][1].name, "LOWER THRESHOLD");
    EXPECT_EQ(undoSteps(), 0) << "a right click edits nothing";
}

TEST_F(DynamicsControlWindow, TheWavetableToggleSwitchesOnALeftClickOnly)
{
    bench.writeCell(kTablePosition, 0.0f);
    std::vector<float> table(800, 0.0f);
    int count = 2;
    bool changed = true, stacked = true;
    WavetableViewContainer wavetable(bench.dspParameter(kTablePosition), bench.dspParameter(kTableHorizontal),
                                     "Wavetable");
    wavetable.setBounds(0, 0, 300, 240);
    wavetable.delegate = &delegate;
    wavetable.attach(bench.tree());
    wavetable.setWavetableData(table.data(), &count, &changed, &stacked);
    DispatchWindow window(wavetable);
    ASSERT_TRUE(window.isOpen());

    const auto toggle = wavetable.modeButton->getBounds().toFloat().getCentre();
    rightClick(wavetable, toggle);
    EXPECT_TRUE(stacked) << "the right button never switches";
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "TABLE POSITION");
    EXPECT_EQ(delegate.calls[0][1].name, "TABLE HORIZONTAL");

    window.press(toggle);
    window.release(toggle);
    ControlBench::Bench::pump(10);
    EXPECT_FALSE(stacked);
    EXPECT_FALSE(wavetable.window->is3D);
}
} // namespace
