// The filter response display: where the outline lies for out-of-range
// values, how it closes, clipping at the view's edges, the order, what a
// drag writes and records, and the modulated curve from the kernel's cells.

#include <gtest/gtest.h>

#include "UI/Controls/Filters/FilterContainer.h"
#include "support/FilterRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedCommaLocale.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace FilterRig;
using ZeloraDSP::BiquadFilterType;

// Each pixel column has one vertex. The tests put a frequency f at column 440·log2(f/12)/11,
// eleven octaves from 12 Hz across the width, so 1 kHz falls at 255 and 10 kHz at 388.
constexpr int kWidth = 440;
constexpr int kHeight = 240;

class FilterDisplay : public ::testing::Test
{
protected:
    FilterDisplay()
    {
        place(filter);
        // The history is cleared after attach, so undoSteps counts only what a test's own gestures
        // record.
        rig.clearUndo();
    }

    void place(FilterContainer& c)
    {
        c.setDisplayTitle(false);
        c.setUseMargins(false, false);
        c.setBounds(0, 0, kWidth, kHeight);
        c.setMainColor(Zelora::orange);
        c.attach(rig.tree());
    }

    // Host values as the host sets them, then a tick and a paint.
    juce::Image show(float frequency, float resonance)
    {
        rig.setValue(kFrequency1, frequency);
        rig.setValue(kResonance1, resonance);
        Rig::tick(filter);
        return Rig::paint(filter);
    }

    // The level drawn at each pixel column, in dB.
    std::vector<float> levels()
    {
        // Vertex 0 is skipped, so vertex i + 1 is column i. y maps linearly from +24 dB at the top
        // to −24 dB at the bottom, so y 180 reads 24 − 180·48/240 = −12 dB. A path with fewer than
        // 441 vertices makes at() throw.
        const auto points = vertices(filter.view->responsePath);
        std::vector<float> result;
        for (int i = 0; i < kWidth; ++i)
            result.push_back(24.0f - points.at((size_t)i + 1).y * 48.0f / kHeight);
        return result;
    }

    juce::MouseEvent at(float x, float y) { return TestSupport::mouseEvent(*filter.view, {x, y}, left, clock.next()); }

    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    // Lines two pixels wide: line width 2.08.
    TestSupport::ScopedWindowHeight size{720.0f};
    Rig rig;
    // Declared after size and rig, so both exist when the filter is built from the rig's
    // parameters, and both outlive it.
    FilterContainer filter{rig.dspParameter(kFrequency1), rig.dspParameter(kResonance1), "Cutoff"};
    TestSupport::EventClock clock;
    juce::ModifierKeys left = TestSupport::leftButton();
};

