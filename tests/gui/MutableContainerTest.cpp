// The mutable container: what a configuration shows (nothing before one is
// chosen), how the weights share the height, the value texts and the grey
// rule, the right click with the configuration's own range and units, and
// a value arriving from another thread.

#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/MutableContainer.h"
#include "support/CompositeRig.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"
#include "support/ScopedCommaLocale.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CompositeRig;
using ControlRig::RecordingDelegate;
using MutableConfiguration::Control;
using MutableConfiguration::ValueSettings;

// Seconds on a square-law taper, and back.
void squareToPlain(float min, float max, float* values, unsigned long count)
{
    // Maps each normalised v in place to min + v² (max - min). For depth's 0..10 s range, v = 0.5
    // gives 0.25 x 10 = 2.5 s, the text expected later.
    for (unsigned long i = 0; i < count; ++i)
        values[i] = min + values[i] * values[i] * (max - min);
}

// The inverse of squareToPlain, sqrt((x - min) / (max - min)): 2.5 s on 0..10 gives sqrt(0.25) =
// 0.5.
void squareToNormalised(float min, float max, float* values, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        values[i] = std::sqrt((values[i] - min) / (max - min));
}

// What a product hands the container: the settings of each position and
// the configurations built on them.
struct Configurations
{
    // amount backs three controls, so each of them shows 0..100 %. greyTarget 0 lets the toggle
    // grey the control at position 0 of "Gate". Volume and amount have no conversion functions, so
    // they map linearly.
    Configurations()
    {
        volume.min = -60.0f;
        volume.max = 0.0f;
        volume.unit = " dB";
        volume.defaultValue = 0.75f;
        amount.min = 0.0f;
        amount.max = 100.0f;
        amount.unit = "%";
        amount.defaultValue = 0.5f;
        depth.min = 0.0f;
        depth.max = 10.0f;
        depth.unit = " s";
        depth.defaultValue = 0.25f;
        depth.toPlain = squareToPlain;
        depth.toNormalised = squareToNormalised;
        enable.greyTarget = 0;

        // Each entry lists controls in position order. Position i reads parameter i of the
        // container's list, so the second position uses kMacro2.
        table["Volume"] = {&volumeKnob};
        table["Split"] = {&amountKnob, &depthKnob};
        table["Gate"] = {&levelKnob, &enableToggle};
        table["Scale"] = {&amountSlider, &scaleRadio};
    }

    ValueSettings volume, amount, depth, enable, scale;
    // The number after the kind is the weight. In "Split", weights 1 and 3 share the height a
    // quarter and three quarters.
    Control volumeKnob{MutableConfiguration::kKnob, 1, "Volume", &volume};
    Control amountKnob{MutableConfiguration::kKnob, 1, "Amount", &amount};
    Control depthKnob{MutableConfiguration::kKnob, 3, "Depth", &depth};
    Control levelKnob{MutableConfiguration::kKnob, 2, "Level", &amount};
    Control enableToggle{MutableConfiguration::kToggle, 1, "Enable", &enable};
    Control amountSlider{MutableConfiguration::kSlider, 1, "Amount", &amount};
    Control scaleRadio{MutableConfiguration::kRadioGroup, 1, "Scale", &scale};
    MutableConfiguration::Table table;
};

class Mutable : public ::testing::Test
{
protected:
    Mutable()
    {
        // The container gets the table's address. configurations is declared before container, so
        // it is built before the container and destroyed after it.
        container.setConfigurations(&configurations.table);
        container.setBounds(0, 0, 80, 100);
        container.delegate = &delegate;
        container.attach(rig.tree());
    }

    // The editor's tick, then a paint (which lays the controls out).
    juce::Image tickAndPaint()
    {
        // Values reach the children on the tick, and the paint lays them out, so bounds and texts
        // are checked after this.
        ControlRig::Rig::tick(container);
        return ControlRig::Rig::paint(container);
    }

    // Returns the children that are visible now, in the order of container.controls.
    std::vector<UIContainer*> shown()
    {
        std::vector<UIContainer*> visible;
        for (auto* c : container.controls)
            if (c->isVisible())
                visible.push_back(c);
        return visible;
    }

