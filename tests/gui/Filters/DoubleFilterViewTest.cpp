// The double filter display: the combined response of the filters that are
// on, which disc a press picks and what its drag writes, peak filters
// dragged by gain, the labels (modulated or not, greyed with their filter),
// the LP/HP buttons, hovering and the right click.

#include <gtest/gtest.h>

#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "support/FilterRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedCommaLocale.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace FilterRig;
using ZeloraDSP::BiquadFilterType;

// The display size. levelAt and columnOf convert between pixels and dB or Hz using these numbers.
constexpr int kWidth = 440;
constexpr int kHeight = 240;

// The pixel column of a frequency on the display's axis.
int columnOf(float hertz)
{
    // The axis spans 11 octaves from 12 Hz. For example, 1020 Hz gives 440 · log2(85) / 11 ≈
    // 256.4, which truncates to column 256, and 100 Hz gives column 122.
    return (int)(kWidth * std::log2(hertz / 12.0f) / 11.0f);
}

class DoubleFilter : public ::testing::Test
{
protected:
    // The filters are attached, the delegate set, the filter cells published and a tick run; the
    // undo history is then cleared so set-up writes are not counted as steps.
    DoubleFilter()
    {
        filters.setDisplayTitle(false);
        filters.setUseMargins(false, false);
        filters.setBounds(0, 0, kWidth, kHeight);
        filters.setMainColor(Zelora::green);
        filters.attach(rig.tree());
        filters.delegate = &delegate;
        rig.publishFilterCells();
        Rig::tick(filters);
        rig.clearUndo();
    }

    DoubleFilterView& view() { return *filters.view; }

    juce::Image refresh()
    {
        Rig::tick(filters);
        return Rig::paint(filters);
    }

    // The level drawn at a pixel column, in dB.
    float levelAt(int column)
    {
        // The vertex for a column sits one place after its index. y 0 maps to +24 dB, H / 2 to 0
        // dB and H to −24 dB, at 5 px per dB.
        const auto points = vertices(view().responsePath);
        return 24.0f - points.at((size_t)column + 1).y * 48.0f / kHeight;
    }

    juce::MouseEvent event(juce::Component& on, juce::Point<int> p,
                           juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        // Each event takes a later time from the clock; mouse buttons default to the left button.
        return TestSupport::mouseEvent(on, p.toFloat(), buttons, clock.next());
    }
    void press(juce::Point<int> p) { view().mouseDown(event(view(), p)); }
    void drag(juce::Point<int> p) { view().mouseDrag(event(view(), p)); }
    void release(juce::Point<int> p) { view().mouseUp(event(view(), p)); }

    static juce::String textColourOf(juce::Label* label)
    {
        // Colours are compared as display strings that include alpha.
        return label->findColour(juce::Label::textColourId).toDisplayString(true);
    }

    // Lines two pixels wide: line width 2.08.
    TestSupport::ScopedWindowHeight size{720.0f};
    Rig rig;
    // The display is built from the rig's parameter groups 0 and 1, for filters one and two.
    DoubleFilterContainer filters{rig.group(0), rig.group(1), "Filters"};
    ControlRig::RecordingDelegate delegate;
    TestSupport::EventClock clock;
};

TEST_F(DoubleFilter, BothOffDrawTheFlatLineDimlyWithoutDiscsAndAPressMovesNothing)
{
    rig.setValue(kOn1, 0.0f);
    rig.setValue(kOn2, 0.0f);
    rig.clearUndo();
    const auto image = refresh();
    // The modulated response, flat too, under the dim gradient half way down.
    const auto fill = juce::Colours::transparentBlack.overlaidWith(Zelora::green.darker(1.0f).withAlpha(0.4f))
                          .overlaidWith(Zelora::green.withAlpha(0.25f));
    // With both filters off, every sampled column is at 0 dB and no disc path is built.
    for (int column : {0, 100, 300, kWidth - 1})
        EXPECT_FLOAT_EQ(levelAt(column), 0.0f) << column;
    EXPECT_TRUE(view().lowPassHandlePath.isEmpty());
    EXPECT_TRUE(view().highPassHandlePath.isEmpty());
    EXPECT_TRUE(TestSupport::pixelNear(image, 200, kHeight * 3 / 4, fill, 8));

    // Pressing filter one's handle and dragging leaves both frequencies at their set-up values,
    // 1000 and 100 Hz, and records no undo step.
    press(view().handlePositions[0].get());
    drag({10, 10});
    release({10, 10});
    EXPECT_FLOAT_EQ(rig.value(kFrequency1), 1000.0f);
    EXPECT_FLOAT_EQ(rig.value(kFrequency2), 100.0f);
    EXPECT_FALSE(rig.hasUndoStep());
}

