// Sections: which parameters they show, where the state button and the LED
// go, the state group, the column layout, colours and the background.

#include <memory>

#include <gtest/gtest.h>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Section.h"
#include "gui/Editor/GroupRulesRig.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;
using TestSupport::ControlSet;
using TestSupport::pixelNear;

// Two columns: (10; 11 with alternative 12) and (13), parameters 20 and 21
// for state and LED unless a test says otherwise.
std::vector<UIColumn> twoColumns()
{
    // The column weights 1 and 3 give the first column a quarter of the content width and the
    // second three quarters. The layout test turns a 200 px content area into 50 and 150 px
    // columns, and parameter 13's third field puts it one height unit down in its column.
    return {UIColumn{{UIParameter{10, 1, 0, 1, {}}, UIParameter{11, 1, 0, 1, {12}}}, 1},
            UIColumn{{UIParameter{13, 1, 1, 1, {}}}, 3}};
}

// For each case, checks three things: the order getParams reports, whether the state sits outside
// the columns, and the state group built from the state index and makeStateGroup. A state or LED
// index outside the columns is listed ahead of the column parameters.
TEST(Section, ParamsAndStateGroup)
{
    // params, outside, hasGroup and greyed are the expected results; state and led are -1 when the
    // section has none.
    struct Case
    {
        const char* name;
        int state, led;
        bool makeStateGroup;
        std::vector<int> params;
        bool outside;
        bool hasGroup;
        std::vector<int> greyed;
    };
    // With makeStateGroup false, a group is still made but greys nothing. With no state, no group
    // is made even though makeStateGroup is true. A state that is only an alternative counts as
    // outside, so 12 is listed twice.
    const Case cases[] = {
        {"StateAndLedInTheTitle", 20, 21, true, {20, 21, 10, 11, 12, 13}, true, true, {10, 11, 12, 13}},
        {"StateInAColumn", 11, -1, true, {10, 11, 12, 13}, false, true, {10, 11, 12, 13}},
        {"StateWithoutGroupList", 20, -1, false, {20, 10, 11, 12, 13}, true, true, {}},
        {"NoState", -1, 21, true, {21, 10, 11, 12, 13}, false, false, {}},
        // An alternative does not count as the state's slot.
        {"StateAsAlternative", 12, -1, true, {12, 10, 11, 12, 13}, true, true, {10, 11, 12, 13}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The three flags after the LED index act, as the other tests show, as: leave the title
        // label off the section, draw the background, and fill the state group's parameter list.
        Section section(twoColumns(), "Osc", Zelora::blue, c.state, c.led, false, true, c.makeStateGroup);
        EXPECT_EQ(section.getParams(), c.params);
        EXPECT_EQ(section.stateOutsideColumns, c.outside);
        EXPECT_EQ(section.getColumnCount(), 2);
        for (int index : c.params)
            EXPECT_TRUE(section.containsParam(index)) << index;
        EXPECT_FALSE(section.containsParam(99));
        // Only the state index decides whether the group exists; makeStateGroup only decides what
        // it greys.
        ASSERT_EQ(section.stateGroup != nullptr, c.hasGroup);
        if (section.stateGroup == nullptr)
            continue;
        const auto& group = *section.stateGroup;
        // The group holds a single condition on the state parameter, with an empty accepted-values
        // list and anyOf false. It starts clean.
        ASSERT_EQ(group.conditions.size(), 1u);
        EXPECT_EQ(group.conditions[0].parameterIndex, c.state);
        EXPECT_TRUE(group.conditions[0].acceptedValues.empty());
        EXPECT_FALSE(group.anyOf);
        EXPECT_FALSE(group.dirty.load());
        EXPECT_EQ(group.parameters, c.greyed);
    }
}

TEST(Section, TitleIsUpperCaseInTheSectionColour)
{
    Section titled(twoColumns(), "Fm 1", Zelora::green, -1, -1, false, true, true);
    // The title is upper-cased once and stored; the label shows the same text in the section
    // colour.
    EXPECT_EQ(titled.title, "FM 1");
    EXPECT_EQ(titled.titleLabel->getText(), "FM 1");
    EXPECT_EQ(titled.titleLabel->findColour(juce::Label::textColourId), Zelora::green);
    EXPECT_EQ(titled.titleLabel->getParentComponent(), &titled);
    EXPECT_TRUE(titled.titleLabel->getJustificationType() == juce::Justification::centred);

    // The first flag set leaves the label built but not added as a child, so there is nothing to
    // draw.
    Section untitled(twoColumns(), "Fm 1", Zelora::green, -1, -1, true, true, true);
    EXPECT_EQ(untitled.titleLabel->getParentComponent(), nullptr);
}

class SectionWithControls : public ::testing::Test
{
protected:
    // A single column holds kLevel with kTime as its alternative, while kActive and kActivity are
    // the state and LED outside the columns. Because both title-strip parameters are outside the
    // columns, their controls go to the title strip rather than to slots.
    SectionWithControls()
        : section(std::vector<UIColumn>{UIColumn{{UIParameter{kLevel, 1, 0, 1, {kTime}}}, 1}}, "Delay", Zelora::red,
                  kActive, kActivity, false, true, true),
          state(rig.dspParameter(kActive), "Delay state", {}),
          led(rig.uiParameter(kActivity), "Activity"),
          plain({kLevel, kTime})
    {
        // The two containers are attached to the rig's tree before being handed to the section.
        state.attach(rig.tree());
        led.attach(rig.tree());
        section.addControl(kActive, &state);
        section.addControl(kActivity, &led);
        section.addControl(kLevel, &plain[kLevel]);
        section.addControl(kTime, &plain[kTime]);
        // initControls runs after every addControl; the test below shows it gives each control the
        // section colour and hides the alternative.
        section.initControls();
    }

    // Members are built in declaration order, so this window height is in force before the rig,
    // section and controls are made, and it is undone only after they are destroyed.
    TestSupport::ScopedWindowHeight height{360.0f};
    Rig rig;
    Section section;
    OnOffContainer state;
    LEDContainer led;
    // A plain control for each index, looked up by parameter index.
    ControlSet plain;
};

TEST_F(SectionWithControls, StateButtonAndLedGoToTheTitleStrip)
{
    EXPECT_EQ(section.stateButton, &state);
    EXPECT_EQ(section.led, &led);
    // Only the two slot controls, kLevel and kTime, land in the controls map; the state button and
    // the LED are held in their own fields.
    EXPECT_EQ(section.controls.size(), 2u) << "title-strip controls are not slot controls";
    EXPECT_EQ(section.controls.count(kActive), 0u);
    for (juce::Component* c : {static_cast<juce::Component*>(&state), static_cast<juce::Component*>(&led)})
    {
        EXPECT_EQ(c->getParentComponent(), &section);
        EXPECT_TRUE(c->isVisible());
    }
    EXPECT_FALSE(state.displayTitle);
    EXPECT_TRUE(state.lookAndFeel.isStateButton);
    EXPECT_TRUE(state.lookAndFeel.drawsIcon);
    EXPECT_FALSE(led.displayTitle);
    // The LED shows in trig mode and, like the state button, without its own title.
    EXPECT_TRUE(led.view->isTrigMode);

    // Every control takes the section colour; the alternative starts hidden.
    for (UIContainer* c :
         {static_cast<UIContainer*>(&state), static_cast<UIContainer*>(&led), &plain[kLevel], &plain[kTime]})
        EXPECT_EQ(c->getMainColor(), Zelora::red);
    // After initControls the slot's first parameter is visible and its alternative hidden.
    EXPECT_TRUE(plain[kLevel].isVisible());
    EXPECT_FALSE(plain[kTime].isVisible());
}

// With the state parameter inside a column, addControl treats it as an ordinary slot: stateButton
// stays null and the control keeps its title and normal look.
TEST(Section, StateInItsColumnIsAnOrdinaryControl)
{
    Rig rig;
    Section section(std::vector<UIColumn>{UIColumn{{UIParameter{kActive, 1, 0, 1, {}}}, 1}}, "Lfo", Zelora::blue,
                    kActive, -1, false, true, true);
    OnOffContainer state(rig.dspParameter(kActive), "Lfo state", {});
    section.addControl(kActive, &state);
    EXPECT_EQ(section.stateButton, nullptr);
    ASSERT_EQ(section.controls.count(kActive), 1u);
    EXPECT_EQ(section.controls.at(kActive), &state);
    EXPECT_TRUE(state.displayTitle);
    EXPECT_FALSE(state.lookAndFeel.isStateButton);
}

// A design that gives the state or LED parameter a control of another kind
// gets nothing in the title strip, and the control is left out.
TEST(Section, StateAndLedControlsOfAnotherKindAreLeftOut)
{
    // Here ControlSet gives plain controls, not OnOffContainer or LEDContainer, for the state and
    // LED indices. Null is passed for 13.
    Section section(twoColumns(), "Osc", Zelora::blue, 20, 21, false, true, true);
    ControlSet wrong({20, 21});
    section.addControl(20, &wrong[20]);
    section.addControl(21, &wrong[21]);
    section.addControl(13, nullptr);
    // Neither kind-mismatched control is stored or parented, and the null control is not stored
    // either.
    EXPECT_EQ(section.stateButton, nullptr);
    EXPECT_EQ(section.led, nullptr);
    EXPECT_TRUE(section.controls.empty());
    EXPECT_EQ(wrong[20].getParentComponent(), nullptr);
    EXPECT_EQ(wrong[21].getParentComponent(), nullptr);

    // Slots without controls are skipped by colouring and layout alike.
    section.initControls();
    // Colouring and layout still run over slots that have no control and must not fail.
    section.setColor(Zelora::green, {});
    section.setBounds(0, 0, 200, 100);
    EXPECT_TRUE(section.controls.empty());
}

// Parameter 10 spans two units of width. Content 200 / 4 weights gives 50 px per unit, and height
// 104 / 2 units gives 52 px per unit. Every slot gets one extra pixel in both directions.
TEST(Section, ColumnsLayOutByWeightWithAnExtraPixel)
{
    TestSupport::ScopedWindowHeight height(360.0f);
    // At window height 360 the margins are 1 and 3. The expected rectangles below depend on these
    // values: the content is inset 3 px at left and right and 1 px at top and bottom.
    const int hm = static_cast<int>(CommonLookAndFeel::getHorizontalMargin());
    const int vm = static_cast<int>(CommonLookAndFeel::getVerticalMargin());
    ASSERT_EQ(hm, 1);
    ASSERT_EQ(vm, 3);

    auto columns = twoColumns();
    columns[0].parameters[0].widthFactor = 2; // spans into the next column
    Section section(columns, "Osc", Zelora::blue, -1, -1, true, true, true);
    ControlSet controls({10, 11, 12, 13});
    for (int index : {10, 11, 12, 13})
        section.addControl(index, &controls[index]);
    // contentArea is in the section's own coordinates, so the position 40, 30 does not shift it.
    section.setBounds(40, 30, 206, 106);

    // Content (3, 1, 200, 104); 2 units high (52 px each), 4 weights wide (50 px each).
    EXPECT_EQ(section.contentArea, juce::Rectangle<int>(3, 1, 200, 104));
    // With the title off, no height is kept for a title strip.
    EXPECT_FLOAT_EQ(section.titleHeight, 0.0f);
    // Slot 10 is 2 × 50 + 1 = 101 wide and 52 + 1 = 53 high. Slot 11 starts one unit lower, at 1 +
    // 52 = 53.
    EXPECT_EQ(controls[10].getBounds(), juce::Rectangle<int>(3, 1, 101, 53));
    EXPECT_EQ(controls[11].getBounds(), juce::Rectangle<int>(3, 53, 51, 53));
    EXPECT_EQ(controls[12].getBounds(), controls[11].getBounds()) << "an alternative shares its slot";
    // Slot 13 starts at 3 + 50 = 53 in x and is 150 + 1 = 151 wide; its offset of one unit puts it
    // at y 53.
    EXPECT_EQ(controls[13].getBounds(), juce::Rectangle<int>(53, 53, 151, 53)) << "gap of one unit above";

    // Too small for the margins: nothing negative, nothing divided by zero.
    section.setBounds(0, 0, 4, 1);
    // A 4 × 1 section minus 6 px and 2 px of margin clamps the content to zero width and height.
    EXPECT_EQ(section.contentArea, juce::Rectangle<int>(3, 1, 0, 0));
    EXPECT_GE(controls[13].getWidth(), 0);

    // An empty column list, and a column whose weight and width factor are both 0, must lay out
    // without dividing by zero; the test only needs them not to fail.
    Section empty({}, "Empty", Zelora::blue, -1, -1, false, true, true);
    empty.setBounds(0, 0, 100, 100);
    Section noWeights({UIColumn{{UIParameter{10, 0, 0, 1, {}}}, 0}}, "Flat", Zelora::blue, -1, -1, false, true, true);
    noWeights.addControl(10, &controls[10]);
    noWeights.setBounds(0, 0, 100, 100);
}

TEST_F(SectionWithControls, TitleStripHoldsStateButtonTitleAndLed)
{
    section.setBounds(0, 0, 300, 200);
    const int hm = static_cast<int>(CommonLookAndFeel::getHorizontalMargin());
    const int vm = static_cast<int>(CommonLookAndFeel::getVerticalMargin());
    // The title strip is 1.1 times the title font height; the square controls use that height
    // truncated to whole pixels.
    const float titleHeight = CommonLookAndFeel::getTitleFont().getHeight() * 1.1f;
    const int side = static_cast<int>(titleHeight);
    EXPECT_FLOAT_EQ(section.titleHeight, titleHeight);
    EXPECT_EQ(section.titleLabel->getBounds(), juce::Rectangle<int>(vm, hm, 300 - 2 * vm, side));
    // The state button sits at the left edge and the LED square ends at the right edge. The title
    // label spans the width minus both vertical margins.
    EXPECT_EQ(state.getBounds(), juce::Rectangle<int>(0, hm, side, side));
    EXPECT_EQ(led.getBounds(), juce::Rectangle<int>(static_cast<int>(300 - titleHeight), hm, side, side));
    // The one slot fills the content below the title, plus a pixel.
    const float contentH = static_cast<float>(200 - 2 * hm) - titleHeight;
    // The slot starts below the title strip and margin and is one pixel wider and taller than the
    // content, as in the column layout test.
    EXPECT_EQ(plain[kLevel].getBounds(), juce::Rectangle<int>(vm, static_cast<int>(titleHeight + hm), 300 - 2 * vm + 1,
                                                              static_cast<int>(contentH + 1.0f)));
    EXPECT_EQ(plain[kTime].getBounds(), plain[kLevel].getBounds());
}

TEST_F(SectionWithControls, SetColorSkipsExceptedSlots)
{
    // A second, unattached section with blue controls is used to test the exception list without
    // the fixture's title-strip controls.
    Section two(twoColumns(), "Osc", Zelora::blue, -1, -1, false, true, true);
    ControlSet controls({10, 11, 12, 13});
    for (int index : {10, 11, 12, 13})
        two.addControl(index, &controls[index]);
    two.initControls();
    // Excepting 11 also skips 12, its alternative, because the exception is by slot. The title
    // label and the section's colour field change regardless.
    two.setColor(Zelora::yellow, {11});
    EXPECT_EQ(two.color, Zelora::yellow);
    EXPECT_EQ(two.titleLabel->findColour(juce::Label::textColourId), Zelora::yellow);
    EXPECT_EQ(controls[10].getMainColor(), Zelora::yellow);
    EXPECT_EQ(controls[13].getMainColor(), Zelora::yellow);
    EXPECT_EQ(controls[11].getMainColor(), Zelora::blue) << "excepted slot";
    EXPECT_EQ(controls[12].getMainColor(), Zelora::blue) << "alternative of an excepted slot";

    // The state button and the LED follow the section.
    section.setColor(Zelora::mauve, {kLevel});
    // In the fixture, excepting kLevel leaves that slot red, but the state button and LED are
    // always recoloured with the section.
    EXPECT_EQ(state.getMainColor(), Zelora::mauve);
    EXPECT_EQ(led.getMainColor(), Zelora::mauve);
    EXPECT_EQ(plain[kLevel].getMainColor(), Zelora::red);
}

TEST_F(SectionWithControls, BackgroundGradientAndPowerSymbol)
{
    // Four times the initial window height: lines several pixels wide.
    TestSupport::ScopedWindowHeight big(1440.0f);
    // At 1440 the window is four times the 360 of the fixture, so strokes are thick enough to
    // probe.
    section.setBounds(0, 0, 1200, 800);
    // The state is set on and the button ticked so it picks up the value before painting.
    rig.setValue(kActive, 1.0f);
    Rig::tick(state);
    auto image = Rig::paint(section);
    TestSupport::savePicture(image, "section-delay");

    // The gradient: section colour at alpha 0.21 at y 1, fading to 0.01.
    EXPECT_TRUE(pixelNear(image, 600, 1, Zelora::red.withAlpha(0.21f), 3));
    // Alpha 0.01 is about 2.5 of 255, so at y 797 the alpha must be 4 or less.
    EXPECT_LE(image.getPixelAt(600, 797).getAlpha(), 4);
    // The gradient fills from x 1 to w − 2, so columns 0 and w − 1 stay untouched.
    EXPECT_TRUE(pixelNear(image, 0, 400, juce::Colours::transparentBlack)) << "a one-pixel border stays clear";
    EXPECT_TRUE(pixelNear(image, 1199, 400, juce::Colours::transparentBlack));

    // The state button draws the power symbol in the section colour: its
    // stem runs up from the centre of the square.
    const auto b = state.getBounds();
    // Counts the pixels in the upper half of the button's centre column that lie within 40 of the
    // section colour; more than two means a vertical stem was drawn.
    int stem = 0;
    for (int y = b.getY(); y < b.getCentreY(); ++y)
        if (pixelNear(image, b.getCentreX(), y, Zelora::red, 40))
            ++stem;
    EXPECT_GT(stem, 2);
    EXPECT_TRUE(state.titleLabel->getText().isNotEmpty() && !state.titleLabel->isVisible())
        << "the state button keeps no visible title";

    // The seventh argument false turns the background off, so even y 1, where the gradient is
    // strongest, stays clear.
    Section plainSection(twoColumns(), "Osc", Zelora::blue, -1, -1, false, false, true);
    plainSection.setBounds(0, 0, 100, 50);
    EXPECT_TRUE(pixelNear(Rig::paint(plainSection), 50, 1, juce::Colours::transparentBlack))
        << "no background without drawBackground";
}

// The background is kept as rows of plain colour worked out at layout and on
// colour changes: it must give the gradient's own pixels, over whatever lies
// beneath, after every change of size or colour.
TEST(Section, BackgroundMatchesTheGradientAfterEveryChange)
{
    // change selects how the final colour arrives: set by the constructor, set by setColor before
    // the last resize, or written straight into the colour field after it.
    struct Case
    {
        const char* name;
        juce::Rectangle<int> first, last; // bounds before and after the change
        juce::Colour colour;              // the colour at the end
        enum Change
        {
            kSetColor,
            kField,
            kNone
        } change;
    };
    // The 17 × 5 case leaves only rows 1 to 3 between the clear borders, so the gradient runs from
    // y 1 to y 3.
    const Case cases[] = {
        {"resized", {0, 0, 300, 40}, {0, 0, 1070, 368}, Zelora::red, Case::kNone},
        {"recoloured", {0, 0, 1200, 800}, {0, 0, 1200, 800}, Zelora::yellow, Case::kSetColor},
        {"recoloured then resized", {0, 0, 40, 900}, {0, 0, 517, 61}, Zelora::green, Case::kSetColor},
        {"colour field written", {0, 0, 640, 300}, {0, 0, 640, 300}, Zelora::mauve, Case::kField},
        {"small", {0, 0, 64, 64}, {0, 0, 17, 5}, Zelora::blue, Case::kNone},
    };
    // An opaque colour beneath makes the check cover how the translucent gradient blends, not just
    // its raw colour.
    const juce::Colour beneath(0xff202830);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Section section(twoColumns(), "Osc", c.change == Case::kNone ? c.colour : Zelora::blue, -1, -1, true, true,
                        true);
        section.setBounds(c.first);
        if (c.change == Case::kSetColor)
            section.setColor(c.colour, {});
        section.setBounds(c.last);
        if (c.change == Case::kField)
            section.color = c.colour;

        // Painted away from the image's corner, as inside a window.
        const int w = c.last.getWidth(), h = c.last.getHeight(), m = 5;
        // Both images have a 5 px margin and are painted at origin (5, 5). This catches painting
        // that assumes a zero origin, and rows −1 and h sample outside the section.
        juce::Image painted(juce::Image::ARGB, w + 2 * m, h + 2 * m, true, juce::SoftwareImageType());
        juce::Image expected(juce::Image::ARGB, w + 2 * m, h + 2 * m, true, juce::SoftwareImageType());
        {
            juce::Graphics g(painted);
            g.fillAll(beneath);
            g.setOrigin(m, m);
            section.paint(g);
        }
        {
            juce::Graphics g(expected);
            g.fillAll(beneath);
            g.setOrigin(m, m);
            // The reference is a vertical gradient from alpha 0.21 at y 1 to 0.01 at y h − 2,
            // filled over the rectangle inset 1 px on each side.
            g.setGradientFill(juce::ColourGradient(c.colour.withAlpha(0.21f), 0.0f, 1.0f, c.colour.withAlpha(0.01f),
                                                   0.0f, static_cast<float>(h) - 2.0f, false));
            g.fillRect(1.0f, 1.0f, static_cast<float>(w) - 2.0f, static_cast<float>(h) - 2.0f);
        }
        // Guards against a reference that drew nothing, which would make every comparison below
        // pass trivially.
        ASSERT_NE(expected.getPixelAt(m + w / 2, m + 1), juce::Colour(beneath)) << "the reference draws a gradient";
        // Rows 0 and h − 1 and columns 0 and w − 1 check the clear border; the other samples check
        // the gradient within a tolerance of 1.
        for (int y : {-1, 0, 1, 2, h / 4, h / 2, h - 3, h - 2, h - 1, h})
            for (int x : {0, 1, w / 3, w - 2, w - 1})
                EXPECT_TRUE(pixelNear(painted, m + x, m + y, expected.getPixelAt(m + x, m + y), 1))
                    << "at " << x << ", " << y;
    }
}
} // namespace
