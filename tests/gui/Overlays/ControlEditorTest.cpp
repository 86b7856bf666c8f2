// The control editor over the real processor's parameter tree: what a row
// shows, what typed text writes (text without a number as 0), refused NaN,
// defaults, undo, layout and pixels.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "ArpParameterIndex.h"
#include "LookAndFeel/Palette.h"
#include "Processors/PluginProcessor.h"
#include "Processors/UndoTransaction.h"
#include "UI/Overlays/ControlEditorOverlay.h"
#include "gui/Overlays/OverlayRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedTestHome.h"
#include "support/ScopedWindowHeight.h"

// The plugin's factory function, declared here so the fixture can build a real processor with its
// full parameter tree.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
using namespace ArpParameterIndex;
using OverlayTestSupport::pumpMessages;
using TestSupport::pixelNear;
using TestSupport::render;

// Relative distance to the nearest free-rate value on the host grid (the
// normalised value in steps of 0.001), near 2 and 4 Hz.
constexpr float kGridTolerance = 5e-3f;

// Each test gets a new processor under a test home directory, with a window height of 590. Members
// are built in declaration order: the overlay comes after the processor whose tree state it takes,
// and it is destroyed first.
class ControlEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { overlay.setBounds(0, 0, 1400, 451); }

    // Looks up the processor's own DSP description of a parameter, which holds its unit, flags and
    // defaultValue.
    ZeloraDSP::Parameter* dsp(int index) const { return processor->getParameters()->getDSPParameter(index); }
    // Pairs a host parameter with a row label, making one entry for setControls.
    EditableParameter entry(int index, const juce::String& name) const
    {
        return {processor->hostParameter(index), ControlParameter(name, dsp(index))};
    }
    // Converts the normalised host value into plain units (Hz, %, and so on), which is what the
    // expected values in these tests are written in.
    float plain(int index) const
    {
        auto* h = processor->hostParameter(index);
        return h->convertFrom0to1(h->getValue());
    }
    // Sets a plain value by normalising it first, and notifies the host as a real edit would.
    void setPlain(int index, float value) const
    {
        auto* h = processor->hostParameter(index);
        h->setValueNotifyingHost(h->convertTo0to1(value));
    }
    // Opens the overlay on one control, as a right click does.
    ControlEditorParameter& open(int index, const juce::String& name = "NAME")
    {
        overlay.setControls({entry(index, name)});
        overlay.setVisible(true);
        return *overlay.rows[0];
    }
    static void typeAndConfirm(ControlEditorParameter& row, const juce::String& text, bool withReturn)
    {
        // Passing false means setText sends no change message, so only the Return key or the OK
        // button confirms.
        row.valueEditor->setText(text, false);
        if (withReturn)
            row.valueEditor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        else
            row.okButton->triggerClick();
        pumpMessages();
    }

    TestSupport::ScopedWindowHeight size{590.0f};
    TestSupport::ScopedTestHome home;
    std::unique_ptr<PluginProcessor> processor{static_cast<PluginProcessor*>(createPluginFilter())};
    ControlEditorOverlay overlay{&processor->getTreeState()};
};

TEST_F(ControlEditorTest, ARowShowsValueNameAndUnit)
{
    // The free rate's host values lie on a grid: 4 Hz is about 4.01 Hz.
    setPlain(kLfo1FreeRate, 4.0f);
    auto& rate = open(kLfo1FreeRate, "FREE RATE");
    // The free rate is shown as a period in milliseconds, 1000 / Hz. A 4 Hz setting lands near
    // 4.01 Hz on the grid, so the text is near 249.4 rather than exactly 250.
    EXPECT_EQ(rate.valueEditor->getText(), juce::String(1000.0f / plain(kLfo1FreeRate)));
    EXPECT_NEAR(rate.valueEditor->getText().getFloatValue(), 250.0f, 250.0f * kGridTolerance);
    EXPECT_EQ(rate.unitLabel->getText(), "ms");
    EXPECT_EQ(rate.nameLabel->getText(), "FREE RATE");

    setPlain(kGate, 50.0f);
    auto& gate = open(kGate, "GATE");
    // A whole-number gate shows no decimal places.
    EXPECT_EQ(gate.valueEditor->getText(), "50");
    EXPECT_EQ(gate.unitLabel->getText(), "%");
    EXPECT_TRUE(overlay.rows[0]->isVisible());
    // A single control shows only the first row and hides the second.
    EXPECT_FALSE(overlay.rows[1]->isVisible());

    EXPECT_EQ(gate.okButton->getButtonText(), "OK");
    EXPECT_EQ(gate.defaultButton->getButtonText(), "Set to default value");
    EXPECT_EQ(gate.okButton->findColour(juce::TextButton::textColourOnId), Zelora::blue);
    EXPECT_EQ(gate.defaultButton->findColour(juce::TextButton::textColourOnId), juce::Colours::grey);
    EXPECT_EQ(gate.valueEditor->findColour(juce::TextEditor::focusedOutlineColourId), Zelora::blue);
}

