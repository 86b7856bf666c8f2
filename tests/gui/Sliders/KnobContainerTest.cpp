// Knobs: the activity dot and its fade, the waveform knob's pictogram, the
// factory's three slider codes, and a picture sheet of every look.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "support/ControlRig.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

// Fixture for a knob linked to an activity parameter, drawn in orange at 80 x 80 without its
// title.
class ActivityKnob : public ::testing::Test
{
protected:
    ActivityKnob()
    {
        knob.setDisplayTitle(false);
        knob.setMainColor(Zelora::orange);
        knob.setBounds(0, 0, 80, 80);
        knob.attach(rig.tree());
    }

    // The centre of the dot: top-right corner of the square round the ring.
    juce::Colour dot()
    {
        // The dot's radius r is half the slider's smaller side less the vertical margin. The dot
        // is 0.24 r wide and is centred d / 2 inside the top-right corner of the 2r square around
        // the ring. Say r = 30: then d = 7.2, and the pixel read is (66, 14) for bounds of 80 x 80
        // at the origin.
        const auto b = knob.slider->getBounds();
        const float r = (float)std::min(b.getHeight() / 2, b.getWidth() / 2) - CommonLookAndFeel::getVerticalMargin();
        const float d = 0.24f * r;
        const float x = (float)(b.getWidth() / 2 + b.getX()) + r - d / 2.0f;
        const float y = (float)(b.getHeight() / 2 + b.getY()) - r + d / 2.0f;
        return Rig::paint(knob).getPixelAt(juce::roundToInt(x), juce::roundToInt(y));
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    // Declared after rig, so the rig exists when its parameters are fetched here.
    KnobContainer knob{rig.dspParameter(kAmount), rig.uiParameter(kActivity), "Amount"};
};

TEST_F(ActivityKnob, TheDotFlashesOnAnEventAndRestsSevenTicksLater)
{
    // The knob's own parameter has no cell: the activity cell alone asks for ticks.
    ASSERT_FALSE(knob.modulation.hasCell());
    // Only the activity cell can make needsUpdate true, as the assertion above shows that the
    // knob's own parameter has no cell.
    ASSERT_TRUE(knob.needsUpdate);
    EXPECT_NEAR(dot().getFloatAlpha(), 0.4f, 0.01f) << "at rest";

    // A tick reads the written 1, resets the cell to 0 and lights the dot at full alpha in the
    // main colour.
    rig.writeCell(kActivity, 1.0f);
    Rig::tick(knob);
    EXPECT_FLOAT_EQ(rig.readCell(kActivity), 0.0f) << "the event is consumed";
    EXPECT_NEAR(dot().getFloatAlpha(), 1.0f, 0.01f);
    EXPECT_EQ(dot().withAlpha(1.0f), Zelora::orange);

    // The fade after the flash: each tick lowers the level until it reaches 0 on the seventh; the
    // three further ticks show that it stays at 0.
    const float expected[] = {0.96f, 0.89f, 0.78f, 0.61f, 0.39f, 0.16f, 0.0f};
    for (float level : expected)
    {
        Rig::tick(knob);
        EXPECT_NEAR(knob.activityLevel, level, 0.01f);
    }
    EXPECT_NEAR(dot().getFloatAlpha(), 0.4f, 0.01f) << "back at rest seven ticks later";
    Rig::tick(knob, 3);
    EXPECT_FLOAT_EQ(knob.activityLevel, 0.0f);

    // A new event in the middle of a fade lights it again.
    rig.writeCell(kActivity, 1.0f);
    Rig::tick(knob, 2);
    rig.writeCell(kActivity, 0.5f);
    Rig::tick(knob);
    EXPECT_FLOAT_EQ(knob.activityLevel, 0.5f);
}

TEST_F(ActivityKnob, KnobsWithoutActivityDrawNoDot)
{
    KnobContainer plain(rig.dspParameter(kLevel), "Level");
    plain.setDisplayTitle(false);
    plain.setBounds(0, 0, 80, 80);
    plain.attach(rig.tree());
    // A linked parameter that publishes nothing gives no dot either.
    KnobContainer silent(rig.dspParameter(kAmount), static_cast<ZeloraDSP::ParameterUI*>(nullptr), "Amount");
    silent.attach(rig.tree());
    EXPECT_FALSE(silent.needsUpdate);
    EXPECT_FALSE(plain.activity.hasCell());
    rig.writeCell(kActivity, 1.0f);
    Rig::tick(plain);
    // The knob without an activity parameter never reads the cell, so the 1 written stays
    // unconsumed.
    EXPECT_FLOAT_EQ(rig.readCell(kActivity), 1.0f) << "a knob without activity consumes nothing";
}

TEST(WaveformKnob, ShowsItsPictogramAndNeverText)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    WaveformKnobContainer knob(rig.dspParameter(kLevel), "Shape", false, "waveform|sin|saw");
    knob.setDisplayTitle(false);
    knob.setBounds(0, 0, 80, 80);
    knob.attach(rig.tree());
    EXPECT_TRUE(knob.lookAndFeel.useImage);
    EXPECT_EQ(knob.lookAndFeel.imageName, "waveform|sin|saw");
    EXPECT_EQ(knob.slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    const auto plain = Rig::paint(knob);
    // The image path is filled only by painting, so this check must come after the first paint.
    EXPECT_FALSE(knob.lookAndFeel.imagePath.isEmpty()) << "the pictogram was drawn";
    knob.setValueText("TEXT");
    // The pictogram replaces any text, so a value text leaves every pixel as before.
    EXPECT_TRUE(TestSupport::sameImage(Rig::paint(knob), plain)) << "a value text changes nothing visible";
}

TEST(SliderCodes, FactoryBuildsSlidersKnobsAndWaveformKnobs)
{
    Rig rig;
    ContainerBuilder builder;
    auto* level = rig.parameter(kLevel);

    // Code 0 builds a plain vertical slider that is neither a knob nor reversed, and the value
    // strings pass through unchanged.
    std::unique_ptr<UIContainer> slider(builder.build(level, "Level", 0, {}, {"a", "b"}, {}));
    auto* s = dynamic_cast<SliderContainer*>(slider.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dynamic_cast<KnobContainer*>(s), nullptr);
    EXPECT_EQ(s->slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ(s->lookAndFeel.valueStrings, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dynamic_cast<ReverseSlider*>(s->slider), nullptr) << "the factory never reverses";

    std::unique_ptr<UIContainer> knob(builder.build(level, "Level", 2, {}, {}, {}));
    auto* k = dynamic_cast<KnobContainer*>(knob.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->activityParameter, nullptr);

    // A linked parameter becomes the activity parameter only when it is a UI parameter. kAmount
    // and a null entry both leave it null.
    std::unique_ptr<UIContainer> active(builder.build(level, "Level", 2, {rig.parameter(kActivity)}, {}, {}));
    EXPECT_EQ(dynamic_cast<KnobContainer*>(active.get())->activityParameter, rig.uiParameter(kActivity));
    std::unique_ptr<UIContainer> notUI(builder.build(level, "Level", 2, {rig.parameter(kAmount)}, {}, {}));
    EXPECT_EQ(dynamic_cast<KnobContainer*>(notUI.get())->activityParameter, nullptr);
    std::unique_ptr<UIContainer> nullLinked(builder.build(level, "Level", 2, {nullptr}, {}, {}));
    EXPECT_EQ(dynamic_cast<KnobContainer*>(nullLinked.get())->activityParameter, nullptr);

    // For code 3 the first value string becomes the pictogram name and the knob keeps no value
    // strings; with no strings, the name is empty.
    std::unique_ptr<UIContainer> wave(builder.build(level, "Shape", 3, {}, {"waveform|tri", "x"}, {}));
    auto* w = dynamic_cast<WaveformKnobContainer*>(wave.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lookAndFeel.imageName, "waveform|tri");
    EXPECT_TRUE(w->lookAndFeel.valueStrings.empty());
    std::unique_ptr<UIContainer> unnamed(builder.build(level, "Shape", 3, {}, {}, {}));
    EXPECT_EQ(dynamic_cast<WaveformKnobContainer*>(unnamed.get())->lookAndFeel.imageName, "");

    // Each of codes 0, 2 and 3 refuses both a null parameter and the UI parameter kActivity,
    // returning null.
    for (int code : {0, 2, 3})
    {
        EXPECT_EQ(builder.build(rig.parameter(kActivity), "", code, {}, {}, {}), nullptr) << code;
        EXPECT_EQ(builder.build(nullptr, "", code, {}, {}, {}), nullptr) << code;
    }
}

// ---- Pictures: knobs and sliders at the product's three window sizes ----

juce::Image controlSheet(float windowHeight)
{
    // The product's window: 590 high, zoomed between 0.5 and 1.2.
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    // u scales every size from the 590-pixel window: at 590, a control is 80 x 100; at 295, it is
    // 40 x 50.
    const float u = windowHeight / 590.0f;
    const int w = juce::roundToInt(80 * u), h = juce::roundToInt(100 * u);

    Rig rig;
    rig.setValue(kLevel, 0.7f);
    rig.setValue(kTranspose, 12.0f);
    rig.setValue(kShape, 1.0f);
    rig.setValue(kTime, 300.0f);
    auto sheet = TestSupport::makeCanvas(6 * w, 2 * h, Zelora::background);
    juce::Graphics g(sheet);

    std::vector<std::unique_ptr<SliderContainer>> controls;
    controls.push_back(std::make_unique<KnobContainer>(rig.dspParameter(kTime), "Decay"));
    controls.push_back(std::make_unique<KnobContainer>(rig.dspParameter(kLevel), "Level"));
    controls.push_back(std::make_unique<KnobContainer>(rig.dspParameter(kTranspose), "Transpose"));
    // The "Steps" knob is the one with an activity parameter; its dot is checked after painting.
    controls.push_back(std::make_unique<KnobContainer>(rig.dspParameter(kAmount), rig.uiParameter(kActivity), "Steps"));
    controls.push_back(std::make_unique<WaveformKnobContainer>(rig.dspParameter(kLevel), "Shape", false, "waveform"));
    controls.push_back(std::make_unique<KnobContainer>(rig.dspParameter(kShape), "Wave", false,
                                                       std::vector<std::string>{"Sine", "Triangle", "Saw"}));
    controls.push_back(std::make_unique<SliderContainer>(rig.dspParameter(kLevel), "Volume"));
    controls.push_back(std::make_unique<SliderContainer>(rig.dspParameter(kTranspose), "Modulated"));
    controls.push_back(std::make_unique<SliderContainer>(rig.dspParameter(kTranspose), "Greyed"));
    controls.push_back(std::make_unique<SliderContainer>(rig.dspParameter(kLevel), "Reversed", true));
    const juce::Colour colours[] = {Zelora::blue, Zelora::orange, Zelora::yellow, Zelora::green, Zelora::mauve,
                                    Zelora::red,  Zelora::blue,   Zelora::orange, Zelora::green, Zelora::yellow};
    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& c = *controls[i];
        c.setMainColor(colours[i]);
        c.attach(rig.tree());
    }
    // The cells and flags are written after the pump and attach, and each control is ticked just
    // before it is painted, so the tick is what reads them.
    Rig::pump(20);
    // The flags turn on the modulation display for level and transpose, with cell values of 0.35
    // and 0.9.
    rig.writeFlag(kLevel, true);
    rig.writeCell(kLevel, 0.35f);
    rig.writeFlag(kTranspose, true);
    rig.writeCell(kTranspose, 0.9f);
    rig.writeCell(kActivity, 1.0f);
    // Index 2 is the "Transpose" knob and index 8 the "Greyed" slider.
    controls[2]->setIsGrey(true);
    controls[8]->setIsGrey(true);
    // Five knobs on the first row, sliders narrower on the second.
    std::vector<juce::Point<int>> origins;
    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& c = *controls[i];
        // Indices 0 to 5 go on the first row at full width. The rest go on the second at half
        // width, spaced 0.75 w apart: for w = 80, they sit at x = 0, 60, 120 and 180 with 20-pixel
        // gaps.
        const bool knob = i < 6;
        const int column = knob ? (int)i : (int)i - 6;
        c.setBounds(0, 0, knob ? w : w / 2, h);
        Rig::tick(c);
        c.checkState();
        // The saved state restores the origin when the iteration ends, so each setOrigin starts
        // from the sheet's own corner.
        juce::Graphics::ScopedSaveState save(g);
        origins.emplace_back(knob ? column * w : column * (w / 2 + w / 4), knob ? 0 : h);
        g.setOrigin(origins.back());
        c.paintEntireComponent(g, true);
    }

    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    // "Volume" at 0.7: filled in blue from 0.3 of its height down, left of
    // the modulation bar and below its value text.
    const auto volume = controls[6]->slider->getBounds() + origins[6];
    // The bounds are shifted by the control's origin, since the sheet holds every control at its
    // own offset.
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(volume, 0.25f, 0.45f), Zelora::blue));
    // "Steps" has just had an event: its activity dot, 0.24 r wide, lit in
    // full at the top right of the square round its ring.
    const auto steps = controls[3]->slider->getBounds() + origins[3];
    const float r = (float)std::min(steps.getHeight() / 2, steps.getWidth() / 2)
                    - CommonLookAndFeel::getVerticalMargin();
    // 0.12 r is half of the 0.24 r dot, the same geometry as the fixture's dot.
    const auto dot = juce::Point<float>((float)(steps.getWidth() / 2 + steps.getX()) + r - 0.12f * r,
                                        (float)(steps.getHeight() / 2 + steps.getY()) - r + 0.12f * r)
                         .roundToInt();
    // A 3 x 3 window around the rounded centre absorbs rounding at each size; green is the colour
    // given to index 3.
    EXPECT_TRUE(TestSupport::somePixelNear(sheet, {dot.x - 1, dot.y - 1, 3, 3}, Zelora::green));
    return sheet;
}

TEST(KnobPictures, AtTheSmallestDefaultAndLargestSizes)
{
    // atThreeSizes calls controlSheet once per window size, so its pixel checks run at each size
    // before the picture is saved.
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(controlSheet), "knobs-and-sliders"));
}
} // namespace