    // A right-button press at x 40 and the given height; each event takes its time from
    // clock.next().
    void rightClickAt(float y)
    {
        container.mouseDown(TestSupport::mouseEvent(container, {40.0f, y}, TestSupport::rightButton(), clock.next()));
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    Configurations configurations;
    RecordingDelegate delegate;
    TestSupport::EventClock clock;
    MutableContainer container{rig.list({kMacro1, kMacro2, kMacro3}), "Macro"};
};

TEST_F(Mutable, ShowsNothingBeforeAConfigurationIsChosen)
{
    // Before a configuration is chosen no child is visible, and the whole painted image is
    // transparent black.
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(container.titleLabel->isVisible()) << "the container shows no title of its own";
    const auto image = tickAndPaint();
    EXPECT_EQ(TestSupport::countPixels(image, image.getBounds(), juce::Colours::transparentBlack, 0),
              image.getWidth() * image.getHeight());

    // A name the table lacks changes nothing.
    container.setMutation("Unknown");
    // mutation already holds "Volume", and an unknown name leaves it there, yet nothing is shown
    // until a known name is set.
    EXPECT_EQ(container.mutation, "Volume");
    EXPECT_TRUE(shown().empty());

    // The right click refers to the first entry of "Volume" meanwhile.
    rightClickAt(90.0f);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].name, "Volume");

    // And to nothing when the table has no "Volume".
    MutableConfiguration::Table other{{"Split", configurations.table["Split"]}};
    // With a table lacking "Volume", the click hands nothing, so the count stays at 1.
    container.setConfigurations(&other);
    rightClickAt(90.0f);
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(Mutable, OneKnobFillsTheContainerUnderItsTitleUpperCased)
{
    container.setMutation("Volume");
    tickAndPaint();
    // A single weight-1 knob takes the whole 80 x 100 area.
    ASSERT_EQ(shown(), std::vector<UIContainer*>{container.knob1});
    EXPECT_EQ(container.knob1->getBounds(), juce::Rectangle<int>(0, 0, 80, 100));
    EXPECT_EQ(container.knob1->title, "VOLUME");
    EXPECT_TRUE(container.knob1->slider->isDoubleClickReturnEnabled());
    // Double-click returns to the settings' normalised default 0.75, which is -60 + 0.75 x 60 =
    // -15 dB on the linear range.
    EXPECT_DOUBLE_EQ(container.knob1->slider->getDoubleClickReturnValue(), 0.75);

    // Another configuration replaces it.
    container.setMutation("Split");
    // knob1 is reused for the first position of the new configuration, so only its title changes.
    EXPECT_EQ(shown(), (std::vector<UIContainer*>{container.knob1, container.knob2}));
    EXPECT_EQ(container.knob1->title, "AMOUNT");
}

TEST_F(Mutable, WeightsShareTheHeightFromTheTop)
{
    container.setMutation("Split");
    tickAndPaint();
    // 100 x 1/4 = 25 pixels from the top, then the remaining 75.
    EXPECT_EQ(container.knob1->getBounds(), juce::Rectangle<int>(0, 0, 80, 25));
    EXPECT_EQ(container.knob2->getBounds(), juce::Rectangle<int>(0, 25, 80, 75));
}

TEST_F(Mutable, ValueTextsShowOneDecimalAndTheUnit)
{
    container.setMutation("Split");
    rig.setValue(kMacro1, 0.25f);
    rig.setValue(kMacro2, 0.5f);
    EXPECT_EQ(container.knob1->lookAndFeel.valueText, "0.0%") << "shown on the tick, not before";
    tickAndPaint();
    // 0.25 of 0..100 is 25.0%, while 0.5 goes through squareToPlain to 2.5 s.
    EXPECT_EQ(container.knob1->lookAndFeel.valueText, "25.0%");
    EXPECT_EQ(container.knob2->lookAndFeel.valueText, "2.5 s") << "through the position's conversion";

    // Choosing a configuration shows the current values at once.
    container.setMutation("Volume");
    // setMutation refreshes the texts at once: kMacro1 is still 0.25, and -60 + 0.25 x 60 = -45.0
    // dB.
    EXPECT_EQ(container.knob1->lookAndFeel.valueText, "-45.0 dB");
}

