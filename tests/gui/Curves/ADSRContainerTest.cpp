// The ADSR editor: its cells and the preview over the first four, the
// extra sliders' inset and titles, the preview's corners as drawn right
// after attach, the right click by full-width cell, and when the editor
// ticks it.

#include <gtest/gtest.h>

#include "UI/Controls/Curves/ADSRContainer.h"
#include "support/CompositeRig.h"
#include "support/MouseEvents.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CompositeRig;
using ControlRig::RecordingDelegate;

// Builds ADSR editors at 420 by 200 pixels from lists of rig parameter indices. The tests check
// the slider cells' bounds against margins computed here, that the preview is placed on top, and
// the preview's pixels painted straight after attach. They also check which parameter a right
// click names by its x position, and that needsUpdate depends on the main parameter. Values are
// set through the rig, and Rig::pump delivers the attachments' updates before reads.
constexpr int kWidth = 420;
constexpr int kHeight = 200;

class ADSR : public ::testing::Test
{
protected:
    // The first index goes in as the main parameter and the rest as the list. The container still
    // makes one slider per index given: four indices give four sliders.
    std::unique_ptr<ADSRContainer> make(std::initializer_list<int> indices)
    {
        auto all = rig.list(indices);
        auto* main = all.front();
        all.erase(all.begin());
        auto adsr = std::make_unique<ADSRContainer>(main, all, "Envelope");
        adsr->setBounds(0, 0, kWidth, kHeight);
        // Right clicks go to the recording delegate, whose calls the right-click test inspects.
        adsr->delegate = &delegate;
        return adsr;
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    Rig rig;
    RecordingDelegate delegate;
    TestSupport::EventClock clock;
};

TEST_F(ADSR, FourParametersGiveFourCellsUnderThePreview)
{
    auto adsr = make({kAttack, kDecay, kSustain, kRelease});
    ASSERT_EQ(adsr->sliders.size(), 4u);
    EXPECT_FALSE(adsr->titleLabel->isVisible());
    const float L = adsr->getLeftMargin(), T = adsr->getTopMargin();
    // Usable width: the full width minus the left margin taken on both sides.
    const float Wu = (float)kWidth - 2.0f * L;
    const float bottom = (float)kHeight - adsr->getBottomMargin();
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const auto* s = adsr->sliders[(size_t)i];
        // Slider i starts i quarters of the usable width after the left margin and spans a quarter
        // of it, from the top margin down to the bottom margin.
        EXPECT_EQ(s->getBounds(),
                  juce::Rectangle<int>((int)(L + (float)i * Wu / 4.0f), (int)T, (int)(Wu / 4.0f), (int)(bottom - T)));
        EXPECT_FALSE(s->displayTitle);
        EXPECT_EQ(s->getLeftMargin(), 0.0f);
    }
    // The preview starts one line width below the top margin and ends at the same bottom as the
    // sliders.
    const float y = T + CommonLookAndFeel::getLineWidth();
    EXPECT_EQ(adsr->shape->getBounds(), juce::Rectangle<int>((int)L, (int)y, (int)Wu, (int)(bottom - y)));
    // As the last child it is painted over the sliders.
    EXPECT_EQ(adsr->getIndexOfChildComponent(adsr->shape), adsr->getNumChildComponents() - 1)
        << "the preview lies over the sliders";
}

TEST_F(ADSR, ExtraSlidersStandRightOfThePreviewWithTheirTitles)
{
    auto adsr = make({kAttack, kDecay, kSustain, kRelease, kVelocityAmount, kCurve});
    ASSERT_EQ(adsr->sliders.size(), 6u);
    const float L = adsr->getLeftMargin(), T = adsr->getTopMargin();
    const float Wu = (float)kWidth - 2.0f * L;
    // With six sliders each cell is a sixth of the usable width, and the preview covers the first
    // four.
    const float cell = Wu / 6.0f;
    // 0.15 × 420 / 6 = 10.5. Half of it, 5.25, is added to an extra slider's x and taken off its
    // width.
    const float inset = 0.15f * (float)kWidth / 6.0f; // 7.5 % of a full-width cell on each side's half
    for (int i = 4; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const auto b = adsr->sliders[(size_t)i]->getBounds();
        EXPECT_EQ(b.getX(), (int)(L + (float)i * cell + inset / 2.0f));
        EXPECT_EQ(b.getWidth(), (int)(cell - inset / 2.0f));
        EXPECT_EQ(b.getY(), (int)T);
        EXPECT_TRUE(adsr->sliders[(size_t)i]->displayTitle);
    }
    EXPECT_EQ(adsr->sliders[4]->title, "VELOCITY");
    // The sixth parameter gives an empty title.
    EXPECT_EQ(adsr->sliders[5]->title, "");
    EXPECT_EQ(adsr->shape->getWidth(), (int)(4.0f * cell));
}

