// Button, toggle, pop-up menu and preset-button drawing, probed in software
// images. Drawn at a window of 1440 pixels (four times the initial 360), so
// that lines are several pixels wide: line width 4.17, rect line width 2.08.

#include <algorithm>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "LookAndFeel/AppNameButtonLookAndFeel.h"
#include "LookAndFeel/ButtonLookAndFeel.h"
#include "LookAndFeel/ComboBoxLookAndFeel.h"
#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using TestSupport::Probe;
using TestSupport::ProbeCase;

// Every pictogram name the toggles know.
const char* const kPictograms[] = {"sin",
                                   "tri",
                                   "saw",
                                   "isaw",
                                   "sqr",
                                   "rand",
                                   "lowpass",
                                   "hipass",
                                   "bandpass",
                                   "notch",
                                   "lowshelf",
                                   "stop",
                                   "rampUpAndDown",
                                   "rampDown",
                                   "rampUp",
                                   "serial",
                                   "parallel2",
                                   "parallel4",
                                   "forward",
                                   "forward/forward",
                                   "forward/backward"};

const juce::Colour clear = juce::Colours::transparentBlack;
const juce::Colour pureWhite = juce::Colours::white;

// Builds a throwaway ToggleButton of the given size and state and paints it only through the
// look-and-feel's drawToggleButton into a fresh canvas. The button is never shown, and the
// button-down flag is always false. Empty text is the default, and the look-and-feel then puts its
// own on or off label on the face.
juce::Image drawToggle(ButtonLookAndFeel& lookAndFeel, int w, int h, bool on, const juce::String& text = {},
                       bool highlighted = false)
{
    juce::ToggleButton button(text);
    button.setSize(w, h);
    button.setToggleState(on, juce::dontSendNotification);
    auto image = TestSupport::makeCanvas(w, h);
    juce::Graphics g(image);
    lookAndFeel.drawToggleButton(g, button, highlighted, false);
    return image;
}

// Paints the background first and the text second, so the label lands on top of the pill. An empty
// colour is passed as the background argument, so the expected colours in the table come from the
// look-and-feel's own fields.
juce::Image drawPush(ButtonLookAndFeel& lookAndFeel, int w, int h, bool highlighted, bool down,
                     const juce::String& text = {})
{
    juce::TextButton button(text);
    button.setSize(w, h);
    auto image = TestSupport::makeCanvas(w, h);
    juce::Graphics g(image);
    lookAndFeel.drawButtonBackground(g, button, {}, highlighted, down);
    lookAndFeel.drawButtonText(g, button, highlighted, down);
    return image;
}

// A look-and-feel configured by `setup`, kept alive by the drawing.
std::unique_ptr<ButtonLookAndFeel> look(std::function<void(ButtonLookAndFeel&)> setup = {})
{
    // mainColor is set before `setup` runs, so a setup may override it. Every orange probe colour
    // below depends on this default.
    auto lookAndFeel = std::make_unique<ButtonLookAndFeel>();
    lookAndFeel->mainColor = Zelora::orange;
    // An empty std::function skips configuration and leaves the default look.
    if (setup)
        setup(*lookAndFeel);
    return lookAndFeel;
}

// Each test in this fixture draws while the window height is held at 1440; the member lives for
// the whole test body. The line widths and font heights checked below hold only at this height.
class ButtonLook : public ::testing::Test
{
protected:
    TestSupport::ScopedWindowHeight window{1440.0f};
};