TEST_F(DoubleFilter, ALowPassAndAHighPassMakeABandAndFilterTwoOffGreysItsLabel)
{
    auto image = refresh();
    // 316 Hz is about the geometric middle of the 100 to 1000 Hz band.
    EXPECT_NEAR(levelAt(columnOf(316.0f)), 0.0f, 1.5f) << "inside the band";
    EXPECT_LT(levelAt(columnOf(20.0f)), -8.0f) << "below the high-pass";
    EXPECT_FLOAT_EQ(levelAt(columnOf(10000.0f)), -24.0f) << "above the low-pass, held at the bottom edge";
    EXPECT_EQ(view().lowPassLabel->getText(), "1000 Hz\n0.0 dB");
    EXPECT_EQ(view().highPassLabel->getText(), "100 Hz\n0.0 dB");
    EXPECT_EQ(textColourOf(view().highPassLabel), juce::Colours::white.toDisplayString(true));
    // Over the modulated response, which the kernel publishes at the same values.
    const auto fill = juce::Colours::transparentBlack.overlaidWith(Zelora::green.darker(1.0f).withAlpha(0.4f))
                          .overlaidWith(Zelora::green.withAlpha(0.7f));
    EXPECT_TRUE(TestSupport::pixelNear(image, columnOf(316.0f), kHeight * 3 / 4, fill, 8))
        << "the bright fill while a filter is on";

    // Switching filter two off removes its disc, greys its label and leaves only the low-pass
    // shape.
    rig.setValue(kOn2, 0.0f);
    refresh();
    EXPECT_NEAR(levelAt(columnOf(20.0f)), 0.0f, 0.01f) << "the low-pass alone";
    EXPECT_FLOAT_EQ(levelAt(columnOf(10000.0f)), -24.0f);
    EXPECT_EQ(textColourOf(view().highPassLabel), juce::Colours::grey.toDisplayString(true));
    EXPECT_EQ(textColourOf(view().lowPassLabel), juce::Colours::white.toDisplayString(true));
    EXPECT_TRUE(view().highPassHandlePath.isEmpty());
    EXPECT_FALSE(view().lowPassHandlePath.isEmpty());
}

TEST_F(DoubleFilter, APressPicksTheNearerDiscAndATieGoesToFilterTwo)
{
    rig.setValue(kFrequency1, 1020.0f); // column 256; filter 2's is 122, both at 0 dB
    refresh();
    rig.clearUndo();
    ASSERT_EQ(view().handlePositions[0].get(), juce::Point<int>(256, kHeight / 2));
    ASSERT_EQ(view().handlePositions[1].get(), juce::Point<int>(122, kHeight / 2));

    // Column 189 is 67 px from both discs at 256 and 122, which is a tie, so filter two is picked.
    // The press alone writes its frequency, 30000^(189/440) ≈ 84 Hz, and y H / 2 maps to resonance
    // 0.
    press({189, kHeight / 2});
    release({189, kHeight / 2});
    EXPECT_FLOAT_EQ(rig.value(kFrequency1), 1020.0f);
    // The location 189 / 440 on the note scale of 1..30000 Hz.
    EXPECT_NEAR(rig.value(kFrequency2), std::pow(30000.0f, 189.0f / kWidth), 0.01f);
    EXPECT_EQ(rig.value(kResonance2), 0.0f);

    // At (250, 60), filter one's disc at (256, 120) is nearer than filter two's. Dropping at y 30
    // gives a resonance of −30 + 60 · (1 − 30 / 240) = 22.5.
    press({250, 60});
    drag({300, 30});
    release({300, 30});
    EXPECT_NEAR(rig.value(kFrequency1), std::pow(30000.0f, 300.0f / kWidth), 0.05f);
    EXPECT_NEAR(rig.value(kResonance1), -30.0f + 60.0f * (1.0f - 30.0f / kHeight), 1e-3f);
    EXPECT_EQ(view().handlePositions[0].get(), juce::Point<int>(300, 30)) << "the disc follows the pointer";
    rig.tree().copyState();
    EXPECT_EQ(rig.undoManager().getUndoDescriptions().size(), 2) << "one step per press";
}

