// A worker thread that writes host parameters and feedback cells the way
// host automation and the audio thread do, while the message thread ticks
// and paints the controls: nothing races (the TSan run checks), and each
// control ends showing the last value.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "support/ControlRig.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// Puts seven controls (knob, toggle, list, LED, radio, bit flags and peak meter) on one rig and
// attaches each to the rig's tree. A second thread then writes host parameters, a flag and
// feedback cells for 2000 rounds, and ends with one fixed value per parameter. Meanwhile the
// calling thread ticks and paints every control and calls Rig::pump(1) until the worker sets
// `done`. After the join, twenty more pumps and a last tick let queued updates land before the
// checks read each control.
TEST(ControlThreads, AutomationAndFeedbackFromAnotherThreadWhileTheTimerTicks)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    KnobContainer knob(rig.dspParameter(kLevel), rig.uiParameter(kActivity), "Level");
    OnOffContainer toggle(rig.dspParameter(kActive), "Active", {});
    DropdownListContainer list(rig.parameter(kShape), "Shape", {"A", "B", "C"}, {});
    LEDContainer led(rig.uiParameter(kStereoMeter), "Meter");
    // Two LEDs, so that channel 1 of the stereo meter cell has an LED whose level the check at the
    // end reads.
    led.setLEDCount(2);
    RadioContainer radio(rig.dspParameter(kMode), "Mode", {});
    BitFlagsGroupContainer flags(rig.dspParameter(kFlags), "Reset", {"A", "B", "C", "D"});
    PeakMeterContainer meter(rig.uiParameter(kStereoMeter), "Out");
    // Stereo and linear, so the last level written to channel 1 reaches lastLevels[1] unscaled.
    meter.setIsStereo(true);
    meter.setIsDecibel(false);
    std::vector<UIContainer*> controls{&knob, &toggle, &list, &led, &radio, &flags, &meter};
    for (auto* c : controls)
    {
        c->setBounds(0, 0, 60, 80);
        c->attach(rig.tree());
    }

    constexpr int kRounds = 2000;
    // Atomic because the worker writes it while the message loop below reads it on every pass.
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            rig.setValue(kLevel, (float)(i % 100) / 100.0f);
            rig.setValue(kActive, (float)(i % 2));
            rig.setValue(kShape, (float)(i % 3));
            rig.setValue(kMode, (float)(i % 4));
            rig.setValue(kFlags, (float)(i % 16));
            rig.writeFlag(kLevel, i % 3 == 0);
            rig.writeCell(kLevel, (float)(i % 50) / 50.0f);
            rig.writeCell(kActivity, 1.0f);
            // Channel 1's last write comes at i = 1999, where 1999 % 10 = 9 gives 0.9, the level
            // both meters are checked for.
            rig.writeCell(kStereoMeter, (float)(i % 10) / 10.0f, 1);
        }
        // The values the checks expect. Shape 2 selects "C", mode 3 selects radio button 3, and
        // flags 6 (binary 0110) sets bits 1 and 2.
        rig.setValue(kLevel, 0.25f);
        rig.setValue(kActive, 1.0f);
        rig.setValue(kShape, 2.0f);
        rig.setValue(kMode, 3.0f);
        rig.setValue(kFlags, 6.0f);
        rig.writeCell(kLevel, 0.75f);
        done = true;
    });
    while (!done)
    {
        for (auto* c : controls)
        {
            Rig::tick(*c);
            Rig::paint(*c);
        }
        Rig::pump(1);
    }
    audio.join();
    // Updates posted during the last rounds may still be queued, so the loop has ended before they
    // are delivered; twenty pumps and one more tick deliver them.
    Rig::pump(20);
    for (auto* c : controls)
        Rig::tick(*c);

    EXPECT_NEAR(knob.slider->getValue(), 0.25, 1e-6);
    EXPECT_FLOAT_EQ(knob.lookAndFeel.modulatedValue, 0.75f);
    EXPECT_TRUE(toggle.button->getToggleState());
    EXPECT_EQ(list.valueLabel->getText(), "C");
    EXPECT_FLOAT_EQ(led.view->levels[1], 0.9f);
    EXPECT_TRUE(radio.buttons[3]->getToggleState());
    for (size_t bit = 0; bit < 4; ++bit)
        EXPECT_EQ(flags.buttons[bit]->button->getToggleState(), bit == 1 || bit == 2) << bit;
    EXPECT_FLOAT_EQ(meter.view->lastLevels[1], 0.9f);
}
} // namespace
