// Knob, linear-slider and wheel drawing, probed in software images. Drawn at
// a window of 1440 pixels (four times the initial 360): vertical margin
// 12.22, line width 4.17, value font 55.6.

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/SliderLookAndFeel.h"
#include "LookAndFeel/WheelLookAndFeel.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using TestSupport::Probe;
using TestSupport::ProbeCase;

// Canvases made without a background colour start fully transparent, so a probe expecting this
// colour checks that nothing was painted at that point.
const juce::Colour clear = juce::Colours::transparentBlack;
const float kPi = juce::MathConstants<float>::pi;
// JUCE's default knob angles.
const float kStart = 1.2f * kPi;
// The sweep kEnd - kStart is 1.6 pi, so a value of 0.5 lands at 1.2 pi + 0.8 pi = 2 pi, straight
// up at twelve o'clock; the tests below rely on this for their `up` angle.
const float kEnd = 2.8f * kPi;

// A slider and its look-and-feel, drawn into fresh images.
struct Knob
{
    // The 0 to 1 range makes each slider value equal to its proportion, so drawRotary can pass the
    // value as the proportional position. A single space as value text takes precedence over
    // strings and parameter text (see ValueTexts) yet paints no pixels.
    Knob()
    {
        slider.setRange(0.0, 1.0);
        lookAndFeel.mainColor = Zelora::green;
        lookAndFeel.valueText = " "; // no text in the probes' way
    }

    // The slider is given the value and size before drawing, so the look-and-feel can read them
    // from the slider as well as from the arguments; the image is returned with whatever the call
    // drew.
    juce::Image drawRotary(int size, float value)
    {
        slider.setValue(value, juce::dontSendNotification);
        slider.setSize(size, size);
        auto image = TestSupport::makeCanvas(size, size);
        juce::Graphics g(image);
        lookAndFeel.drawRotarySlider(g, 0, 0, size, size, value, kStart, kEnd, slider);
        return image;
    }

    // Both minimum and maximum slider positions are passed as 0; only the computed pos carries the
    // value. For example, 0.5 on a 300-pixel track gives pos 150 in either orientation, measured
    // from the top when vertical.
    juce::Image drawLinear(int w, int h, float value, juce::Slider::SliderStyle style)
    {
        slider.setSliderStyle(style);
        slider.setValue(value, juce::dontSendNotification);
        slider.setSize(w, h);
        // The framework's slider position: pixels along the track.
        const float pos = style == juce::Slider::LinearHorizontal ? value * (float)w : (1.0f - value) * (float)h;
        auto image = TestSupport::makeCanvas(w, h);
        juce::Graphics g(image);
        lookAndFeel.drawLinearSlider(g, 0, 0, w, h, pos, 0, 0, style, slider);
        return image;
    }

    // The look-and-feel is never installed on the slider; each draw hands it the slider directly,
    // so tests can read its cached paths and flags after the call.
    juce::Slider slider;
    SliderLookAndFeel lookAndFeel;
};

// The point at `radius` from the centre of a size x size knob, at a JUCE
// angle (clockwise from twelve o'clock).
Probe atAngle(int size, float radius, float angle, juce::Colour colour, int tolerance = 8)
{
    // Worked values for size 200: angle 0 gives (100, 100 - radius), and angle pi/2 gives (100 +
    // radius, 100), because sine moves right and cosine moves up in image coordinates.
    const float c = (float)size / 2.0f;
    return {c + radius * std::sin(angle), c - radius * std::cos(angle), colour, tolerance};
}

class SliderLook : public ::testing::Test
{
protected:
    // 1440 is four times 360, so every metric is four times its value at the initial size: a
    // vertical margin of 3.0556 becomes 12.222, and the value font of 13.889 becomes 55.56.
    TestSupport::ScopedWindowHeight window{1440.0f};
};