// A rate shows ms unless kFlagRateInHz is set, in which case it shows Hz. An unknown unit (12) and
// a null parameter both give empty text.
TEST(ControlEditorUnitTest, UnitTexts)
{
    using namespace ZeloraDSP;
    struct Case
    {
        int unit;
        std::vector<ParameterFlags> flags;
        const char* text;
    };
    for (const auto& c :
         {Case{kUnitNumber, {}, ""}, Case{kUnitInteger, {}, ""}, Case{kUnitOnOff, {}, ""}, Case{kUnitPercent, {}, "%"},
          Case{kUnitSeconds, {}, "s"}, Case{kUnitMilliseconds, {}, "ms"}, Case{kUnitDegrees, {}, "\xc2\xb0"},
          Case{kUnitRate, {}, "ms"}, Case{kUnitRate, {kFlagRateInHz}, "Hz"}, Case{kUnitHz, {}, "Hz"},
          Case{kUnitSemitones, {}, "st"}, Case{kUnitDecibels, {}, "dB"}, Case{kUnitDegreesPlain, {}, "\xc2\xb0"},
          Case{12, {}, ""}})
    {
        SCOPED_TRACE(c.unit);
        Parameter p(0, "P", 0.0f, 1.0f, 0.0f, static_cast<ParameterUnit>(c.unit), c.flags, 1.0f);
        EXPECT_EQ(ControlEditorParameter::getUnitString(&p), juce::String::fromUTF8(c.text));
    }
    EXPECT_EQ(ControlEditorParameter::getUnitString(nullptr), "");
}

// One typed-entry case: the parameter, the raw text, the plain value expected afterwards, and
// whether the overlay must stay open because the entry was refused.
struct TypedCase
{
    const char* name;
    int index;
    const char* text;
    float expected;
    bool stillOpen;
};

// Used by googletest to print a case by name and text in failure messages.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name << " \"" << c.text << "\"";
}

class ControlEditorTypingTest : public ControlEditorTest, public ::testing::WithParamInterface<TypedCase>
{
};

// Every case is entered twice, once with OK and once with Return, and the starting value is
// restored before each. No entry may leave NaN in the host value. A refused entry keeps the
// overlay open with all of its text selected.
TEST_P(ControlEditorTypingTest, TypedTextWritesOrIsRefused)
{
    const auto& c = GetParam();
    // Known starting values, so the refused NaN cases can expect the value to be unchanged: gate
    // 100 and rate 1 Hz.
    setPlain(kGate, 100.0f);
    setPlain(kLfo1FreeRate, 1.0f);
    const float before = plain(c.index);
    for (bool withReturn : {false, true})
    {
        SCOPED_TRACE(withReturn ? "Return" : "OK");
        setPlain(c.index, before);
        auto& row = open(c.index);
        typeAndConfirm(row, juce::String::fromUTF8(c.text), withReturn);
        EXPECT_NEAR(plain(c.index), c.expected, kGridTolerance * std::abs(c.expected) + 1e-4f);
        EXPECT_FALSE(std::isnan(processor->hostParameter(c.index)->getValue()));
        EXPECT_EQ(overlay.isVisible(), c.stillOpen);
        if (c.stillOpen)
        {
            EXPECT_EQ(row.valueEditor->getHighlightedRegion(),
                      juce::Range<int>(0, row.valueEditor->getTotalNumChars()));
        }
    }
}