TEST_F(ADSR, ThePreviewShowsTheEnvelopeRightAfterAttach)
{
    // Lines a few pixels wide.
    TestSupport::ScopedWindowHeight large(1080.0f);
    // Stroke, fill and empty are the three colours the probes expect from the painted preview.
    const auto stroke = Zelora::white.darker(0.3f);
    const auto fill = Zelora::white.withAlpha(0.2f);
    const auto clear = juce::Colours::transparentBlack;
    struct Case
    {
        const char* name;
        float attack, decay, sustain, release;
        // Probes at shares of the preview's width and height.
        std::vector<std::tuple<float, float, juce::Colour>> probes;
    };
    const Case cases[] = {
        // (0, H), (0, 0), (0, H), (W/4, H), (W/4, H): a line up the left edge and one along the bottom.
        {"all at 0",
         0.001f,
         0.0f,
         -60.0f,
         0.0f,
         {{0.0f, 0.5f, stroke}, {0.125f, 1.0f, stroke}, {0.5f, 0.5f, clear}, {0.5f, 1.0f, clear}}},
        // (0, H), (0, 0), (0, 0), (W/4, 0), (W/4, H). No slider moves on attach: each stands
        // where it stood before (a sustain at 0 dB on -60..0 included).
        {"only the sustain at 1",
         0.001f,
         0.0f,
         0.0f,
         0.0f,
         {{0.125f, 0.0f, stroke}, {0.125f, 0.5f, fill}, {0.5f, 0.5f, clear}}},
        // (0, H), (W/4, 0), (W/2, 0), (3W/4, 0), (W, H).
        {"all at 1",
         5.0f,
         5.0f,
         0.0f,
         5.0f,
         {{0.5f, 0.5f, fill},
          {0.5f, 0.0f, stroke},
          {0.125f, 0.5f, stroke},
          {0.875f, 0.5f, stroke},
          {0.02f, 0.5f, clear},
          {0.98f, 0.5f, clear}}},
    };
    // Each case sets the four values before `make`, so attach is the first time the editor sees
    // them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.setValue(kAttack, c.attack);
        rig.setValue(kDecay, c.decay);
        rig.setValue(kSustain, c.sustain);
        rig.setValue(kRelease, c.release);
        auto adsr = make({kAttack, kDecay, kSustain, kRelease});
        adsr->attach(rig.tree());
        const auto image = ControlRig::Rig::paint(*adsr->shape);
        // The last pixel index in each direction, so a share of 1.0 lands on the last row or
        // column. For example, 0.125 × W is an eighth of the way across.
        const float W = (float)image.getWidth() - 1.0f, H = (float)image.getHeight() - 1.0f;
        // Each probe allows a difference of 6 per channel.
        for (const auto& [x, y, colour] : c.probes)
            EXPECT_TRUE(TestSupport::pixelNear(image, juce::roundToInt(x * W), juce::roundToInt(y * H), colour, 6))
                << "at " << x << ", " << y;
    }
}