TEST_F(ButtonLook, ProbeTable)
{
    const auto orange = Zelora::orange;
    const auto greyOrange = orange.withAlpha(0.4f);
    // The line width is read after the fixture has set the height, so it reflects 1440 and not the
    // initial window.
    const float lw = CommonLookAndFeel::getLineWidth();
    // ASSERT rather than EXPECT: ringRadius and several probe positions are derived from lw, so a
    // wrong scale would make the whole table meaningless. The test stops here instead.
    ASSERT_NEAR(lw, 4.1667f, 1e-3f);
    // Record symbol in a 100 x 100 button: square 50 at 25; ring of width
    // 3 lw around it, 4 lw outside the square.
    const float ringRadius = 25.0f + 4.0f * lw;

    // Each case pairs a name, a lambda that returns the drawn image, and probe points given as x,
    // y and expected colour. Some probes add a fourth number, such as 12, where the colour is a
    // blend.
    const std::vector<ProbeCase> cases = {
        {"push: pill in the main colour, round ends",
         [] {
             // The look-and-feel lives only inside the lambda. The returned image no longer
             // depends on it once drawing is done.
             auto l = look();
             return drawPush(*l, 100, 40, false, false);
         },
         {{50, 4, orange}, {2, 2, clear}, {98, 38, clear}, {20, 20, orange}}},
        {"push highlighted: brighter by 0.4",
         [] {
             auto l = look();
             return drawPush(*l, 100, 40, true, false);
         },
         {{50, 4, orange.brighter(0.4f)}}},
        {"push down: pure white",
         [] {
             auto l = look();
             return drawPush(*l, 100, 40, true, true);
         },
         {{50, 4, pureWhite}}},
        {"push greyed: alpha 0.4",
         [] {
             auto l = look([](auto& b) { b.isGrey = true; });
             return drawPush(*l, 100, 40, false, false);
         },
         {{50, 4, greyOrange}}},
        {"toggle off: outline in the main colour, hollow",
         [] {
             auto l = look();
             return drawToggle(*l, 120, 60, false);
         },
         {{0, 30, orange}, {119, 30, orange}, {60, 0, orange}, {8, 8, clear}, {112, 52, clear}}},
        {"toggle on: filled box",
         [] {
             auto l = look();
             return drawToggle(*l, 120, 60, true);
         },
         {{4, 4, orange}, {116, 56, orange}}},
        {"toggle on greyed: fill at alpha 0.4",
         [] {
             auto l = look([](auto& b) { b.isGrey = true; });
             return drawToggle(*l, 120, 60, true);
         },
         {{4, 4, greyOrange}, {116, 56, greyOrange}}},
        {"toggle off greyed: outline at alpha 0.4",
         [] {
             auto l = look([](auto& b) { b.isGrey = true; });
             return drawToggle(*l, 120, 60, false);
         },
         {{0, 30, greyOrange}, {8, 8, clear}}},
        {"forceSquare: 20 x 20 box at x 20 of a 60 x 20 toggle",
         [] {
             auto l = look([](auto& b) { b.forceSquare = true; });
             // Text " " rather than empty keeps the default ON label off the face, so the probes
             // inside the box are not covered by glyphs. A 60 × 20 toggle gets a 20 × 20 box
             // centred at x 20 to 40, hence the clear probes at 18 and 42.
             return drawToggle(*l, 60, 20, true, " ");
         },
         {{21, 1, orange}, {38, 18, orange}, {18, 10, clear}, {42, 10, clear}}},
        {"custom colours: on face and off face",
         [] {
             auto l = look([](auto& b) {
                 b.useCustomColours = true;
                 b.backgroundOnColour = Zelora::green;
             });
             return drawToggle(*l, 120, 60, true, " ");
         },
         {{4, 4, Zelora::green}}},
        {"off gradient: faint fill from the darkened colour",
         [] {
             auto l = look([](auto& b) {
                 b.useCustomColours = true;
                 b.usesGradient = true;
                 b.drawsOutline = false;
                 b.backgroundOffColour = Zelora::blue;
             });
             // With the outline off and the toggle off, the faint fill is checked at both ends.
             // The top row expects the darkened blue, the bottom row the blue itself, both at
             // alpha 0.2 with a loose tolerance.
             return drawToggle(*l, 120, 60, false, " ");
         },
         {{60, 59, Zelora::blue.withAlpha(0.2f), 12}, {60, 1, Zelora::blue.darker(1.5f).withAlpha(0.2f), 12}}},
        {"record off: red disc inside a warm white ring",
         [] {
             // The chained assignment sets both flags to true.
             auto l = look([](auto& b) { b.isRecordButton = b.drawsIcon = true; });
             return drawToggle(*l, 100, 100, false);
         },
         {{50, 50, juce::Colours::red},
          {50, 27, juce::Colours::red},
          {50, 50 - ringRadius, Zelora::white},
          {50 + ringRadius, 50, Zelora::white},
          {50, 20, clear},
          {3, 3, clear}}},
        {"record on: red rounded square, disc gone",
         [] {
             auto l = look([](auto& b) { b.isRecordButton = b.drawsIcon = true; });
             return drawToggle(*l, 100, 100, true);
         },
         {{50, 50, juce::Colours::red},
          {37, 50, juce::Colours::red},
          {50, 29, clear},
          {27, 50, clear},
          {50, 50 - ringRadius, Zelora::white}}},
        {"state on: stroke up from the centre, ring open at the top",
         [] {
             auto l = look([](auto& b) { b.isStateButton = b.drawsIcon = true; });
             return drawToggle(*l, 100, 100, true);
         },
         {{50, 35, orange}, {50, 80, orange}, {20, 50, orange}, {80, 50, orange}, {40, 21, clear}, {5, 5, clear}}},
        {"state off: alpha 0.4",
         [] {
             auto l = look([](auto& b) { b.isStateButton = b.drawsIcon = true; });
             return drawToggle(*l, 100, 100, false);
         },
         {{50, 80, greyOrange}}},
        {"state on greyed: keeps its on colour",
         [] {
             // Combines isGrey with the on state. The expected full orange shows that greying does
             // not fade an on state button.
             auto l = look([](auto& b) { b.isStateButton = b.drawsIcon = b.isGrey = true; });
             return drawToggle(*l, 100, 100, true);
         },
         {{50, 80, orange}}},
        {"pictogram saw: rising line and a drop at x1, in pure white",
         [] {
             auto l = look([](auto& b) { b.drawsIcon = true; });
             return drawToggle(*l, 200, 100, true, "saw");
         },
         {{170, 50, pureWhite}, {100, 50, pureWhite}, {4, 4, orange}}},
        {"pictogram greyed: white at alpha 0.4",
         [] {
             auto l = look([](auto& b) { b.drawsIcon = b.isGrey = true; });
             return drawToggle(*l, 200, 100, false, "saw");
         },
         {{170, 50, pureWhite.withAlpha(0.4f)}}},
        {"pictogram in a forced square sits in the square",
         [] {
             auto l = look([](auto& b) { b.drawsIcon = b.forceSquare = true; });
             return drawToggle(*l, 240, 80, true, "saw");
         },
         {{80 + 0.85f * 80, 40, pureWhite}, {0.85f * 80, 40, clear}}},
        {"pictogram forward: filled head",
         [] {
             auto l = look([](auto& b) { b.drawsIcon = true; });
             return drawToggle(*l, 200, 100, false, "forward");
         },
         {{160, 50, pureWhite}, {60, 50, pureWhite}}},
        {"pictogram serial: filled dot at x1 - S/4",
         [] {
             auto l = look([](auto& b) { b.drawsIcon = true; });
             return drawToggle(*l, 200, 100, false, "serial");
         },
         {{170 - 35, 50, pureWhite}}},
    };
    // Each case is drawn and probed separately, so one failing case does not hide the others.
    for (const auto& c : cases)
        TestSupport::checkProbes(c);
}