TEST_F(DoubleFilter, APeakFilterSitsAtItsGainAndIsDraggedByGainOverTheResonanceRange)
{
    filters.setType(0, BiquadFilterType::Peak);
    // filterTypes has room for two filters; index 2 changes nothing, so filter two stays a
    // high-pass.
    filters.setType(2, BiquadFilterType::Notch); // no third filter: ignored
    rig.setValue(kGain1, 12.0f);
    const auto image = refresh();
    const auto disc = view().lowPassHandlePath.getBounds().getCentre();
    // At 5 px per dB, the peak disc is drawn at 120 − 12 · 5 = 60, while its pick point stays at
    // the 0 dB resonance.
    EXPECT_NEAR(disc.y, kHeight / 2 - 12 * 5, 0.01f) << "at +12 dB";
    EXPECT_TRUE(TestSupport::pixelNear(image, disc, Zelora::green.brighter(0.2f), 4));
    EXPECT_EQ(view().handlePositions[0].get().y, kHeight / 2) << "picked at its resonance";
    EXPECT_EQ(view().filterTypes[1], BiquadFilterType::HighPass);

    const juce::Point<int> handle = view().handlePositions[0].get();
    press(handle);
    // A drag to y 60 maps over −30 to 30 to give −30 + 60 · 0.75 = 15 dB of gain, and the
    // resonance is left at 0.
    drag({handle.x, kHeight / 4});
    release({handle.x, kHeight / 4});
    EXPECT_FLOAT_EQ(rig.value(kGain1), 15.0f) << "0.75 of -30..30, not of the gain's -24..24";
    EXPECT_FLOAT_EQ(rig.value(kResonance1), 0.0f);
}

TEST_F(DoubleFilter, LabelsShowTheModulatedValuesUnlessGrey)
{
    // The cells hold the modulated values, with frequency given as a note. The labels read these
    // instead of the parameters while the filters are not grey.
    rig.writeCell(kFrequency1, noteOf(2000.0f));
    rig.writeCell(kResonance1, 6.0f);
    rig.writeCell(kFrequency2, noteOf(50.0f));
    rig.writeCell(kResonance2, -3.0f);
    refresh();
    EXPECT_EQ(view().lowPassLabel->getText(), "2000 Hz\n6.0 dB");
    EXPECT_EQ(view().highPassLabel->getText(), "50 Hz\n-3.0 dB");
    EXPECT_FALSE(view().modulationPath.isEmpty());

    // When grey, the labels fall back to the parameter values and grey text.
    filters.setIsGrey(true);
    refresh();
    EXPECT_EQ(view().lowPassLabel->getText(), "1000 Hz\n0.0 dB");
    EXPECT_EQ(view().highPassLabel->getText(), "100 Hz\n0.0 dB");
    EXPECT_EQ(textColourOf(view().lowPassLabel), juce::Colours::grey.toDisplayString(true));
}

TEST_F(DoubleFilter, LabelsKeepTheirPointUnderACommaLocale)
{
    TestSupport::ScopedCommaLocale comma;
    // The test requires the comma locale; the labels must still use a point.
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    rig.writeCell(kFrequency1, noteOf(2000.0f));
    rig.writeCell(kResonance1, 6.5f);
    rig.writeCell(kFrequency2, noteOf(50.0f));
    rig.writeCell(kResonance2, -2.25f);
    refresh();
    EXPECT_EQ(view().lowPassLabel->getText(), "2000 Hz\n6.5 dB");
    // One decimal place: 6.5 stays as is and −2.25 shows as −2.2.
    EXPECT_EQ(view().highPassLabel->getText(), "50 Hz\n-2.2 dB");
}

