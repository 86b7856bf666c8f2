// The radio group: its buttons, what it shows of its host parameter and
// when, what a click writes and records for undo, its layouts and looks.

#include <thread>

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// A window height at which the size model's line width is `lineWidth`.
float heightForLineWidth(float lineWidth)
{
    CommonLookAndFeel::initValues(360.0f, true, true);
    // The line width is taken to grow in proportion to the window height, so the wanted width is
    // scaled back to a height from 360 and the product of the two initial constants, read after
    // initValues has run.
    return 360.0f * lineWidth / (CommonLookAndFeel::initialLineWidth * CommonLookAndFeel::initialPluginRatio);
}

// A click as the mouse makes it: the button is pressed when the click
// arrives (JUCE flashes it down), so the radio group takes it as the user's.
void mouseClick(juce::ToggleButton* button)
{
    // triggerClick delivers its click through the message loop, so a few pumped iterations are
    // needed before the radio group has seen it.
    button->triggerClick();
    Rig::pump(5);
}

// The button texts in order, compared whole against the expected labels.
std::vector<juce::String> textsOf(const RadioContainer& radio)
{
    std::vector<juce::String> texts;
    for (auto* b : radio.buttons)
        texts.push_back(b->getButtonText());
    return texts;
}

// The index of the first button that is on, or -1 when none is, as for a parameter that got no
// buttons at all.
int selectedOf(const RadioContainer& radio)
{
    for (size_t i = 0; i < radio.buttons.size(); ++i)
        if (radio.buttons[i]->getToggleState())
            return (int)i;
    return -1;
}

// A Shape group of three named buttons, attached and ticked once so it shows the current value,
// with the undo history cleared so each test sees only its own steps.
class Radio : public ::testing::Test
{
protected:
    Radio() : radio(rig.dspParameter(kShape), "Shape", {"Sine", "Triangle", "Saw"})
    {
        radio.setBounds(0, 0, 90, 120);
        radio.attach(rig.tree());
        Rig::tick(radio);
        rig.clearUndo();
    }

    // Declared before the rig and the group so the window height is set before they are built and
    // restored only after both are destroyed.
    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    RadioContainer radio;
};

TEST(RadioContainer, ButtonsComeFromValueNamesOrTheLabelFunction)
{
    Rig rig;
    struct Case
    {
        int parameter;
        std::vector<std::string> names;
        std::vector<juce::String> texts;
        float value;  // a value of the parameter ...
        int selected; // ... and the button it selects
    };
    // The kSteps labels begin at "1 STEP", so the value 4 selects index 3; the kLevel row builds
    // no buttons, so selectedOf gives -1 whatever is set.
    const Case cases[] = {
        {kShape, {"Sine", "Triangle", "Saw"}, {"Sine", "Triangle", "Saw"}, 2.0f, 2},
        {kMode, {}, {"UP", "DOWN", "UP/DOWN", "RANDOM"}, 1.0f, 1},
        {kSteps, {}, {"1 STEP", "2 STEPS", "3 STEPS", "4 STEPS", "5 STEPS", "6 STEPS", "7 STEPS", "8 STEPS"}, 4.0f, 3},
        {kLevel, {}, {}, 1.0f, -1}, // neither names nor a label function: no buttons, every value ignored
    };
    for (const auto& c : cases)
    {
        RadioContainer radio(rig.dspParameter(c.parameter), "", c.names);
        EXPECT_EQ(textsOf(radio), c.texts) << c.parameter;
        EXPECT_EQ(radio.buttonsCount(), (int)c.texts.size());
        EXPECT_TRUE(radio.needsUpdate);
        radio.attach(rig.tree());
        rig.setValue(c.parameter, c.value);
        Rig::tick(radio);
        EXPECT_EQ(selectedOf(radio), c.selected) << c.parameter;
    }
}

TEST_F(Radio, ShowsTheRoundedValueOnTheNextTickOnly)
{
    // Values round to the nearest button (1.4 to 1, 1.5 to 2); 7 and -1 fall outside 0..2 and
    // leave the selection where 0.49 put it, so their expected 0 is the button already shown.
    for (auto [value, selected] : {std::pair{1.4f, 1}, {1.5f, 2}, {0.49f, 0}, {7.0f, 0}, {-1.0f, 0}})
    {
        const int before = selectedOf(radio);
        radio.parameterChanged("Shape", value); // as the listener call arrives
        EXPECT_EQ(selectedOf(radio), before) << "nothing shows before the tick";
        Rig::tick(radio);
        EXPECT_EQ(selectedOf(radio), selected) << value << " (values outside the buttons are ignored)";
    }
}