TEST_F(ButtonLook, TogglesWithoutTextShowOnAndOff)
{
    auto l = look();
    // Empty text draws the default ON label in the on state and OFF in the off state. Passing
    // those words explicitly must give identical pixels.
    EXPECT_TRUE(TestSupport::sameImage(drawToggle(*l, 120, 60, true), drawToggle(*l, 120, 60, true, "ON")));
    EXPECT_TRUE(TestSupport::sameImage(drawToggle(*l, 120, 60, false), drawToggle(*l, 120, 60, false, "OFF")));
    // Off state with "ON" text differs from the default, so the label really comes from the button
    // text when one is given.
    EXPECT_FALSE(TestSupport::sameImage(drawToggle(*l, 120, 60, false), drawToggle(*l, 120, 60, false, "ON")));
    // The on text is black on the box, the off text in the main colour.
    EXPECT_GT(TestSupport::countPixels(drawToggle(*l, 120, 60, true), {10, 10, 100, 40}, juce::Colours::black), 20);
    EXPECT_EQ(TestSupport::countPixels(drawToggle(*l, 120, 60, false), {10, 10, 100, 40}, juce::Colours::black), 0);
    EXPECT_GT(TestSupport::countPixels(drawToggle(*l, 120, 60, false), {10, 10, 100, 40}, Zelora::orange), 20);

    // onText replaces the default on label, so empty text now draws YES.
    l->onText = "YES";
    EXPECT_TRUE(TestSupport::sameImage(drawToggle(*l, 120, 60, true), drawToggle(*l, 120, 60, true, "YES")));
}