// A host that sets a comma locale, for C or for C++ too, changes no text.
TEST_F(Mutable, ValueTextsKeepThePointUnderAHostsLocale)
{
    using Scope = TestSupport::ScopedCommaLocale::Scope;
    container.setMutation("Split");
    for (const auto scope : {Scope::cLocale, Scope::cAndCppLocales})
    {
        TestSupport::ScopedCommaLocale comma(scope);
        ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
        // Each pass writes a different value, so the second pass has to produce new text (0.125
        // gives 12.5%).
        rig.setValue(kMacro1, scope == Scope::cLocale ? 0.25f : 0.125f);
        rig.setValue(kMacro2, 0.5f);
        tickAndPaint();
        EXPECT_EQ(container.knob1->lookAndFeel.valueText, scope == Scope::cLocale ? "25.0%" : "12.5%");
        EXPECT_EQ(container.knob2->lookAndFeel.valueText, "2.5 s");
    }
}

TEST_F(Mutable, APositionGreysItsTargetWhileItsParameterIsZero)
{
    // (knob, toggle): the toggle's position greys the knob.
    container.setMutation("Gate");
    ASSERT_EQ(shown(), (std::vector<UIContainer*>{container.knob1, container.onOff}));
    // The toggle at position 1 greys position 0 while kMacro2 is 0, its starting value.
    EXPECT_TRUE(container.knob1->isGrey) << "parameter 1 starts at 0";

    rig.setValue(kMacro2, 1.0f);
    tickAndPaint();
    EXPECT_FALSE(container.knob1->isGrey);
    EXPECT_TRUE(container.onOff->button->getToggleState());

    rig.setValue(kMacro2, 0.0f);
    tickAndPaint();
    EXPECT_TRUE(container.knob1->isGrey);
    // Greying reaches the child's title colour, white at kGreyAlpha.
    EXPECT_EQ(container.knob1->titleLabel->findColour(juce::Label::textColourId),
              juce::Colours::white.withAlpha(Zelora::kGreyAlpha))
        << "the greyed child's title too";
}

TEST_F(Mutable, ARightClickHandsTheBandsEntryInItsOwnUnits)
{
    container.setMutation("Split");
    tickAndPaint();
    rightClickAt(60.0f); // the second band: 25..100
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 1u);
    const auto& entry = delegate.calls[0][0];
    EXPECT_EQ(entry.name, "Depth") << "the entry's title as given";
    // The entry carries the macro's DSP-side parameter and the depth settings, range, unit,
    // default and both function pointers, so the receiver can work in seconds.
    EXPECT_EQ(entry.parameter, rig.dspParameter(kMacro2));
    EXPECT_TRUE(entry.customControl);
    EXPECT_FLOAT_EQ(entry.defaultValue, 0.25f);
    EXPECT_EQ(entry.unit, " s");
    EXPECT_FLOAT_EQ(entry.min, 0.0f);
    EXPECT_FLOAT_EQ(entry.max, 10.0f);
    EXPECT_EQ(entry.toNormalised, &squareToNormalised);
    EXPECT_EQ(entry.fromNormalised, &squareToPlain);

    // y 10 lies in the first band, 0..25, so the entry refers to kMacro1.
    rightClickAt(10.0f);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[1][0].parameter, rig.dspParameter(kMacro1));

    // Other buttons hand nothing.
    container.mouseDown(TestSupport::mouseEvent(container, {40.0f, 60.0f}, TestSupport::leftButton(), clock.next()));
    EXPECT_EQ(delegate.calls.size(), 2u);
}

TEST_F(Mutable, ARadioGroupShowsParameterOneAsAScaleIndex)
{
    container.setMutation("Scale");
    // The control kinds decide which children show: a slider rather than a knob, then the radio
    // group.
    ASSERT_EQ(shown(), (std::vector<UIContainer*>{container.slider1, container.radioGroup}));
    rig.setValue(kMacro2, 1.0f);
    tickAndPaint();
    EXPECT_TRUE(container.radioGroup->buttons[2]->getToggleState()) << "1 is index 2 of three";
    EXPECT_EQ(container.radioGroup->buttons[2]->getButtonText(), "Minor");
}

TEST_F(Mutable, AValueSetFromAnotherThreadShowsAfterOneTick)
{
    container.setMutation("Split");
    tickAndPaint();
    // The host thread is joined before the checks. The text stays "0.0%" until the next tick on
    // this thread picks the value up.
    std::thread host([this] { rig.setValue(kMacro1, 0.5f); });
    host.join();
    EXPECT_EQ(container.knob1->lookAndFeel.valueText, "0.0%");
    ControlRig::Rig::tick(container);
    EXPECT_EQ(container.knob1->lookAndFeel.valueText, "50.0%");
}
} // namespace