TEST_F(Radio, AValueFromAnotherThreadShowsAfterOneTickWithoutWritingBack)
{
    HostCalls calls(*rig.processor);
    // The write runs on its own thread, as a host's would, and is joined before any check, so it
    // has finished when the counts are read.
    std::thread host([this] { rig.setValue(kShape, 2.0f); });
    host.join();
    EXPECT_EQ(calls.count.load(), 1);
    rig.clearUndo(); // the host's own change is recorded as the tree flushes it
    EXPECT_EQ(selectedOf(radio), 0);
    Rig::tick(radio);
    EXPECT_EQ(selectedOf(radio), 2);
    // One host call before the tick and still one after it: putting the value on screen does not
    // write it back.
    EXPECT_EQ(calls.count.load(), 1) << "showing the value notified the host";
    EXPECT_FALSE(rig.hasUndoStep());
}

TEST_F(Radio, AMouseClickWritesItsValueAsOneUndoStep)
{
    // Each mouse click is its own undo step, so two undos walk back 2, then 1, then 0.
    mouseClick(radio.buttons[1]);
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
    Rig::tick(radio);
    EXPECT_EQ(selectedOf(radio), 1);
    mouseClick(radio.buttons[2]);
    EXPECT_FLOAT_EQ(rig.value(kShape), 2.0f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 0.0f);
}

TEST_F(Radio, ClickingTheSelectedButtonOpensAStepAndWritesNothing)
{
    mouseClick(radio.buttons[1]);
    Rig::tick(radio);
    HostCalls calls(*rig.processor);
    // Clicking the button that is already selected sends the host nothing.
    mouseClick(radio.buttons[1]);
    EXPECT_EQ(calls.count.load(), 0);
    // Automation arriving now lands in the step the click opened, not in
    // the step of the first click.
    rig.setValue(kShape, 2.0f);
    // The single undo takes back only the automated 2, to the 1 the first click wrote.
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kShape), 1.0f);
}

TEST_F(Radio, AClickThatDoesNotComeFromTheMouseWritesNothing)
{
    HostCalls calls(*rig.processor);
    // Without a press from the mouse, the change of toggle state is not taken as the user's.
    radio.buttons[2]->setToggleState(true, juce::sendNotificationSync);
    EXPECT_EQ(calls.count.load(), 0);
    EXPECT_FLOAT_EQ(rig.value(kShape), 0.0f);
}

TEST_F(Radio, AGreyedGroupStillTakesClicks)
{
    radio.setIsGrey(true);
    EXPECT_TRUE(radio.buttonLookAndFeel.isGrey);
    mouseClick(radio.buttons[2]);
    EXPECT_FLOAT_EQ(rig.value(kShape), 2.0f);
}

TEST(RadioContainer, ANormalisedGroupHoldsIndexOverButtonsLessOne)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    RadioContainer radio(rig.dspParameter(kLevel), "", {"A", "B", "C", "D"});
    // With isNormalized set, button k writes k / (buttons − 1), and a value is multiplied back by
    // buttons − 1 before rounding.
    radio.isNormalized = true;
    radio.setBounds(0, 0, 90, 120);
    radio.attach(rig.tree());
    rig.setValue(kLevel, 0.5f); // 0.5 x 3 = 1.5 rounds to 2
    Rig::tick(radio);
    EXPECT_EQ(selectedOf(radio), 2);
    mouseClick(radio.buttons[1]);
    // Button 1 of four writes 1 / (4 − 1) ≈ 0.333.
    EXPECT_NEAR(rig.value(kLevel), 1.0f / 3.0f, 1e-6f);
}

TEST(RadioContainer, LayoutsSeparateButtonsByOneRectangleLine)
{
    TestSupport::ScopedWindowHeight size(heightForLineWidth(2.0f));
    // At a line width of 2 the rectangle line is 1 pixel, which is the gap the cases below leave
    // between neighbouring buttons.
    ASSERT_FLOAT_EQ(CommonLookAndFeel::getRectLineWidth(), 1.0f);
    Rig rig;
    RadioContainer radio(rig.dspParameter(kShape), "", {"A", "B", "C"});
    // With no margins and no title the buttons fill exactly the given area, so their bounds can be
    // written out by hand.
    radio.setUseMargins(false, false);
    radio.setDisplayTitle(false);

    struct Case
    {
        const char* name;
        bool horizontal, adapt;
        juce::Rectangle<int> area;
        std::vector<juce::Rectangle<int>> bounds;
    };
    // Horizontal: each button is (100 − 2) / 3 ≈ 32.67 wide and starts at 0, 33.67 and 67.33,
    // truncated to 0, 33 and 67. Adapted: a 92-wide column is centred, so it starts at (100 − 92)
    // / 2 = 4.
    const Case cases[] = {
        // 98 / 3 = 32.67 per button, positions truncated.
        {"horizontal", true, false, {0, 0, 100, 40}, {{0, 0, 32, 40}, {33, 0, 32, 40}, {67, 0, 32, 40}}},
        // (92 - 2) / 3 = 30 high, centred across the whole width.
        {"vertical", false, false, {0, 0, 100, 92}, {{0, 0, 100, 30}, {0, 31, 100, 30}, {0, 62, 100, 30}}},
        {"vertical, adapted", false, true, {0, 0, 100, 92}, {{4, 0, 92, 30}, {4, 31, 92, 30}, {4, 62, 92, 30}}},
    };
    for (const auto& c : cases)
    {
        radio.setIsHorizontal(c.horizontal);
        radio.setForceAdapt(c.adapt);
        radio.setBounds(c.area);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(radio.buttons[i]->getBounds(), c.bounds[i]) << c.name << " button " << i;
    }
}