TEST_F(ButtonLook, LongTextsAreCut)
{
    auto limited = look([](auto& b) { b.maxTextCharacterCount = 3; });
    auto free = look();
    // With a limit of 3, "SINE" is cut to its first three characters. A three-letter text such as
    // "SAW" is left unchanged.
    EXPECT_TRUE(TestSupport::sameImage(drawToggle(*limited, 160, 60, true, "SINE"),
                                       drawToggle(*free, 160, 60, true, "SIN")));
    EXPECT_TRUE(TestSupport::sameImage(drawToggle(*limited, 160, 60, true, "SAW"),
                                       drawToggle(*free, 160, 60, true, "SAW")));
    free->maxTextCharacterCount = 0; // no limit
    EXPECT_FALSE(TestSupport::sameImage(drawToggle(*free, 160, 60, true, "SINE"),
                                        drawToggle(*free, 160, 60, true, "SIN")));
}

TEST_F(ButtonLook, EveryPictogramDrawsAndUnknownNamesDrawNothing)
{
    auto l = look([](auto& b) { b.drawsIcon = true; });
    // Each name must both build a path and, drawn on a 200 × 100 toggle, leave more than 50
    // near-white pixels.
    for (const char* name : kPictograms)
    {
        juce::Path strokes, fills;
        EXPECT_TRUE(ButtonLookAndFeel::buildPictogram(name, 100, 50, 1.0f, strokes, fills)) << name;
        EXPECT_GT(TestSupport::countPixels(drawToggle(*l, 200, 100, true, name), {0, 0, 200, 100}, pureWhite, 40), 50)
            << name;
    }
    juce::Path strokes, fills;
    // "sine" is not in the table ("sin" is), so building it fails.
    EXPECT_FALSE(ButtonLookAndFeel::buildPictogram("sine", 100, 50, 1.0f, strokes, fills));
    // No pictogram and no text: the face only.
    const auto unknown = drawToggle(*l, 200, 100, true, "sine");
    // Every one of the 20000 pixels is the face colour. An unknown pictogram name is neither drawn
    // nor printed as text.
    EXPECT_EQ(TestSupport::countPixels(unknown, {0, 0, 200, 100}, Zelora::orange), 200 * 100);
}

TEST_F(ButtonLook, PictogramCoordinates)
{
    // tri in 100 x 100: (15, 50) (32.5, 25) (67.5, 75) (85, 50).
    juce::Path strokes, fills;
    // tri spans x0 = 15 to x1 = 85 of a 100-wide box and swings 25 either side of the middle line.
    // It adds nothing to fills.
    ButtonLookAndFeel::buildPictogram("tri", 100, 100, 1.0f, strokes, fills);
    const auto b = strokes.getBounds();
    EXPECT_NEAR(b.getX(), 15.0f, 1e-4f);
    EXPECT_NEAR(b.getRight(), 85.0f, 1e-4f);
    EXPECT_NEAR(b.getY(), 25.0f, 1e-4f);
    EXPECT_NEAR(b.getBottom(), 75.0f, 1e-4f);
    EXPECT_TRUE(fills.isEmpty());

    // rand's steps use whole pixels: heights 0.400 .. 0.912 of trunc(A) = -50.
    strokes.clear();
    ButtonLookAndFeel::buildPictogram("rand", 100, 100, 1.0f, strokes, fills);
    EXPECT_NEAR(strokes.getBounds().getY(), 75.0f - 45.0f, 1e-4f);     // 912 * -50 / 1000 = -45.6 -> -45
    EXPECT_NEAR(strokes.getBounds().getBottom(), 75.0f - 5.0f, 1e-4f); // 104 -> -5

    // parallel4: four dots of radius S/10 at x0 + S/4.
    strokes.clear();
    ButtonLookAndFeel::buildPictogram("parallel4", 100, 100, 1.0f, strokes, fills);
    // Worked value: S = 70, so the dot centre is at 15 + 70/4 = 32.5, and its radius 7 puts the
    // left edge at 25.5. The width 14 is the diameter.
    EXPECT_NEAR(fills.getBounds().getX(), 15.0f + 17.5f - 7.0f, 1e-3f);
    EXPECT_NEAR(fills.getBounds().getWidth(), 14.0f, 1e-3f);
}