TEST_F(FilterDisplay, OutOfRangeValuesAreDrawnAndLabelledAtTheDisplayLimits)
{
    struct Case
    {
        const char* name;
        float frequency, resonance;
        float drawnFrequency, drawnResonance;
        const char* label;
    };
    // Each host value is paired with the one the display draws instead. The axis starts at 12 Hz
    // and the top of the level scale is 24 dB.
    const Case cases[] = {
        {"5 Hz at 12 Hz", 5.0f, 0.0f, 12.0f, 0.0f, "F: 12Hz / Q: 0.00dB"},
        {"30000 Hz just below the display's Nyquist", 30000.0f, 0.0f, 21940.299f, 0.0f, "F: 21940Hz / Q: 0.00dB"},
        {"30 dB at 24 dB", 1000.0f, 30.0f, 1000.0f, 24.0f, "F: 1000Hz / Q: 24.00dB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        show(c.frequency, c.resonance);
        EXPECT_EQ(filter.view->descriptionLabel->getText(), c.label);
        const auto drawn = levels();
        // The clamped values are painted second, and their outline must match the raw one within
        // 0.01 dB at every seventh column.
        show(c.drawnFrequency, c.drawnResonance);
        const auto expected = levels();
        for (int i = 0; i < kWidth; i += 7)
            EXPECT_NEAR(drawn[(size_t)i], expected[(size_t)i], 0.01f) << "column " << i;
    }
}

TEST_F(FilterDisplay, TheLabelKeepsItsPointUnderACommaLocale)
{
    TestSupport::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    // The rounded frequency and the two decimals must both keep a point. 30 dB also shows clamped
    // to 24.
    show(440.0f, -3.5f);
    EXPECT_EQ(filter.view->descriptionLabel->getText(), "F: 440Hz / Q: -3.50dB");
    show(1234.6f, 30.0f);
    EXPECT_EQ(filter.view->descriptionLabel->getText(), "F: 1235Hz / Q: 24.00dB");
}

TEST_F(FilterDisplay, ALowPassClosesStraightDownAndOthersThroughTheMiddleOfTheRightEdge)
{
    const auto lowPass = show(1000.0f, 0.0f);
    auto points = vertices(filter.view->responsePath);
    EXPECT_EQ(points.back(), juce::Point<float>(kWidth, kHeight));
    // A low-pass ends with a vertical drop from column 439 to the corner. The high-pass below
    // instead passes through (440, 120), the 0 dB middle, before reaching the corner.
    EXPECT_EQ(points[points.size() - 2].x, kWidth - 1.0f) << "from the last column straight to the corner";
    EXPECT_EQ(lowPass.getPixelAt(kWidth - 4, kHeight * 3 / 4).getAlpha(), 0) << "nothing left of -12 dB at 20 kHz";

    filter.setType(BiquadFilterType::HighPass);
    const auto highPass = show(1000.0f, 0.0f);
    points = vertices(filter.view->responsePath);
    EXPECT_EQ(points.back(), juce::Point<float>(kWidth, kHeight));
    EXPECT_EQ(points[points.size() - 2], juce::Point<float>(kWidth, kHeight / 2));
    EXPECT_GT(highPass.getPixelAt(kWidth - 4, kHeight * 3 / 4).getAlpha(), 100) << "filled up to 0 dB";
}

TEST_F(FilterDisplay, DipsLeaveTheViewPeaksFlattenAtTheTopAndOrderTwoDoublesEveryLevel)
{
    show(1000.0f, 0.0f);
    const auto first = levels();
    const auto points = vertices(filter.view->responsePath);
    const int at10k = juce::roundToInt(kWidth * std::log2(10000.0f / 12.0f) / 11.0f);
    EXPECT_LT(first[(size_t)at10k], -24.0f);
    // Dips are not clamped. A first-order low-pass at 1 kHz lies below −24 dB at 10 kHz, so its
    // vertex falls past y 240 and only the view's clip hides it.
    EXPECT_GT(points[(size_t)at10k + 1].y, (float)kHeight) << "below the bottom edge, cut off by the view";

    filter.setOrder(2);
    show(1000.0f, 0.0f);
    const auto second = levels();
    int compared = 0;
    // Only columns within ±12 dB are compared, so the doubled level stays inside the ±24 dB scale
    // and no flattening at the top spoils the check.
    for (size_t i = 0; i < first.size(); ++i)
        if (std::abs(first[i]) < 12.0f)
        {
            EXPECT_NEAR(second[i], 2.0f * first[i], 0.01f) << "column " << i;
            ++compared;
        }
    EXPECT_GT(compared, 200);

    show(1000.0f, 24.0f); // a resonant peak of about 48 dB at order 2
    int flat = 0;
    for (const auto& p : vertices(filter.view->responsePath))
    {
        // Unlike dips, peaks are clamped to y 0. A peak well above +24 dB must leave at least
        // three vertices exactly there.
        EXPECT_GE(p.y, 0.0f);
        flat += p.y == 0.0f ? 1 : 0;
    }
    EXPECT_GE(flat, 3) << "flattened at the top edge";
}

TEST_F(FilterDisplay, DragsSetTheFrequencyOnTheNoteScaleAndTheResonanceLinearly)
{
    auto& view = *filter.view;
    // (0, 0) is the top-left corner, where the frequency scale starts at 1 Hz and the resonance at
    // +30 dB.
    view.mouseDown(at(0.0f, 0.0f));
    EXPECT_NEAR(rig.value(kFrequency1), 1.0f, 1e-4f);
    EXPECT_NEAR(rig.value(kResonance1), 30.0f, 1e-3f);
    // Frequency goes as 30000^(x/440) and resonance as 30 − 60·y/240. The middle therefore gives
    // 30000^0.5 ≈ 173.2 Hz and 0 dB.
    view.mouseDrag(at(kWidth / 2.0f, kHeight / 2.0f));
    EXPECT_NEAR(rig.value(kFrequency1), std::sqrt(30000.0f), 0.01f) << "the geometric mean";
    EXPECT_NEAR(rig.value(kResonance1), 0.0f, 1e-3f);
    // Beyond the bottom-right corner the values are held at 30000 Hz and −30 dB.
    view.mouseDrag(at(kWidth + 50.0f, kHeight + 50.0f));
    EXPECT_NEAR(rig.value(kFrequency1), 30000.0f, 0.1f);
    EXPECT_NEAR(rig.value(kResonance1), -30.0f, 1e-3f);
    view.mouseUp(at(kWidth + 50.0f, kHeight + 50.0f));
    EXPECT_NEAR(rig.value(kFrequency1), 30000.0f, 0.1f) << "the view never springs back";
    EXPECT_EQ(undoSteps(), 1);

    // A press and release with no drag still records a step of its own. The two undos then go back
    // past both gestures.
    view.mouseDown(at(kWidth / 4.0f, kHeight / 4.0f));
    view.mouseUp(at(kWidth / 4.0f, kHeight / 4.0f));
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_TRUE(rig.undo());
    ASSERT_TRUE(rig.undo());
    EXPECT_NEAR(rig.value(kFrequency1), 1000.0f, 0.01f);
    EXPECT_NEAR(rig.value(kResonance1), 0.0f, 1e-3f);
}

// Low-pass at 200 Hz, modulated to 5 kHz: at the 1 kHz column three
// quarters down (-12 dB) only the modulated response is filled.
TEST_F(FilterDisplay, TheModulatedCurveFollowsTheCellsWhileNotGreyAndOnlyWithAnXCell)
{
    // x = 40·log2(1000/12) ≈ 255.2, rounded to 255. y = 180, which is −12 dB on the scale.
    const int x = juce::roundToInt(kWidth * std::log2(1000.0f / 12.0f) / 11.0f);
    const int y = kHeight * 3 / 4;
    const auto modulated = Zelora::orange.darker(1.0f).withAlpha(0.4f);

    auto image = show(200.0f, 0.0f);
    EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << "cells still at their last drawn values";
    rig.writeCell(kFrequency1, noteOf(5000.0f));
    rig.writeCell(kResonance1, 6.0f);
    Rig::tick(filter);
    EXPECT_TRUE(filter.view->responsePath.isEmpty()) << "a cell change makes the outlines stale";
    // The paint rebuilds the outlines the tick dropped, now with the modulated curve.
    image = Rig::paint(filter);
    EXPECT_TRUE(TestSupport::pixelNear(image, x, y, modulated, 6));
    EXPECT_EQ(filter.view->descriptionLabel->getText(), "F: 200Hz / Q: 0.00dB") << "the label shows the host values";
    Rig::tick(filter);
    EXPECT_FALSE(filter.view->responsePath.isEmpty()) << "nothing changed: the outlines stay";

    filter.setIsGrey(true);
    Rig::tick(filter);
    EXPECT_EQ(Rig::paint(filter).getPixelAt(x, y).getAlpha(), 0) << "grey: no modulated curve";
    filter.setIsGrey(false);
    Rig::tick(filter);
    EXPECT_TRUE(TestSupport::pixelNear(Rig::paint(filter), x, y, modulated, 6)) << "back from grey";

    FilterContainer plain(rig.dspParameter(kPlainFrequency), rig.dspParameter(kResonance1), "Plain");
    place(plain);
    rig.setValue(kPlainFrequency, 200.0f);
    rig.writeCell(kResonance1, 12.0f);
    // Two ticks give the resonance-cell change every chance to show. Without a cell on the
    // frequency, no modulation path is ever built.
    Rig::tick(plain, 2);
    EXPECT_EQ(Rig::paint(plain).getPixelAt(x, y).getAlpha(), 0) << "no X cell: no modulated curve";
    EXPECT_TRUE(plain.view->modulationPath.isEmpty());
}

TEST_F(FilterDisplay, GreyDimsTheFillAndKeepsTheWhiteOutline)
{
    // Without cells, so that only the response is filled.
    FilterContainer plain(rig.dspParameter(kPlainFrequency), rig.dspParameter(kResonance1), "Plain");
    place(plain);
    const int x = 40; // 0 dB here: the outline at the middle, the fill below it
    // Column 40 is 12·2^(40·11/440) = 24 Hz.
    Rig::tick(plain);
    auto image = Rig::paint(plain);
    EXPECT_TRUE(TestSupport::pixelNear(image, x, kHeight / 2, juce::Colours::white, 8));
    EXPECT_TRUE(TestSupport::pixelNear(image, x, kHeight - 3, Zelora::orange.withAlpha(0.41f), 8));
    // Grey drops the fill's alpha from about 0.41 to about 0.11, while the white outline and the
    // border stay.
    plain.setIsGrey(true);
    Rig::tick(plain);
    image = Rig::paint(plain);
    EXPECT_TRUE(TestSupport::pixelNear(image, x, kHeight / 2, juce::Colours::white, 8));
    EXPECT_TRUE(TestSupport::pixelNear(image, x, kHeight - 3, Zelora::orange.withAlpha(0.11f), 8));
    EXPECT_TRUE(TestSupport::pixelNear(image, kWidth / 2, 0, juce::Colours::white, 8)) << "the border";
}
} // namespace