// These cases show the gate's limits are 5 and 400. The free rate runs from 0.015625 Hz (an
// infinite period) to 40 Hz (a zero period). A period of 500 ms writes 2 Hz and 250 ms writes 4
// Hz. Reading stops at the first character that cannot belong to a number, so "12abc" gives 12 and
// "50,5" gives 50.
INSTANTIATE_TEST_SUITE_P(
    Entries, ControlEditorTypingTest,
    ::testing::Values(
        TypedCase{"in range", kGate, "50", 50.0f, false}, TypedCase{"blanks first", kGate, " 75", 75.0f, false},
        TypedCase{"trailing letters", kGate, "12abc", 12.0f, false},
        TypedCase{"above the range", kGate, "500", 400.0f, false},
        TypedCase{"far above the range", kGate, "1e40", 400.0f, false},
        TypedCase{"below the range", kGate, "-3", 5.0f, false}, TypedCase{"period", kLfo1FreeRate, "500", 2.0f, false},
        TypedCase{"period with unit", kLfo1FreeRate, "250ms", 4.0f, false},
        TypedCase{"period with spaced unit", kLfo1FreeRate, "250 ms", 4.0f, false},
        TypedCase{"zero period", kLfo1FreeRate, "0", 40.0f, false},
        // Text without a number is 0, limited to the range: for
        // a period, an infinite rate.
        TypedCase{"empty gate", kGate, "", 5.0f, false}, TypedCase{"letters gate", kGate, "abc", 5.0f, false},
        TypedCase{"minus gate", kGate, "-", 5.0f, false}, TypedCase{"point gate", kGate, ".", 5.0f, false},
        TypedCase{"comma decimals gate", kGate, "50,5", 50.0f, false},
        TypedCase{"inf gate", kGate, "inf", 400.0f, false}, TypedCase{"minus inf gate", kGate, "-inf", 5.0f, false},
        TypedCase{"empty rate", kLfo1FreeRate, "", 40.0f, false},
        TypedCase{"letters rate", kLfo1FreeRate, "abc", 40.0f, false},
        TypedCase{"minus rate", kLfo1FreeRate, "-", 40.0f, false},
        TypedCase{"inf rate", kLfo1FreeRate, "inf", 0.015625f, false},
        // NaN would pass the range's limits: refused.
        TypedCase{"nan gate", kGate, "nan", 100.0f, true}, TypedCase{"minus nan gate", kGate, "-nan", 100.0f, true},
        TypedCase{"nan rate", kLfo1FreeRate, "nan", 1.0f, true}),
    [](const auto& info) {
        // googletest test names allow only letters, digits and underscores, so each space becomes
        // an underscore.
        auto name = juce::String(info.param.name).replaceCharacter(' ', '_');
        return name.toStdString();
    });

TEST_F(ControlEditorTest, SetToDefaultRestoresTheDefaultAndCloses)
{
    setPlain(kGate, 300.0f);
    auto& row = open(kGate);
    row.defaultButton->triggerClick();
    pumpMessages();
    // The default comes from the DSP parameter's own defaultValue.
    EXPECT_FLOAT_EQ(plain(kGate), dsp(kGate)->defaultValue);
    EXPECT_FALSE(overlay.isVisible());
}

// Only the confirmed row writes. The "60" typed into the gate row is dropped when the overlay
// closes, and the gate stays at 100.
TEST_F(ControlEditorTest, ConfirmingOneOfTwoRowsClosesAndDropsTheOther)
{
    setPlain(kGate, 100.0f);
    setPlain(kLfo1FreeRate, 1.0f);
    overlay.setControls({entry(kLfo1FreeRate, "FREE RATE"), entry(kGate, "GATE")});
    overlay.setVisible(true);
    overlay.rows[1]->valueEditor->setText("60", false);
    typeAndConfirm(*overlay.rows[0], "500", false);
    EXPECT_NEAR(plain(kLfo1FreeRate), 2.0f, 2.0f * kGridTolerance);
    EXPECT_FLOAT_EQ(plain(kGate), 100.0f);
    EXPECT_FALSE(overlay.isVisible());
}