TEST_F(ButtonLook, PushButtonFonts)
{
    auto l = look();
    juce::TextButton button("GO");
    button.setSize(100, 40);
    // Without bigText the push font matches the common value font. The 36 below holds for a
    // 40-high button at this window height.
    EXPECT_NEAR(l->getTextButtonFont(button, 40).getHeight(), CommonLookAndFeel::getValueFont().getHeight(), 1e-4f);
    l->bigText = true;
    EXPECT_NEAR(l->getTextButtonFont(button, 40).getHeight(), 36.0f, 1e-4f);
    // Black text on the pill.
    auto plain = look();
    EXPECT_GT(TestSupport::countPixels(drawPush(*plain, 200, 60, false, false, "GO"), {0, 0, 200, 60},
                                       juce::Colours::black),
              20);
}

// ---- Pop-up menus ----

juce::Image drawItem(ComboBoxLookAndFeel& l, bool highlighted, bool ticked, const juce::Colour* colour)
{
    // The arguments after the area follow juce's order: not a separator, active, then highlighted,
    // ticked, no sub-menu, the text, no shortcut, no icon. The last pointer is the item's own
    // colour, and null means none.
    auto image = TestSupport::makeCanvas(200, 40);
    juce::Graphics g(image);
    l.drawPopupMenuItem(g, {0, 0, 200, 40}, false, true, highlighted, ticked, false, "ITEM", {}, nullptr, colour);
    return image;
}