TEST_F(SliderLook, KnobProbeTable)
{
    const float vm = CommonLookAndFeel::getVerticalMargin();
    ASSERT_NEAR(vm, 12.222f, 1e-3f);
    // With the margin of 12.222 this radius is 87.78.
    const float r = 100.0f - vm;                             // ring radius in a 200 knob
    // This reduces to 0.82 r, about 71.98. The probe sits one pixel inside that edge, and its
    // tolerance of 40 absorbs anti-aliasing.
    const float dotOuter = r - 2.0f * 0.18f * r + 0.18f * r; // outer edge of the dot
    // 100 - 0.4 x 12.222, about 95.11, puts the arc outside the ring.
    const float arc = 100.0f - 0.4f * vm;                    // modulation arc radius
    const auto green = Zelora::green;
    const auto dark = green.darker(1.0f);
    const float range = kEnd - kStart;
    const float up = 2.0f * kPi; // the value angle at 0.5

    // Each drawing function builds a fresh Knob when it runs, so no cached path, grey flag or
    // modulation leaks from one case into the next. An empty setup is skipped.
    auto rotary = [](float value, std::function<void(Knob&)> setup) {
        return [value, setup] {
            Knob knob;
            if (setup)
                setup(knob);
            return knob.drawRotary(200, value);
        };
    };
    auto modulated = [](float to) { return [to](Knob& k) { k.lookAndFeel.setModulatedValue(to, true); }; };

    // For the modulation cases, 0.5 to 0.75 spans 0.25 of the sweep. The probes at 0.125 and 0.23
    // of the range lie on the arc; the probe at 0.3 lies past its end, and the probe at -0.125
    // lies on the wrong side. That way both the length and the direction are pinned.
    const std::vector<ProbeCase> cases = {
        {"ring at R - vm, open at the value, dot in the opening",
         rotary(0.5f, {}),
         {atAngle(200, r, up + kPi / 2, green),
          atAngle(200, r, up - kPi / 2, green),
          atAngle(200, r, up + kPi, green),
          atAngle(200, r, up, clear),
          atAngle(200, dotOuter - 1.0f, up, green, 40),
          {100, 100, clear}}},
        {"at 0 the opening and dot point at the start angle",
         rotary(0.0f, {}),
         {atAngle(200, r, kStart, clear), atAngle(200, dotOuter - 1.0f, kStart, green, 40),
          atAngle(200, r, kStart + kPi, green)}},
        {"at 1 at the end angle",
         rotary(1.0f, {}),
         {atAngle(200, r, kEnd, clear), atAngle(200, dotOuter - 1.0f, kEnd, green, 40)}},
        {"modulation arc from the value clockwise to the modulated value",
         rotary(0.5f, modulated(0.75f)),
         {atAngle(200, arc, up + 0.125f * range, dark), atAngle(200, arc, up + 0.23f * range, dark),
          atAngle(200, arc, up - 0.125f * range, clear), atAngle(200, arc, up + 0.3f * range, clear)}},
        {"a lower modulated value runs counter-clockwise",
         rotary(0.5f, modulated(0.25f)),
         {atAngle(200, arc, up - 0.125f * range, dark), atAngle(200, arc, up + 0.125f * range, clear)}},
        {"modulation at the value draws no arc",
         rotary(0.5f, modulated(0.5f)),
         {atAngle(200, arc, up + 0.05f * range, clear)}},
        {"greyed: ring at alpha 0.4 and no modulation",
         rotary(0.5f,
                [](Knob& k) {
                    // The modulation is set before the grey flag, so this case shows that greying
                    // suppresses an arc that would otherwise be drawn.
                    k.lookAndFeel.setModulatedValue(0.75f, true);
                    k.lookAndFeel.isGrey = true;
                }),
         {atAngle(200, r, up + kPi / 2, green.withAlpha(0.4f)), atAngle(200, arc, up + 0.125f * range, clear)}},
    };
    // Each case is drawn and probed independently; a failing case does not stop the rest.
    for (const auto& c : cases)
        TestSupport::checkProbes(c);
}