// A slider edit is left with its transaction still open, and a typed value follows at once. Undo
// must treat them as two steps: the first undo reverts only the rate, the second only the gate.
TEST_F(ControlEditorTest, EachWrittenValueIsOneUndoStep)
{
    const float gateBefore = plain(kGate);
    const float rateBefore = plain(kLfo1FreeRate);
    // A slider edit (a mouse edit opens its own transaction) ...
    beginUndoTransaction(processor->getTreeState());
    // The target is chosen away from the current value so that the edit is a real change: below
    // 200 it goes to 300, otherwise to 100.
    setPlain(kGate, gateBefore < 200.0f ? 300.0f : 100.0f);
    const float gateEdited = plain(kGate);
    // ... then at once, before the tree's timer, a typed value.
    typeAndConfirm(open(kLfo1FreeRate), "500", false);
    EXPECT_NEAR(plain(kLfo1FreeRate), 2.0f, 2.0f * kGridTolerance);

    processor->getTreeState().copyState();
    processor->undo();
    EXPECT_FLOAT_EQ(plain(kLfo1FreeRate), rateBefore);
    EXPECT_FLOAT_EQ(plain(kGate), gateEdited) << "the typed value's undo reverts only the typed value";
    processor->undo();
    EXPECT_FLOAT_EQ(plain(kGate), gateBefore);

    // The default button is a step of its own too.
    processor->redo();
    processor->redo();
    auto& gate = open(kGate);
    gate.defaultButton->triggerClick();
    pumpMessages();
    processor->getTreeState().copyState();
    processor->undo();
    EXPECT_FLOAT_EQ(plain(kGate), gateEdited);
    EXPECT_NEAR(plain(kLfo1FreeRate), 2.0f, 2.0f * kGridTolerance);
}

TEST_F(ControlEditorTest, PanelWidthFollowsTheNumberOfEntries)
{
    overlay.setBounds(0, 0, 1000, 400);
    overlay.setControls({entry(kGate, "GATE")});
    // One entry gives a 200x120 panel centred in 1000x400: x = (1000 − 200) / 2 = 400 and y = (400
    // − 120) / 2 = 140.
    EXPECT_EQ(overlay.contentArea, juce::Rectangle<int>(400, 140, 200, 120));
    EXPECT_EQ(overlay.rows[0]->getBounds(), juce::Rectangle<int>(400, 140, 200, 120));

    overlay.setControls({entry(kLfo1FreeRate, "FREE RATE"), entry(kGate, "GATE")});
    // Two entries widen the panel to 600 and split it into two rows of 300 each.
    EXPECT_EQ(overlay.contentArea, juce::Rectangle<int>(200, 140, 600, 120));
    EXPECT_EQ(overlay.rows[0]->getBounds(), juce::Rectangle<int>(200, 140, 300, 120));
    EXPECT_EQ(overlay.rows[1]->getBounds(), juce::Rectangle<int>(500, 140, 300, 120));
    EXPECT_TRUE(overlay.rows[1]->isVisible());

    // Row of 300 x 120: t = 40.
    const auto& row = *overlay.rows[0];
    // t = 120 / 3 = 40. The name takes the top t pixels, and the value editor, unit and OK button
    // share the next band with 4-pixel insets. The name font is 0.75t = 30 and the unit font 0.6t
    // = 24.
    EXPECT_EQ(row.nameLabel->getBounds(), juce::Rectangle<int>(0, 0, 300, 40));
    EXPECT_EQ(row.valueEditor->getBounds(), juce::Rectangle<int>(4, 44, 146, 32));
    EXPECT_EQ(row.unitLabel->getBounds(), juce::Rectangle<int>(154, 44, 46, 32));
    EXPECT_EQ(row.okButton->getBounds(), juce::Rectangle<int>(204, 44, 92, 32));
    EXPECT_EQ(row.defaultButton->getBounds(), juce::Rectangle<int>(4, 84, 292, 32));
    EXPECT_FLOAT_EQ(row.nameLabel->getFont().getHeight(), 30.0f);
    EXPECT_FLOAT_EQ(row.unitLabel->getFont().getHeight(), 24.0f);

    // More entries than rows: the first two.
    overlay.setControls({entry(kGate, "A"), entry(kLfo1FreeRate, "B"), entry(kGate, "C")});
    // Only two rows exist, so the third entry is dropped.
    EXPECT_EQ(overlay.items.size(), 2u);
    EXPECT_EQ(overlay.rows[1]->nameLabel->getText(), "B");

    overlay.setControls({});
    EXPECT_FALSE(overlay.rows[0]->isVisible());
    EXPECT_FALSE(overlay.rows[1]->isVisible());
}