TEST_F(ButtonLook, PopupItemShades)
{
    ComboBoxLookAndFeel l;
    l.popupColour = Zelora::mauve;
    const auto own = Zelora::green;
    struct Case
    {
        const char* name;
        bool highlighted, ticked;
        const juce::Colour* colour;
        juce::Colour expected;
    };
    const Case cases[] = {
        {"plain: darkened by 1", false, false, nullptr, Zelora::mauve.darker(1.0f)},
        {"highlighted: brightened by 0.2", true, false, nullptr, Zelora::mauve.brighter(0.2f)},
        {"ticked: the colour itself", true, true, nullptr, Zelora::mauve},
        {"item colour wins", false, true, &own, own},
        {"item colour darkened", false, false, &own, own.darker(1.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto image = drawItem(l, c.highlighted, c.ticked, c.colour);
        // The shade is read at (3, 3), away from the text, and always at alpha 0.7.
        EXPECT_TRUE(TestSupport::pixelNear(image, 3, 3, c.expected.withAlpha(0.7f)));
        // The text in pure white in the middle.
        EXPECT_GT(TestSupport::countPixels(image, {60, 0, 80, 40}, pureWhite, 30), 5);
    }
}

TEST_F(ButtonLook, PopupBackgroundAndFonts)
{
    ComboBoxLookAndFeel l;
    l.popupColour = Zelora::yellow;
    auto image = TestSupport::makeCanvas(100, 200);
    {
        juce::Graphics g(image);
        l.drawPopupMenuBackground(g, 100, 200);
    }
    // The background fades vertically, from a 25% mix of the popup colour into the editor
    // background at the top to 5% at the bottom row.
    EXPECT_TRUE(TestSupport::pixelNear(image, 50, 0, Zelora::background.interpolatedWith(Zelora::yellow, 0.25f), 4));
    EXPECT_TRUE(TestSupport::pixelNear(image, 50, 199, Zelora::background.interpolatedWith(Zelora::yellow, 0.05f), 4));

    juce::ComboBox box;
    EXPECT_FLOAT_EQ(l.getComboBoxFont(box).getHeight(), 20.0f);
    EXPECT_FLOAT_EQ(l.getPopupMenuFont().getHeight(), 22.0f);
    // useImages changes the popup font both in height and in typeface.
    l.useImages = true;
    EXPECT_FLOAT_EQ(l.getPopupMenuFont().getHeight(), 46.0f);
    EXPECT_EQ(l.getPopupMenuFont().getTypefacePtr(), Zelora::getFontLight().getTypefacePtr());
}

TEST_F(ButtonLook, LongListsOpenInColumns)
{
    ComboBoxLookAndFeel l;
    juce::Label label;
    struct Case
    {
        int items, columns;
    };
    // Each pair is an item count and its expected column count. Zero items still gives one column,
    // and the thresholds fall at 20, 45 and 63 items as listed.
    for (auto c : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{45, 3}, Case{63, 4}})
    {
        juce::ComboBox box;
        for (int i = 0; i < c.items; ++i)
            box.addItem("Item " + juce::String(i), i + 1);
        EXPECT_EQ(l.getOptionsForComboBoxPopupMenu(box, label).getMinimumNumColumns(), c.columns) << c.items;
    }
}

// ---- Preset and app-name buttons ----

TEST_F(ButtonLook, PresetLook)
{
    PresetButtonLookAndFeel l;
    juce::TextButton push("PRESET");
    push.setSize(120, 40);
    // Colours are set on the button under TextButton ids. The preset look reads its face, down
    // colour and outline colour from these.
    push.setColour(juce::TextButton::buttonColourId, Zelora::background);
    push.setColour(juce::TextButton::buttonOnColourId, Zelora::red);
    push.setColour(juce::TextButton::textColourOnId, Zelora::blue);
    auto drawPushFace = [&](bool highlighted, bool down) {
        auto image = TestSupport::makeCanvas(120, 40);
        juce::Graphics g(image);
        l.drawButtonBackground(g, push, {}, highlighted, down);
        return image;
    };
    EXPECT_TRUE(TestSupport::pixelNear(drawPushFace(false, false), 60, 20, Zelora::background));
    EXPECT_TRUE(TestSupport::pixelNear(drawPushFace(true, false), 60, 20, Zelora::background.brighter(0.08f)));
    EXPECT_TRUE(TestSupport::pixelNear(drawPushFace(true, true), 60, 20, Zelora::red));
    EXPECT_TRUE(TestSupport::pixelNear(drawPushFace(false, false), 60, 0, Zelora::blue, 12)); // outline
    // The button stays disabled for the remaining push check, so the font height is measured on a
    // disabled button.
    push.setEnabled(false);
    EXPECT_TRUE(TestSupport::pixelNear(drawPushFace(false, false), 60, 0, Zelora::blue.darker(0.4f), 12));
    EXPECT_FLOAT_EQ(l.getTextButtonFont(push, 40).getHeight(), 28.0f);

    juce::ToggleButton toggle("ALL");
    toggle.setSize(120, 40);
    toggle.setColour(juce::TextButton::buttonColourId, Zelora::background);
    toggle.setColour(juce::TextButton::buttonOnColourId, Zelora::mauve);
    toggle.setColour(juce::TextButton::textColourOffId, Zelora::yellow);
    auto drawToggleFace = [&](bool on) {
        toggle.setToggleState(on, juce::dontSendNotification);
        auto image = TestSupport::makeCanvas(120, 40);
        juce::Graphics g(image);
        l.drawToggleButton(g, toggle, false, false);
        return image;
    };
    // Pill inset by 2 and 1: the outline at its top edge, nothing outside.
    EXPECT_TRUE(TestSupport::pixelNear(drawToggleFace(true), 60, 5, Zelora::mauve));
    EXPECT_TRUE(TestSupport::pixelNear(drawToggleFace(false), 60, 1, Zelora::yellow, 60));
    EXPECT_TRUE(TestSupport::pixelNear(drawToggleFace(false), 0, 20, clear));
    EXPECT_GT(TestSupport::countPixels(drawToggleFace(true), {30, 5, 60, 30}, pureWhite, 30), 5); // white text
    // Clearing the off text colour removes the outline, so the top-edge pixel falls back to the
    // face's background.
    toggle.setColour(juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    EXPECT_TRUE(TestSupport::pixelNear(drawToggleFace(false), 60, 1, Zelora::background, 40)); // no outline
}

TEST_F(ButtonLook, AppNameShowsNameAndVersion)
{
    AppNameButtonLookAndFeel l;
    // The button has no text, so the name and version drawn must come from the look-and-feel.
    juce::TextButton button;
    button.setSize(300, 60);
    auto image = TestSupport::makeCanvas(300, 60);
    {
        juce::Graphics g(image);
        l.drawButtonText(g, button, false, false);
    }
    // The name in pure white on top, the version in blue at the bottom left.
    EXPECT_GT(TestSupport::countPixels(image, {0, 0, 300, 30}, pureWhite, 30), 30);
    EXPECT_GT(TestSupport::countPixels(image, {0, 36, 100, 24}, Zelora::blue, 30), 10);
    EXPECT_EQ(TestSupport::countPixels(image, {150, 36, 150, 24}, Zelora::blue, 30), 0);
    // Pins the version macro, so changing the version requires updating this test.
    EXPECT_STREQ(ZELORA_VERSION_STRING, "1.3.0");
}

// ---- Pictures ----

// Every button look at one window height, on the editor's background.
juce::Image buttonSheet(float windowHeight)
{
    // Sets the height for the whole sheet. The line widths and fonts used while drawing follow it.
    TestSupport::ScopedWindowHeight window(windowHeight);
    // u scales the layout from a 360-pixel window. At 1440, u is 4, so cells are 176 × 88 with a
    // 16 gap.
    const float u = windowHeight / 360.0f;
    const int bw = juce::roundToInt(44 * u), bh = juce::roundToInt(22 * u), gap = juce::roundToInt(4 * u);
    const int columns = 11;
    auto sheet = TestSupport::makeCanvas(columns * (bw + gap) + gap, 11 * (bh + gap) + gap, Zelora::background);
    juce::Graphics g(sheet);
    auto cell = [&](int column, int row) {
        return juce::Point<int>(gap + column * (bw + gap), gap + row * (bh + gap));
    };
    auto toggle = [&](ButtonLookAndFeel& l, juce::Point<int> at, int w, int h, bool on, const juce::String& text) {
        juce::ToggleButton b(text);
        b.setSize(w, h);
        b.setToggleState(on, juce::dontSendNotification);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(at);
        l.drawToggleButton(g, b, false, false);
    };

    ButtonLookAndFeel icons;
    icons.drawsIcon = true;
    // 21 pictograms in 11 columns fill two rows. The off states take rows 0 and 1 and the on
    // states rows 2 and 3.
    for (int i = 0; i < static_cast<int>(std::size(kPictograms)); ++i)
    {
        toggle(icons, cell(i % columns, i / columns), bw, bh, false, kPictograms[i]);
        toggle(icons, cell(i % columns, 2 + i / columns), bw, bh, true, kPictograms[i]);
    }
    const juce::Colour colours[] = {Zelora::blue,  Zelora::orange, Zelora::yellow,
                                    Zelora::green, Zelora::red,    Zelora::mauve};
    for (int i = 0; i < 6; ++i)
    {
        ButtonLookAndFeel text;
        text.mainColor = colours[i];
        toggle(text, cell(i, 4), bw, bh, false, {});
        toggle(text, cell(i, 5), bw, bh, true, {});
        text.isGrey = true;
        // Greyed toggles alternate on and off by index. Indices 0 to 4 fill columns 6 to 10 of row
        // 4, and index 5 wraps to column 6 of row 5.
        toggle(text, cell(6 + (i % 5), 4 + i / 5), bw, bh, i % 2 == 0, "GREY");
    }
    ButtonLookAndFeel symbols;
    symbols.mainColor = Zelora::green;
    symbols.isStateButton = symbols.drawsIcon = true;
    // Symbol buttons are bh × bh squares, so the ring and disc use the full height.
    toggle(symbols, cell(0, 6), bh, bh, true, {});
    toggle(symbols, cell(1, 6), bh, bh, false, {});
    symbols.isStateButton = false;
    symbols.isRecordButton = true;
    toggle(symbols, cell(2, 6), bh, bh, false, {});
    toggle(symbols, cell(3, 6), bh, bh, true, {});
    ButtonLookAndFeel square;
    square.forceSquare = true;
    toggle(square, cell(4, 6), bw, bh, true, "1");
    toggle(square, cell(5, 6), bw, bh, false, "2");

    ButtonLookAndFeel push;
    push.mainColor = Zelora::mauve;
    for (int i = 0; i < 3; ++i)
    {
        juce::TextButton b("PUSH");
        b.setSize(bw * 2, bh);
        juce::Graphics::ScopedSaveState save(g);
        // Plain, highlighted and down pills each take two cells: (6, 6), (8, 6) and (6, 7).
        g.setOrigin(cell(6 + 2 * (i % 2), 6 + i / 2));
        push.drawButtonBackground(g, b, {}, i == 1, i == 2);
        push.drawButtonText(g, b, i == 1, i == 2);
    }

    ComboBoxLookAndFeel list;
    list.popupColour = Zelora::orange;
    {
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(cell(0, 7));
        g.reduceClipRegion(0, 0, bw * 4, bh * 2 + gap); // a menu window's own bounds
        list.drawPopupMenuBackground(g, bw * 4, bh * 2 + gap);
        const juce::Colour own = Zelora::red;
        for (int i = 0; i < 4; ++i)
        {
            juce::Graphics::ScopedSaveState itemState(g);
            // Four items in a 2 × 2 grid. Item 1 is highlighted, item 2 ticked, and item 3 carries
            // its own red colour.
            g.setOrigin(i % 2 * bw * 2, i / 2 * (bh + gap));
            list.drawPopupMenuItem(g, {0, 0, bw * 2, bh}, false, true, i == 1, i == 2, false, "ITEM " + juce::String(i),
                                   {}, nullptr, i == 3 ? &own : nullptr);
        }
    }
    PresetButtonLookAndFeel preset;
    AppNameButtonLookAndFeel appName;
    {
        juce::ToggleButton b("FAVOURITES");
        b.setSize(bw * 2, bh);
        b.setColour(juce::TextButton::buttonColourId, Zelora::background);
        b.setColour(juce::TextButton::buttonOnColourId, Zelora::blue);
        b.setColour(juce::TextButton::textColourOffId, Zelora::white);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(cell(0, 9));
        preset.drawToggleButton(g, b, false, false);
        // juce's setOrigin is relative to the current origin, so this moves one button width plus
        // a gap right of cell (0, 9) for the on state.
        g.setOrigin(bw * 2 + gap, 0);
        b.setToggleState(true, juce::dontSendNotification);
        preset.drawToggleButton(g, b, false, false);
    }
    {
        juce::TextButton b;
        b.setSize(bw * 3, bh * 2);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(cell(5, 9));
        appName.drawButtonText(g, b, false, false);
    }

    // The text toggles of row 5 are on: each box filled in its colour, left
    // of its black "ON". The record symbol, half the height across: off, a
    // red disc; on, a red square 0.6 of the disc across. Above the middle,
    // 0.2 of the height up, the disc is red and the square leaves the
    // background.
    std::vector<Probe> probes;
    for (int i = 0; i < 6; ++i)
        probes.push_back({(float)cell(i, 5).x + 0.12f * (float)bw, (float)cell(i, 5).y + 0.5f * (float)bh, colours[i]});
    // The x is the centre of the bh-wide symbol; fy is the fraction of the height down from the
    // cell's top.
    const auto inRecord = [&](int column, float fy, juce::Colour colour) {
        probes.push_back({(float)cell(column, 6).x + 0.5f * (float)bh, (float)cell(column, 6).y + fy * (float)bh,
                          colour});
    };
    inRecord(2, 0.5f, juce::Colours::red);
    inRecord(2, 0.3f, juce::Colours::red);
    inRecord(3, 0.5f, juce::Colours::red);
    // At 0.3 of the height the on square, 0.6 of the disc across, no longer covers the point, so
    // the background shows.
    inRecord(3, 0.3f, Zelora::background);
    // The lambda returns the already drawn sheet. The name carries the window height, so a failing
    // probe identifies the size.
    TestSupport::checkProbes({"window " + std::to_string((int)windowHeight), [&] { return sheet; }, probes});
    return sheet;
}

// The product's window at its smallest, design and largest sizes (590
// pixels high, zoom 0.5 to 1.2).
TEST_F(ButtonLook, PictureAtThreeSizes)
{
    // buttonSheet is passed as the drawing function, and each size gets its own probe check before
    // the picture is saved.
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(buttonSheet), "buttons"));
}
} // namespace
