// The dynamics displays in a real window: presses enter at the
// window's peer and the framework decides which child gets them and which
// containers hear them. A right click reaches the control editor once, with
// the parameters of the part that was clicked. Needs a display (CI runs
// these under a virtual one); without one they are skipped.

#include <gtest/gtest.h>

#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "gui/ControlWindowRig.h"
#include "support/DynamicsRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace DynamicsRig;
using TestSupport::rightButton;

using DynamicsControlWindow = ControlWindowRig<DynamicsRig::Rig>;

TEST_F(DynamicsControlWindow, ARightClickOnABandHandsThatBandsThresholdsOnly)
{
    MultibandCompressorContainer bands(rig.uiParameter(kBandLevels), rig.bandList(true), "Bands");
    bands.setBounds(0, 0, 300, 240);
    bands.delegate = &delegate;
    bands.attach(rig.tree());
    DispatchWindow window(bands);
    ASSERT_TRUE(window.isOpen());

    const auto high = bands.bands[2]->view->getBounds().toFloat() + bands.bands[2]->getPosition().toFloat();
    window.click(high.getCentre(), rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u) << "the band hands it, the container adds nothing";
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "HIGH LOWER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][1].name, "HIGH UPPER THRESHOLD");

    // A left press in the band's view takes its thresholds (both, between them).
    rig.clearUndo();
    const float lower = rig.value(bandParameter(2, 0)), upper = rig.value(bandParameter(2, 1));
    const auto view = bands.bands[2]->view->getScreenBounds().toFloat() - bands.getScreenPosition().toFloat();
    const auto between = view.getRelativePoint(0.5f, 1.0f - 30.0f / 60.0f);
    window.press(between);
    window.drag(between - juce::Point<float>(0.0f, view.getHeight() / 6.0f));
    window.release(between - juce::Point<float>(0.0f, view.getHeight() / 6.0f));
    EXPECT_NEAR(rig.value(bandParameter(2, 0)), lower + 10.0f, 0.5f);
    EXPECT_NEAR(rig.value(bandParameter(2, 1)), upper + 10.0f, 0.5f);
    EXPECT_EQ(rig.undoSteps(), 1);
}

TEST_F(DynamicsControlWindow, ARightClickOnTheDoubleWindowHandsBothThresholdsOnce)
{
    DoubleCompressorViewContainer compressor(rig.uiParameter(kDoublePeak), rig.dspParameter(kUpperThreshold),
                                             rig.dspParameter(kLowerThreshold), "Expander");
    compressor.setBounds(0, 0, 200, 220);
    compressor.delegate = &delegate;
    compressor.attach(rig.tree());
    DispatchWindow window(compressor);
    ASSERT_TRUE(window.isOpen());
    rig.clearUndo();

    window.click(compressor.window->getBounds().toFloat().getCentre(), rightButton());
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "UPPER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][1].name, "LOWER THRESHOLD");
    EXPECT_EQ(rig.undoSteps(), 0) << "a right click edits nothing";
}

} // namespace