TEST_F(DoubleFilter, AFrequencyAboveTheDisplayIsShownJustBelowItsNyquist)
{
    rig.setValue(kFrequency1, 30000.0f);
    rig.publishFilterCells();
    refresh();
    // The expected x uses the columnOf formula at the displayed frequency. handlePositions keeps
    // it truncated to a whole pixel.
    const float x = kWidth * std::log2(21940.299f / 12.0f) / 11.0f;
    EXPECT_NEAR(view().lowPassHandlePath.getBounds().getCentreX(), x, 0.01f);
    EXPECT_EQ(view().handlePositions[0].get().x, (int)x);
    EXPECT_EQ(view().lowPassLabel->getText(), "21940 Hz\n0.0 dB");
}

TEST_F(DoubleFilter, HoveringEnlargesTheNearerDiscUntilTheOtherIsStrictlyNearer)
{
    // The base disc diameter is six line widths; the hovered disc is 1.15 times larger.
    const float s = 6.0f * CommonLookAndFeel::getLineWidth();
    const auto diameters = [this] {
        refresh();
        return std::pair<float, float>(view().lowPassHandlePath.getBounds().getWidth(),
                                       view().highPassHandlePath.getBounds().getWidth());
    };
    EXPECT_NEAR(diameters().first, s, 1e-3f);
    const auto p1 = view().handlePositions[0].get();
    const auto p2 = view().handlePositions[1].get();
    // Moves with no button held count as hovering.
    view().mouseEnter(event(view(), p1, {}));
    view().mouseMove(event(view(), p1, {}));
    EXPECT_NEAR(diameters().first, 1.15f * s, 1e-3f);
    EXPECT_NEAR(diameters().second, s, 1e-3f);
    view().mouseMove(event(view(), p2, {}));
    EXPECT_NEAR(diameters().first, s, 1e-3f);
    EXPECT_NEAR(diameters().second, 1.15f * s, 1e-3f);
    // With only filter one on, it stays enlarged even though the pointer is over filter two's
    // position, until the pointer leaves the view.
    rig.setValue(kOn2, 0.0f);
    EXPECT_NEAR(diameters().first, 1.15f * s, 1e-3f) << "the one filter on grows wherever the pointer is";
    view().mouseExit(event(view(), p2, {}));
    EXPECT_NEAR(diameters().first, s, 1e-3f);
}

TEST_F(DoubleFilter, TheButtonsSwitchTheirFiltersAndARightClickListsFilterTwoFirst)
{
    auto* lp = view().lowPassButton;
    auto* hp = view().highPassButton;
    ASSERT_NE(lp, nullptr);
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(lp->lookAndFeel.onText, "LP");
    EXPECT_EQ(hp->lookAndFeel.offText, "HP");
    EXPECT_LT(hp->getX(), kWidth / 2) << "HP on the left";
    EXPECT_GT(lp->getX(), kWidth / 2) << "LP on the right";
    EXPECT_TRUE(lp->button->getToggleState());

    // triggerClick is delivered asynchronously, so the message loop is pumped before the value is
    // read.
    lp->button->triggerClick();
    Rig::pump(5);
    EXPECT_FLOAT_EQ(rig.value(kOn1), 0.0f);
    refresh();
    EXPECT_TRUE(view().lowPassHandlePath.isEmpty());
    EXPECT_FALSE(lp->button->getToggleState());
    // The click made one undoable step, and undoing it turns filter one back on.
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kOn1), 1.0f);

    // On the container and, as its listener, from the HP button.
    filters.mouseDown(event(filters, {200, 200}, TestSupport::rightButton()));
    // A right press on the HP button is passed to the container's mouseDown. Both presses give the
    // delegate the same two entries, with filter two's frequency listed first.
    filters.mouseDown(event(*hp->button, {3, 3}, TestSupport::rightButton()));
    ASSERT_EQ(delegate.calls.size(), 2u);
    for (const auto& call : delegate.calls)
    {
        ASSERT_EQ(call.size(), 2u);
        EXPECT_EQ(call[0].name, "FILTER2 FREQUENCY");
        EXPECT_EQ(call[0].parameter, rig.dspParameter(kFrequency2));
        EXPECT_EQ(call[1].name, "FILTER1 FREQUENCY");
    }
    EXPECT_FLOAT_EQ(rig.value(kOn2), 1.0f) << "a right press switches nothing";
}
} // namespace
