// The LED column: trigger events consumed and faded, direct levels, layout
// and colours of the drawn LEDs.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/RepaintCounter.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

class LEDs : public ::testing::Test
{
protected:
    // The rig is passed to the LED's constructor here, so rig must be declared before led, as it
    // is: members are built in declaration order, and the scoped window height comes first of all.
    LEDs() : led(rig.uiParameter(kActivity), "Activity")
    {
        led.setDisplayTitle(false);
        led.setUseMargins(false, false);
        led.setMainColor(Zelora::red);
        led.setBounds(0, 0, 30, 30);
        led.attach(rig.tree());
    }

    // Paints the LED and returns the alpha of pixel (15, 15), the centre of the 30 x 30 disc; the
    // tests use this one number as the LED's brightness.
    float centreAlpha()
    {
        const auto image = Rig::paint(led);
        return image.getPixelAt(15, 15).getFloatAlpha();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    LEDContainer led;
};

TEST_F(LEDs, ATriggerFlashesOnceAndFades)
{
    led.setTrigMode(true);
    // At rest the LED is drawn at alpha 0.4, the floor that every level is drawn above.
    EXPECT_NEAR(centreAlpha(), 0.4f, 0.01f) << "at rest";
    rig.writeCell(kActivity, 1.0f);
    Rig::tick(led);
    // In trigger mode the tick reads the 1 and writes the cell back to 0, so one event cannot
    // flash twice.
    EXPECT_FLOAT_EQ(rig.readCell(kActivity), 0.0f) << "the event is consumed";
    EXPECT_NEAR(centreAlpha(), 1.0f, 0.01f);
    // The fade after the flash: alpha reaches the 0.4 floor on the third tick and stays there.
    for (float expected : {0.928f, 0.712f, 0.4f, 0.4f})
    {
        Rig::tick(led);
        EXPECT_NEAR(centreAlpha(), expected, 0.01f);
    }
    EXPECT_FLOAT_EQ(led.view->levels[0], 0.0f);
}

TEST_F(LEDs, DirectModeFollowsTheCellWithoutConsumingIt)
{
    rig.writeCell(kActivity, 0.5f);
    Rig::tick(led);
    // The direct-mode values fit alpha = 0.4 + 0.6 x level: 0.5 gives 0.7, and 2.0 would give 1.6,
    // which is limited to 1.
    EXPECT_NEAR(centreAlpha(), 0.7f, 0.01f);
    EXPECT_FLOAT_EQ(rig.readCell(kActivity), 0.5f);
    rig.writeCell(kActivity, 2.0f);
    Rig::tick(led);
    EXPECT_NEAR(centreAlpha(), 1.0f, 0.01f) << "alpha is limited to 1";
}

TEST_F(LEDs, ThreeLEDsShareTheHeight)
{
    LEDContainer column(rig.uiParameter(kSequence), "");
    column.setDisplayTitle(false);
    column.setUseMargins(false, false);
    column.setMainColor(Zelora::green);
    column.setBounds(0, 0, 30, 90);
    column.setLEDCount(3);
    column.attach(rig.tree());
    // The third argument is the index of the float within the cell, so only the middle LED is lit.
    rig.writeCell(kSequence, 1.0f, 1);
    Rig::tick(column);
    const auto image = Rig::paint(column);
    TestSupport::savePicture(image, "led-column");
    // Diameter 18 (0.6 x 30), centred in 30-pixel slots.
    EXPECT_TRUE(TestSupport::pixelNear(image, 15, 15, Zelora::green.withAlpha(0.4f)));
    // The centres at y = 15, 45 and 75 are the middles of three 30-pixel slots. x = 4 is 11 from
    // the centre, past the radius of 9. y = 31 lies between the first disc (6..24) and the second
    // (36..54).
    EXPECT_TRUE(TestSupport::pixelNear(image, 15, 45, Zelora::green));
    EXPECT_TRUE(TestSupport::pixelNear(image, 4, 45, juce::Colours::transparentBlack)) << "outside the 18-pixel disc";
    EXPECT_TRUE(TestSupport::pixelNear(image, 15, 75, Zelora::green.withAlpha(0.4f)));
    EXPECT_TRUE(TestSupport::pixelNear(image, 15, 31, juce::Colours::transparentBlack)) << "gap between slots";

    column.setLEDCount(20); // no more LEDs than the cell holds floats
    EXPECT_EQ(column.view->ledCount, 16);
    column.setLEDCount(0);
    EXPECT_EQ(column.view->ledCount, 1);
}

TEST_F(LEDs, DirectModeRepaintsOnlyWhenALevelChanges)
{
    auto* counter = new TestSupport::RepaintCounter();
    led.view->setCachedComponentImage(counter); // owned by the view; installing it repaints once
    const int installed = counter->count;
    rig.writeCell(kActivity, 0.5f);
    // Three ticks after one new value give one repaint; further ticks at the same level repaint
    // nothing.
    Rig::tick(led, 3);
    EXPECT_EQ(counter->count - installed, 1);
    rig.writeCell(kActivity, 0.25f);
    Rig::tick(led, 3);
    EXPECT_EQ(counter->count - installed, 2);
}

TEST_F(LEDs, TriggerModeRestsWithoutRepaints)
{
    auto* counter = new TestSupport::RepaintCounter();
    led.view->setCachedComponentImage(counter);
    const int installed = counter->count;
    led.setTrigMode(true);
    rig.writeCell(kActivity, 1.0f);
    Rig::tick(led, 10); // the flash and three fading ticks, then rest
    // The 4 repaints are the flash and the steps to 0.928, 0.712 and 0.4 seen in the first test.
    // The remaining six ticks at rest add none.
    EXPECT_EQ(counter->count - installed, 4);
}

TEST(LEDContainer, FactoryBuildsItForDisplayOnlyParametersOnly)
{
    Rig rig;
    ContainerBuilder builder;
    // The unique_ptr owns what build returns. build gives an LEDContainer for kActivity, and
    // nullptr for kLevel or a null parameter.
    std::unique_ptr<UIContainer> built(builder.build(rig.parameter(kActivity), "Activity", 15, {}, {}, {}));
    EXPECT_NE(dynamic_cast<LEDContainer*>(built.get()), nullptr);
    EXPECT_TRUE(built->needsUpdate);
    EXPECT_EQ(builder.build(rig.parameter(kLevel), "", 15, {}, {}, {}), nullptr);
    EXPECT_EQ(builder.build(nullptr, "", 15, {}, {}, {}), nullptr);
}
} // namespace