TEST(RadioContainer, WaveformButtonsDrawTheirPictograms)
{
    TestSupport::ScopedWindowHeight size(720.0f);
    Rig rig;
    RadioContainer radio(rig.dspParameter(kShape), "", {"sqr", "saw", "sin"});
    radio.setIsWaveform(true);
    radio.setMainColor(Zelora::green);
    radio.setUseMargins(false, false);
    radio.setDisplayTitle(false);
    radio.setIsHorizontal(true);
    radio.setBounds(0, 0, 302, 80);
    radio.attach(rig.tree());
    // The tick shows the value 0, so "sqr" is the selected button, drawn filled.
    Rig::tick(radio);
    const auto image = Rig::paint(radio);
    TestSupport::savePicture(image, "radio-waveforms");

    const auto sqr = radio.buttons[0]->getBounds().toFloat();
    const auto saw = radio.buttons[1]->getBounds().toFloat();
    // A point at fractions fx, fy of a button's bounds, so the probes follow the layout at any
    // size.
    const auto at = [](juce::Rectangle<float> b, float fx, float fy) {
        return juce::Point<float>(b.getX() + fx * b.getWidth(), b.getY() + fy * b.getHeight());
    };
    // "sqr", selected: white strokes on the filled box. Its top runs along
    // a quarter of the height over the first half of the span.
    EXPECT_TRUE(TestSupport::pixelNear(image, at(sqr, 0.3f, 0.25f), juce::Colours::white, 40));
    EXPECT_TRUE(TestSupport::pixelNear(image, at(sqr, 0.6f, 0.75f), juce::Colours::white, 40));
    EXPECT_TRUE(TestSupport::pixelNear(image, at(sqr, 0.3f, 0.6f), Zelora::green)) << "inside the box, off the strokes";
    // "saw", not selected: its falling edge at 85 % of the width, on an
    // empty box.
    EXPECT_TRUE(TestSupport::pixelNear(image, at(saw, 0.85f, 0.5f), juce::Colours::white, 40));
    EXPECT_TRUE(TestSupport::pixelNear(image, at(saw, 0.5f, 0.3f), juce::Colours::transparentBlack));
}

TEST(RadioContainer, ColouredButtonsKeepTheirColours)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    RadioContainer radio(rig.dspParameter(kShape), "", {"A", "B", "C"});
    radio.setMainColor(Zelora::blue);
    radio.setColors({Zelora::red, Zelora::yellow}); // the third button takes the main colour
    ASSERT_EQ(radio.buttonLookAndFeels.size(), 3u);
    EXPECT_EQ(radio.buttonLookAndFeels[0]->mainColor, Zelora::red);
    EXPECT_EQ(radio.buttonLookAndFeels[2]->mainColor, Zelora::blue);
    radio.setMaxTextCharacterCount(3);
    EXPECT_EQ(radio.buttonLookAndFeels[1]->maxTextCharacterCount, 3);
    EXPECT_EQ(radio.buttonLookAndFeel.maxTextCharacterCount, 3);

    radio.setUseMargins(false, false);
    radio.setDisplayTitle(false);
    radio.setIsHorizontal(true);
    radio.setBounds(0, 0, 90, 30);
    radio.attach(rig.tree());
    radio.setIsGrey(true); // reaches the shared look only
    radio.setMainColor(Zelora::mauve);
    // Though the main colour is now mauve, button 0 still paints in red and button 2 in the blue
    // it took when setColors ran.
    for (auto [value, colour] : {std::pair{0.0f, Zelora::red}, {2.0f, Zelora::blue}})
    {
        rig.setValue(kShape, value);
        Rig::tick(radio);
        const auto image = Rig::paint(radio);
        const auto on = radio.buttons[(size_t)value]->getPosition();
        // The value doubles as the index of the selected button; the probe sits 2 pixels inside
        // its top-left corner, and y is 2 because there are no margins.
        EXPECT_TRUE(TestSupport::pixelNear(image, on.x + 2, 2, colour)) << value;
    }
}

TEST(RadioContainer, FactoryBuildsItForValueCarryingParameters)
{
    Rig rig;
    ContainerBuilder builder;
    // For kShape with value names the builder makes a radio group labelled with those names; for
    // kActivity it makes nothing and returns null.
    std::unique_ptr<UIContainer> built(builder.build(rig.parameter(kShape), "Shape", 13, {}, {"a", "b"}, {}));
    auto* radio = dynamic_cast<RadioContainer*>(built.get());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(textsOf(*radio), (std::vector<juce::String>{"a", "b"}));
    EXPECT_EQ(builder.build(rig.parameter(kActivity), "", 13, {}, {"a"}, {}), nullptr);
}
} // namespace