// Greyed and ungreyed again with value and modulation unchanged (no new
// setModulatedValue): the arc comes back.
TEST_F(SliderLook, ModulationReturnsAfterGrey)
{
    const float range = kEnd - kStart;
    const float arc = 100.0f - 0.4f * CommonLookAndFeel::getVerticalMargin();
    // The probe sits halfway along the arc from 0.5 to 0.75, in the darkened main colour.
    const auto arcProbe = atAngle(200, arc, 2.0f * kPi + 0.125f * range, Zelora::green.darker(1.0f));
    Knob knob;
    knob.lookAndFeel.setModulatedValue(0.75f, true);
    EXPECT_TRUE(TestSupport::pixelNear(knob.drawRotary(200, 0.5f), arcProbe.x, arcProbe.y, arcProbe.colour));
    // Only the flag changes between these three draws. The arc reappearing afterwards shows that
    // the look-and-feel keeps the modulated value while greyed instead of discarding it.
    knob.lookAndFeel.isGrey = true;
    EXPECT_TRUE(TestSupport::pixelNear(knob.drawRotary(200, 0.5f), arcProbe.x, arcProbe.y, clear));
    knob.lookAndFeel.isGrey = false;
    EXPECT_TRUE(TestSupport::pixelNear(knob.drawRotary(200, 0.5f), arcProbe.x, arcProbe.y, arcProbe.colour));

    // The same for a linear slider's bar.
    Knob linear;
    linear.lookAndFeel.setModulatedValue(0.9f, true);
    const auto barProbe = juce::Point<float>(260, 30); // between 0.5 and 0.9 of 300, mid-height
    auto draw = [&] { return linear.drawLinear(300, 60, 0.5f, juce::Slider::LinearHorizontal); };
    EXPECT_TRUE(TestSupport::pixelNear(draw(), barProbe, Zelora::green.darker(1.0f)));
    linear.lookAndFeel.isGrey = true;
    EXPECT_TRUE(TestSupport::pixelNear(draw(), barProbe, clear));
    linear.lookAndFeel.isGrey = false;
    EXPECT_TRUE(TestSupport::pixelNear(draw(), barProbe, Zelora::green.darker(1.0f)));
}

TEST_F(SliderLook, CachedPathsFollowValueBoundsAndModulation)
{
    Knob knob;
    knob.drawRotary(200, 0.5f);
    // Copy the path so that Path equality can later tell a rebuilt path from a reused one.
    const auto ring = knob.lookAndFeel.mainPath;
    knob.drawRotary(200, 0.5f);
    EXPECT_EQ(knob.lookAndFeel.mainPath, ring); // reused
    knob.drawRotary(200, 0.6f);
    EXPECT_NE(knob.lookAndFeel.mainPath, ring); // new value
    const auto moved = knob.lookAndFeel.mainPath;
    // Same value, but 160 instead of 200 pixels: the bounds alone force a rebuild.
    knob.drawRotary(160, 0.6f);
    EXPECT_NE(knob.lookAndFeel.mainPath, moved); // new bounds
    // Setting a modulated value with false empties both cached paths, so the next draw must
    // rebuild them.
    knob.lookAndFeel.setModulatedValue(0.6f, false);
    EXPECT_TRUE(knob.lookAndFeel.mainPath.isEmpty());
    EXPECT_TRUE(knob.lookAndFeel.modulationPath.isEmpty());
}

TEST_F(SliderLook, LinearProbeTable)
{
    const auto green = Zelora::green;
    const auto white = juce::Colours::white;
    // Like the rotary helper, this builds a fresh Knob on each call so the cases stay independent.
    auto linear = [](int w, int h, float value, juce::Slider::SliderStyle style, std::function<void(Knob&)> setup) {
        return [=] {
            Knob knob;
            if (setup)
                setup(knob);
            return knob.drawLinear(w, h, value, style);
        };
    };
    const auto vertical = juce::Slider::LinearVertical;
    const auto horizontal = juce::Slider::LinearHorizontal;
    // Worked positions for the first cases: vertical 0.5 on 300 gives pos 150, so fill starts
    // below it (y 152 filled, y 140 clear). With fromCentre at 1/3 the thumb is at x 100, and the
    // fill runs from it to the centre at 150. For vertical modulation to 0.8, pos 60 means y 100
    // is on the bar and y 50 is above it, while x 10 shows the bar is narrower than the track.
    const std::vector<ProbeCase> cases = {
        {"vertical: filled from the value down, white frame",
         linear(60, 300, 0.5f, vertical, {}),
         {{30, 152, green}, {30, 140, clear}, {0, 100, white, 30}, {30, 290, green.withAlpha(0.6f), 20}}},
        {"horizontal: filled from the left to the value",
         linear(300, 60, 0.5f, horizontal, {}),
         {{140, 20, green}, {160, 20, clear}}},
        {"fromCentre left of the centre: fill from the thumb to the centre, thumb line",
         linear(300, 60, 1.0f / 3.0f, horizontal, [](Knob& k) { k.lookAndFeel.fromCentre = true; }),
         {{125, 20, green}, {140, 20, green}, {170, 20, clear}, {80, 20, clear}, {100, 30, white}}},
        {"greyed fill at alpha 0.4, frame at alpha 0.4",
         linear(300, 60, 0.5f, horizontal, [](Knob& k) { k.lookAndFeel.isGrey = true; }),
         {{140, 20, green.withAlpha(0.4f)}, {299, 50, white.withAlpha(0.4f), 30}}},
        {"vertical modulation bar from the value up to the modulated value",
         linear(60, 300, 0.5f, vertical, [](Knob& k) { k.lookAndFeel.setModulatedValue(0.8f, true); }),
         {{30, 100, green.darker(1.0f)}, {30, 50, clear}, {10, 100, clear}}},
    };
    for (const auto& c : cases)
        TestSupport::checkProbes(c);
}