TEST_F(ADSR, TheSlidersMoveThePreview)
{
    auto adsr = make({kAttack, kDecay, kSustain, kRelease});
    adsr->attach(rig.tree());
    // The preview's sustain reads 1 as soon as the editor is attached.
    EXPECT_FLOAT_EQ(adsr->shape->sustain, 1.0f);
    rig.setValue(kDecay, 2.5f);
    // A decay of 2.5 is half of the 5.0 that reached 1 in the picture cases. A sustain of -30 on
    // -60..0 is also a half.
    rig.setValue(kSustain, -30.0f);
    ControlRig::Rig::pump(); // the attachments' updates arrive
    EXPECT_NEAR(adsr->shape->decay, 0.5f, 1.0e-3f);
    EXPECT_NEAR(adsr->shape->sustain, 0.5f, 1.0e-3f);
    // The attack gives 0.5 at 1.25, while 5.0 gave 1, so the attack's proportion is not linear in
    // its value.
    rig.setValue(kAttack, 1.25f);
    ControlRig::Rig::pump();
    EXPECT_NEAR(adsr->shape->attack, 0.5f, 1.0e-3f) << "the proportion along the slider, taper included";
    // The container reports the same proportion for its parameter 0.
    EXPECT_NEAR(adsr->getValueForParameter(0), 0.5f, 1.0e-3f);
}

TEST_F(ADSR, ARightClickNamesTheParameterOfItsFullWidthCell)
{
    auto adsr = make({kAttack, kDecay, kSustain, kRelease});
    adsr->attach(rig.tree());
    // The right click is tested by full-width cell rather than by slider bounds: 420 / 4 = 105. So
    // x = 104 names attack, 105 names decay, 314 names sustain, and 419 names release.
    const float cell = (float)kWidth / 4.0f;
    struct Case
    {
        float x;
        int parameter;
    };
    for (const auto& c :
         {Case{1.0f, kAttack}, Case{cell - 1.0f, kAttack}, Case{cell, kDecay}, Case{cell + 2.0f, kDecay},
          Case{3.0f * cell - 1.0f, kSustain}, Case{(float)kWidth - 1.0f, kRelease}})
    {
        delegate.calls.clear();
        adsr->mouseDown(TestSupport::mouseEvent(*adsr, {c.x, 100.0f}, TestSupport::rightButton(), clock.next()));
        ASSERT_EQ(delegate.calls.size(), 1u) << c.x;
        ASSERT_EQ(delegate.calls[0].size(), 1u);
        EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(c.parameter)) << c.x;
        // The recorded name must equal the parameter's stored name exactly.
        EXPECT_EQ(delegate.calls[0][0].name, juce::String(rig.dspParameter(c.parameter)->name)) << "the id as stored";
    }
    // Near a border the cell may name the slider's neighbour.
    EXPECT_TRUE(adsr->sliders[3]->getBounds().contains((int)(3.0f * cell) - 1, 100));

    // A press on a slider reaches the container once, with the container's coordinates.
    delegate.calls.clear();
    auto& slider = *adsr->sliders[3];
    // Built in the slider's coordinates and converted into the container's, the way a press on the
    // child arrives. x = 2 in slider 3 still names release.
    adsr->mouseDown(TestSupport::mouseEvent(slider, {2.0f, 50.0f}, TestSupport::rightButton(), clock.next(), &slider)
                        .getEventRelativeTo(adsr.get()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(kRelease));

    delegate.calls.clear();
    // A left press names nothing.
    adsr->mouseDown(TestSupport::mouseEvent(*adsr, {10.0f, 100.0f}, TestSupport::leftButton(), clock.next()));
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(ADSR, TheEditorTicksItOnlyWhenItsMainParameterHasACell)
{
    auto modulated = make({kAttack, kDecay, kSustain, kRelease});
    modulated->attach(rig.tree());
    // With attack as the main parameter the editor wants ticks. With decay as the main parameter
    // (next check) it does not.
    EXPECT_TRUE(modulated->needsUpdate);
    auto plain = make({kDecay, kAttack, kSustain, kRelease});
    plain->attach(rig.tree());
    EXPECT_FALSE(plain->needsUpdate);

    // A tick hands the sliders their modulation.
    rig.writeFlag(kAttack, true);
    // The flag and cell are written on kAttack, the first slider's parameter, so the tick should
    // hand 0.75 to slider 0.
    rig.writeCell(kAttack, 0.75f);
    ControlRig::Rig::tick(*modulated);
    EXPECT_FLOAT_EQ(modulated->sliders[0]->lastModulatedValue, 0.75f);

    // The sliders take the colour; the container keeps its own.
    modulated->setMainColor(Zelora::mauve);
    EXPECT_EQ(modulated->sliders[2]->getMainColor(), Zelora::mauve);
    EXPECT_EQ(modulated->getMainColor(), Zelora::blue);
}
} // namespace