// With no entries, contentArea stays empty at every size, including zero, and the corner pixel
// stays transparent.
TEST_F(ControlEditorTest, WithoutEntriesNothingIsLaidOut)
{
    ControlEditorOverlay empty(&processor->getTreeState());
    for (auto bounds : {juce::Rectangle<int>(0, 0, 0, 0), juce::Rectangle<int>(0, 0, 1, 1),
                        juce::Rectangle<int>(0, 48, 700, 225), juce::Rectangle<int>(0, 83, 1680, 541)})
    {
        empty.setBounds(bounds);
        EXPECT_TRUE(empty.contentArea.isEmpty());
        const auto image = render(empty);
        EXPECT_TRUE(pixelNear(image, 0, 0, juce::Colours::transparentBlack));
    }
}

TEST_F(ControlEditorTest, APressOutsideThePanelCloses)
{
    // The clock gives each synthetic press a later time than the one before.
    TestSupport::EventClock clock;
    open(kGate);
    // A press inside the panel leaves the overlay open, while a press at (10,10), outside it,
    // closes it.
    overlay.mouseDown(TestSupport::mouseEvent(overlay, overlay.contentArea.getCentre().toFloat(),
                                              TestSupport::leftButton(), clock.next()));
    EXPECT_TRUE(overlay.isVisible());
    overlay.mouseDown(TestSupport::mouseEvent(overlay, {10.0f, 10.0f}, TestSupport::leftButton(), clock.next()));
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(ControlEditorTest, PaintsOnlyThePanel)
{
    setPlain(kGate, 50.0f);
    open(kGate, "GATE");
    auto image = render(overlay);
    const auto panel = overlay.contentArea;
    // The panel's edge, three pixels in, is blue darkened by 2, and three pixels outside the panel
    // stays transparent, so only the panel is painted.
    EXPECT_TRUE(pixelNear(image, panel.getX() + 3, panel.getY() + 3, Zelora::blue.darker(2.0f), 2));
    EXPECT_TRUE(pixelNear(image, panel.getX() - 3, panel.getCentreY(), juce::Colours::transparentBlack));
    EXPECT_TRUE(TestSupport::savePicture(render(overlay, Zelora::background), "control-editor-gate"));

    setPlain(kLfo1FreeRate, 4.0f);
    overlay.setControls({entry(kLfo1FreeRate, "LFO1 FREE RATE"), entry(kGate, "GATE")});
    image = render(overlay, Zelora::background);
    EXPECT_TRUE(pixelNear(image, overlay.contentArea.getX() + 3, overlay.contentArea.getY() + 3,
                          Zelora::blue.darker(2.0f), 2));
    EXPECT_TRUE(TestSupport::savePicture(image, "control-editor-two-rows"));

    // The smallest and the largest editor windows.
    for (auto area : {juce::Rectangle<int>(0, 0, 700, 225), juce::Rectangle<int>(0, 0, 1680, 541)})
    {
        // The window height is scaled to 360/275 of the area's height, for example 225 → about
        // 294.5, before each size is laid out and saved as a picture.
        TestSupport::ScopedWindowHeight height((float)area.getHeight() * 360.0f / 275.0f);
        overlay.setBounds(area);
        image = render(overlay, Zelora::background);
        EXPECT_TRUE(pixelNear(image, overlay.contentArea.getX() + 3, overlay.contentArea.getY() + 3,
                              Zelora::blue.darker(2.0f), 2));
        EXPECT_TRUE(TestSupport::savePicture(image, "control-editor-two-rows-" + juce::String(area.getWidth())));
    }
}
} // namespace