// Where the value text goes: above the fill's edge or left of the thumb, and
// on the other side where there is no room. None with fromCentre.
TEST_F(SliderLook, LinearTextSide)
{
    // 13.889 x 4 at the fixture's 1440-pixel window.
    const float F = CommonLookAndFeel::getValueFont().getHeight();
    ASSERT_NEAR(F, 55.56f, 0.01f);
    auto textPixels = [](const juce::Image& image, juce::Rectangle<int> area) {
        return TestSupport::countPixels(image, area, juce::Colours::white, 60);
    };
    // Each case names one rectangle that must hold text pixels and one that must hold none, so
    // both the chosen side and the rejected side are checked.
    struct Case
    {
        const char* name;
        int w, h;
        float value;
        juce::Slider::SliderStyle style;
        juce::Rectangle<int> withText, without;
    };
    // Vertical 60 x 300: text height 27 (0.45 x 60). Horizontal 300 x 60:
    // text height 55.6, box 111 wide.
    const Case cases[] = {
        {"vertical, room above", 60, 300, 0.5f, juce::Slider::LinearVertical, {4, 124, 52, 25}, {4, 152, 52, 25}},
        {"vertical near the top", 60, 300, 0.9f, juce::Slider::LinearVertical, {4, 31, 52, 25}, {4, 4, 52, 25}},
        {"horizontal, room on the left",
         300,
         60,
         0.7f,
         juce::Slider::LinearHorizontal,
         {100, 4, 108, 52},
         {212, 4, 80, 52}},
        {"horizontal near the left edge",
         300,
         60,
         0.25f,
         juce::Slider::LinearHorizontal,
         {78, 4, 108, 52},
         {4, 4, 70, 52}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Knob knob;
        // Text is drawn in white, and countPixels counts pixels within 60 of white in the given
        // area.
        knob.lookAndFeel.valueText = "88";
        const auto image = knob.drawLinear(c.w, c.h, c.value, c.style);
        EXPECT_GT(textPixels(image, c.withText), 10);
        EXPECT_EQ(textPixels(image, c.without), 0);
    }
    Knob centred;
    centred.lookAndFeel.valueText = "88";
    centred.lookAndFeel.fromCentre = true;
    // 0.8 puts the thumb at 240, so the checked area covers everything left of it.
    const auto image = centred.drawLinear(300, 60, 0.8f, juce::Slider::LinearHorizontal);
    EXPECT_EQ(textPixels(image, {4, 4, 220, 52}), 0);
}

TEST_F(SliderLook, ValueTexts)
{
    // Range 0 to 10, so values such as 1.9 and 4.0 are valid slider values below.
    ZeloraDSP::Parameter gain{3, "Gain", 0.0f, 10.0f, 0.0f, ZeloraDSP::kUnitNumber, {}, 1.0f};
    Knob knob;
    // Widening the range lets the slider hold values past 1, which index into the string list.
    knob.slider.setRange(0.0, 10.0);
    knob.lookAndFeel.valueText = "";
    struct Case
    {
        const char* name;
        juce::String valueText;
        std::vector<std::string> strings;
        ZeloraDSP::Parameter* parameter;
        double value;
        std::string expected;
    };
    // Strings are indexed by the truncated value: 1.9 gives index 1, "B". Index 2 is past a
    // two-entry list and falls back to the parameter's own text. With no parameter and no strings
    // the result is empty.
    const Case cases[] = {
        {"value text wins", "FREE", {"A", "B"}, &gain, 1.0, "FREE"},
        {"second of two strings at 1", "", {"A", "B"}, &gain, 1.0, "B"},
        {"strings truncate the value", "", {"A", "B"}, &gain, 1.9, "B"},
        {"past the list: the value's own text", "", {"A", "B"}, &gain, 2.0, gain.stringFromValue(2.0f)},
        {"no strings: the parameter's text", "", {}, &gain, 4.0, gain.stringFromValue(4.0f)},
        {"nothing to show", "", {}, nullptr, 4.0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same knob is reused, so every case overwrites all three sources of text; otherwise
        // an earlier case's strings or parameter would leak in.
        knob.lookAndFeel.valueText = c.valueText;
        knob.lookAndFeel.valueStrings = c.strings;
        knob.lookAndFeel.parameter = c.parameter;
        knob.slider.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(knob.lookAndFeel.textValue(knob.slider), c.expected);
    }
}

// Points of the waveform pictogram in a 100 x 100 box: point i lies at
// t = i / 40 of the period; A = -32, m = 50.
TEST_F(SliderLook, WaveformMorph)
{
    struct Case
    {
        const char* name;
        std::string imageName;
        double value;
        int point;
        float expectedY;
    };
    // The amplitude A = -32 halves to -16; negative amplitude puts peaks above the middle line. At
    // point 5 (t = 0.125) the sine gives 50 - 16 sin(pi/4), about 38.69. The triangle gives 42,
    // the saw 46, and the square 34.
    const float m = 50.0f, halfA = -16.0f;
    const float sine = m + halfA * std::sin(2.0f * kPi * 0.125f);
    const float triangle = m + halfA * 0.5f; // t = 0.125
    const float saw = m + halfA * 0.25f;
    // The cases fix the morph at 0 (sine), 1/3 (triangle), 0.5 (half triangle, half saw) and 1
    // (square). With a duty of 0.15, point 4 (t = 0.1) is high at 34 and point 8 (t = 0.2) is low
    // at 66.
    const Case cases[] = {
        {"at 0 a pure sine", "waveform", 0.0, 5, sine},
        {"at 1/3 a pure triangle", "waveform", 1.0 / 3.0, 5, triangle},
        {"at 0.5 an even mix of triangle and saw", "waveform", 0.5, 5, (triangle + saw) / 2.0f},
        {"at 1 a pure square", "waveform", 1.0, 5, m + halfA},
        {"square with duty 0.15 at 1: high before 0.15", "waveform|saw|sqr|duty", 1.0, 4, m + halfA},
        {"square with duty 0.15 at 1: low after 0.15", "waveform|saw|sqr|duty", 1.0, 8, m - halfA},
        {"square ends at the middle", "waveform|sqr", 0.3, 40, m},
        {"one oscillator is drawn alone", "waveform|saw", 0.7, 5, saw},
        {"cos listed", "waveform|cos|sin", 0.0, 0, m + halfA},
        // A quoted part is one token, not an oscillator: only tri remains.
        {"quotes keep a token whole", "waveform|\"saw|sqr\"|tri", 0.6, 5, triangle},
        {"unknown tokens are ignored", "waveform|foo|tri", 0.2, 5, triangle},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Knob knob;
        knob.lookAndFeel.useImage = true;
        knob.lookAndFeel.imageName = c.imageName;
        knob.drawRotary(100, (float)c.value);
        std::vector<juce::Point<float>> points;
        // Each element's first point is collected. 41 points means one start point plus 40
        // segments across the period.
        juce::Path::Iterator it(knob.lookAndFeel.imagePath);
        while (it.next())
            points.push_back({it.x1, it.y1});
        ASSERT_EQ(points.size(), 41u);
        // The x coordinates step by 0.8, so the 40 steps span 32 pixels from 34 to 66; point 5
        // sits at x 38.
        EXPECT_NEAR(points[(size_t)c.point].x, 34.0f + (float)c.point * 0.8f, 1e-3f);
        EXPECT_NEAR(points[(size_t)c.point].y, c.expectedY, 1e-3f);
    }
    // Without a known oscillator nothing is drawn.
    Knob none;
    none.lookAndFeel.useImage = true;
    none.lookAndFeel.imageName = "waveform|duty";
    none.drawRotary(100, 0.5f);
    EXPECT_TRUE(none.lookAndFeel.imagePath.isEmpty());
}

TEST_F(SliderLook, NamedPictograms)
{
    struct Case
    {
        std::string name;
        double min, max, value;
        juce::Rectangle<float> within; // the pictogram's bounds lie inside
    };
    const Case cases[] = {
        {"doublefilter", 0, 1, 0.5, {30, 30, 40, 40}},
        {"shape", 0, 100, 0.0, {30, 30, 40, 40}},
        {"shape", 0, 100, 100.0, {5, 30, 90, 40}},
        {"warmth", 0, 100, 50.0, {30, 30, 40, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.value));
        Knob knob;
        knob.slider.setRange(c.min, c.max);
        knob.lookAndFeel.useImage = true;
        knob.lookAndFeel.imageName = c.name;
        knob.slider.setValue(c.value, juce::dontSendNotification);
        auto image = TestSupport::makeCanvas(100, 100);
        {
            juce::Graphics g(image);
            // The proportion is fixed at 0.5 while the slider's own value varies. Since shape at 0
            // and at 100 must give different bounds, the pictogram follows the slider's value and
            // range, not this argument.
            knob.lookAndFeel.drawRotarySlider(g, 0, 0, 100, 100, 0.5f, kStart, kEnd, knob.slider);
        }
        const auto bounds = knob.lookAndFeel.imagePath.getBounds();
        EXPECT_FALSE(bounds.isEmpty());
        EXPECT_TRUE(c.within.contains(bounds)) << bounds.toString();
        // Stroked in the text colour, pure white.
        EXPECT_GT(TestSupport::countPixels(image, bounds.toNearestInt(), juce::Colours::white, 40), 5);
    }
    // The double filter's flanks: above 0.5 the left one moves right.
    Knob filter;
    filter.lookAndFeel.useImage = true;
    filter.lookAndFeel.imageName = "doublefilter";
    filter.drawRotary(100, 1.0f);
    // Worked: 36 + 0.5 x 28 x 1.3 - 4 = 50.2.
    EXPECT_NEAR(filter.lookAndFeel.imagePath.getBounds().getX(), 36.0f + 0.5f * 28.0f * 1.3f - 4.0f, 1e-3f);
    // An unknown name draws nothing.
    Knob unknown;
    unknown.lookAndFeel.useImage = true;
    unknown.lookAndFeel.imageName = "saturation";
    unknown.drawRotary(100, 0.5f);
    EXPECT_TRUE(unknown.lookAndFeel.imagePath.isEmpty());
}

TEST_F(SliderLook, WheelHandle)
{
    WheelLookAndFeel wheel;
    juce::Slider slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange(0.0, 1.0);
    slider.setSize(40, 200);
    // The slider bounds fill the whole component, leaving no space for a text box.
    EXPECT_EQ(wheel.getSliderLayout(slider).sliderBounds, slider.getLocalBounds());
    const auto track = Zelora::blue.withAlpha(0.2f);
    const auto handle = Zelora::blue.darker(0.1f);
    struct Case
    {
        double value;
        std::vector<Probe> probes;
    };
    // The slider's maximum is at the top: at 1.0 the handle spans y 2 to 38; at 0.0 it spans 162
    // to 198; at 0.5 it spans 82 to 118, around the middle. The track colour just beyond each end
    // shows the handle's extent.
    const Case cases[] = {
        {0.5, {{20, 82, handle}, {20, 118, handle}, {20, 77, track}, {20, 123, track}}},
        {0.0, {{20, 162, handle}, {20, 198, handle}, {20, 150, track}}},
        {1.0, {{20, 2, handle}, {20, 38, handle}, {20, 50, track}}},
    };
    for (const auto& c : cases)
    {
        slider.setValue(c.value, juce::dontSendNotification);
        auto image = TestSupport::makeCanvas(40, 200);
        {
            juce::Graphics g(image);
            // All position arguments are 0, so the handle's place can only come from the slider's
            // own value.
            wheel.drawLinearSlider(g, 0, 0, 40, 200, 0, 0, 0, juce::Slider::LinearVertical, slider);
        }
        // The image is captured by copy, so the lambda stays valid after this iteration's locals
        // end.
        TestSupport::checkProbes({"wheel at " + std::to_string(c.value), [image] { return image; }, c.probes});
    }
}

// ---- Pictures ----

juce::Image sliderSheet(float windowHeight)
{
    TestSupport::ScopedWindowHeight window(windowHeight);
    // u scales the 360-pixel design. At a 590-pixel window u is about 1.639, so k = 79 and gap =
    // 7, and the sheet is 695 by 351 pixels.
    const float u = windowHeight / 360.0f;
    const int k = juce::roundToInt(48 * u), gap = juce::roundToInt(4 * u);
    auto sheet = TestSupport::makeCanvas(8 * (k + gap) + gap, 4 * (k + gap) + gap, Zelora::background);
    juce::Graphics g(sheet);
    // This gives the top-left corner of grid cell (column, row); each cell is k plus one gap.
    auto at = [&](int column, int row) { return juce::Point<int>(gap + column * (k + gap), gap + row * (k + gap)); };

    ZeloraDSP::Parameter rate{1, "Rate", 0.0f, 100.0f, 0.0f, ZeloraDSP::kUnitPercent, {}, 1.0f};
    const juce::Colour colours[] = {Zelora::blue, Zelora::orange, Zelora::yellow, Zelora::green,
                                    Zelora::red,  Zelora::mauve,  Zelora::blue,   Zelora::orange};
    // Row 0 has eight knobs at values 0, 1/7 up to 1. Knob 6 is greyed, knob 2 is modulated up to
    // 0.9 and knob 5 down to 0.1.
    for (int i = 0; i < 8; ++i)
    {
        juce::Slider slider;
        slider.setRange(0.0, 100.0);
        slider.setSize(k, k);
        const float pos = (float)i / 7.0f;
        slider.setValue(pos * 100.0, juce::dontSendNotification);
        SliderLookAndFeel look;
        look.mainColor = colours[i];
        look.parameter = &rate;
        look.isGrey = i == 6;
        if (i == 2 || i == 5)
            look.setModulatedValue(i == 2 ? 0.9f : 0.1f, true);
        // setOrigin is relative to the current origin, so without restoring the state after each
        // cell the offsets would add up across the loop.
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(at(i, 0));
        look.drawRotarySlider(g, 0, 0, k, k, pos, kStart, kEnd, slider);
    }
    const std::pair<const char*, double> images[] = {
        {"doublefilter", 0.2}, {"doublefilter", 0.8}, {"shape", 10.0},   {"shape", 90.0},
        {"warmth", 80.0},      {"waveform", 0.0},     {"waveform", 0.5}, {"waveform|saw|sqr|duty", 1.0}};
    // Row 1 holds the pictograms. Shape and warmth use a 0 to 100 range, as in NamedPictograms;
    // the others use 0 to 1.
    for (int i = 0; i < 8; ++i)
    {
        juce::Slider slider;
        const bool percent = juce::String(images[i].first) == "shape" || juce::String(images[i].first) == "warmth";
        slider.setRange(0.0, percent ? 100.0 : 1.0);
        slider.setSize(k, k);
        slider.setValue(images[i].second, juce::dontSendNotification);
        SliderLookAndFeel look;
        look.useImage = true;
        look.imageName = images[i].first;
        look.mainColor = colours[i];
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(at(i, 1));
        look.drawRotarySlider(g, 0, 0, k, k, (float)slider.valueToProportionOfLength(slider.getValue()), kStart, kEnd,
                              slider);
    }
    // Four vertical sliders, k/2 wide and 2k + gap tall, span rows 2 and 3 at values 0.3, 0.5, 0.7
    // and 0.92. The third is greyed and the second is modulated; the last takes colours[4], red.
    for (int i = 0; i < 4; ++i)
    {
        juce::Slider slider;
        slider.setRange(0.0, 100.0);
        const float value = i == 3 ? 0.92f : 0.3f + 0.2f * (float)i;
        slider.setValue(value * 100.0, juce::dontSendNotification);
        SliderLookAndFeel look;
        look.parameter = &rate;
        look.mainColor = colours[i + 1];
        look.isGrey = i == 2;
        if (i == 1)
            look.setModulatedValue(0.8f, true);
        const int w = k / 2, h = 2 * k + gap;
        slider.setSize(w, h);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(at(i, 2));
        // The position is measured from the top, as in Knob::drawLinear.
        look.drawLinearSlider(g, 0, 0, w, h, (1.0f - value) * (float)h, 0, 0, juce::Slider::LinearVertical, slider);
    }
    // Three horizontal sliders, each two cells wide and k/3 tall, fill columns 4 to 7 of rows 2
    // and 3. Moving them down k/3 centres them in a cell k high. The first, at 0.7, is green; the
    // third draws from the centre.
    for (int i = 0; i < 3; ++i)
    {
        juce::Slider slider;
        slider.setRange(0.0, 100.0);
        const float value = i == 2 ? 0.3f : 0.7f;
        slider.setValue(value * 100.0, juce::dontSendNotification);
        SliderLookAndFeel look;
        look.parameter = &rate;
        look.mainColor = colours[i + 3];
        look.fromCentre = i == 2;
        if (i == 1)
            look.setModulatedValue(0.4f, true);
        const int w = 2 * k + gap, h = k / 3;
        slider.setSize(w, h);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(at(4 + (i % 2) * 2, 2 + i / 2).translated(0, k / 3));
        look.drawLinearSlider(g, 0, 0, w, h, value * (float)w, 0, 0, juce::Slider::LinearHorizontal, slider);
    }
    // Two wheels, k/3 wide, occupy columns 6 and 7 of row 3, at values 0.5 and 0.15.
    WheelLookAndFeel wheel;
    for (int i = 0; i < 2; ++i)
    {
        juce::Slider slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider.setRange(0.0, 1.0);
        slider.setValue(i == 0 ? 0.5 : 0.15, juce::dontSendNotification);
        const int w = k / 3, h = k;
        slider.setSize(w, h);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(at(6 + i, 3));
        wheel.drawLinearSlider(g, 0, 0, w, h, 0, 0, 0, juce::Slider::LinearVertical, slider);
    }

    // Filled shapes of the sheet, each clear of the texts: the red vertical
    // slider at 0.92 filled above its middle, the green horizontal one at 0.7
    // filled left of it, and the wheels' handle at 0.5 and track at 0.15.
    const int k3 = k / 3;
    // The red slider at 0.92 has its edge at 0.08 of its height, so a probe at 0.35 lies in the
    // fill. The green one at 0.7 fills left of 0.7 of its width, so 0.1 is inside. The track probe
    // is blended over the opaque sheet background because the track is drawn at alpha 0.2.
    const std::vector<Probe> probes = {
        {(float)at(3, 2).x + 0.5f * (float)(k / 2), (float)at(3, 2).y + 0.35f * (float)(2 * k + gap), Zelora::red},
        {(float)at(4, 2).x + 0.1f * (float)(2 * k + gap), (float)(at(4, 2).y + k3) + 0.3f * (float)k3, Zelora::green},
        {(float)at(6, 3).x + 0.5f * (float)k3, (float)at(6, 3).y + 0.5f * (float)k, Zelora::blue.darker(0.1f)},
        {(float)at(7, 3).x + 0.5f * (float)k3, (float)at(7, 3).y + 0.3f * (float)k,
         Zelora::background.overlaidWith(Zelora::blue.withAlpha(0.2f))},
    };
    // Probing happens before the sheet is returned, so a wrong picture fails the test at every
    // size.
    TestSupport::checkProbes({"window " + std::to_string((int)windowHeight), [&] { return sheet; }, probes});
    return sheet;
}

// The product's window at its smallest, design and largest sizes (590
// pixels high, zoom 0.5 to 1.2).
TEST_F(SliderLook, PictureAtThreeSizes)
{
    // The sheet builder is called once for each size, and the pictures are saved under one name;
    // the save's result must be true.
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(sliderSheet), "sliders"));
}
} // namespace
