// Pages: rows by weight, sections reaching into later rows, a later row
// anchored under a section of the previous one; and the synthesiser page as
// a musician sees it, with knobs, a state button and an LED.

#include <memory>

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "UI/Page.h"
#include "UI/Section.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;
using TestSupport::pixelNear;

// The synthesiser page's arrangement: four sections in row 0 of heights 2,
// 2, 1 and 2, and one in row 1 anchored under the third.
struct SynthSections
{
    // Every argument defaults, so the five sections can start with no columns. Only DELAY takes a
    // state parameter and an LED index; the other four always get -1 for both.
    explicit SynthSections(std::vector<std::vector<UIColumn>> columns = std::vector<std::vector<UIColumn>>(5),
                           int delayState = -1, int delayLed = -1)
        : synth(columns[0], "Synth", Zelora::mauve, -1, -1, false, true, true),
          osc(columns[1], "Osc", Zelora::blue, -1, -1, false, true, true),
          fm1(columns[2], "Fm 1", Zelora::green, -1, -1, false, true, true),
          delay(columns[3], "Delay", Zelora::red, delayState, delayLed, false, true, true),
          fm2(columns[4], "Fm 2", Zelora::yellow, -1, -1, false, true, true)
    {
    }

    std::vector<UISection> entries()
    {
        // Each entry reads: section, width weight, row, height in rows, and the index in the
        // previous row of the section it sits under. Row 0 weighs 0.7 + 1 + 3 + 3 = 7.7, which the
        // page reports as maxRowWidth. FM 2's anchor 2 picks FM 1, the third section of row 0.
        return {{&synth, 0.7f, 0, 2.0f, 0},
                {&osc, 1.0f, 0, 2.0f, 0},
                {&fm1, 3.0f, 0, 1.0f, 0},
                {&delay, 3.0f, 0, 2.0f, 0},
                {&fm2, 3.0f, 1, 1.0f, 2}};
    }

    // The sections live here and entries() hands the page only pointers, so this struct must
    // outlive any Page built from it.
    Section synth, osc, fm1, delay, fm2;
};

TEST(Page, SynthesiserRowsAndAnchor)
{
    SynthSections s;
    Page page(s.entries(), "SYNTH");
    EXPECT_EQ(page.name, "SYNTH");
    // Row 0 weighs 7.7 and row 1 weighs only FM 2's 3, so the widest row sets the width unit.
    EXPECT_FLOAT_EQ(page.maxRowWidth, 7.7f);
    // Three row-0 sections have height 2, yet each row still counts as 1. A section's height
    // therefore tells how far it reaches down, not how tall its row is.
    EXPECT_FLOAT_EQ(page.totalHeight, 2.0f) << "row heights 1 and 1";
    // Building the page adopts every section as a visible child, including FM 2 in row 1.
    for (Section* section : {&s.synth, &s.osc, &s.fm1, &s.delay, &s.fm2})
    {
        EXPECT_EQ(section->getParentComponent(), &page);
        EXPECT_TRUE(section->isVisible());
    }

    // One width unit is 1400 / 7.7 ≈ 181.8 px, and one row is 400 / 2 = 200 px. SYNTH gets 0.7 ×
    // 181.8 ≈ 127. FM 1 starts at (0.7 + 1) × 181.8 ≈ 309 and spans 3 × 181.8 ≈ 545. The page's
    // own y of 98 does not move the children.
    page.setBounds(0, 98, 1400, 400);
    EXPECT_EQ(s.synth.getBounds(), juce::Rectangle<int>(0, 0, 127, 400)) << "height 2 reaches the bottom";
    EXPECT_EQ(s.osc.getBounds(), juce::Rectangle<int>(127, 0, 181, 400));
    EXPECT_EQ(s.fm1.getBounds(), juce::Rectangle<int>(309, 0, 545, 200));
    EXPECT_EQ(s.delay.getBounds(), juce::Rectangle<int>(854, 0, 545, 400));
    // FM 2 takes FM 1's x and width from its anchor, not from its own weight, and starts at row
    // 1's top, y 200.
    EXPECT_EQ(s.fm2.getBounds(), juce::Rectangle<int>(309, 200, 545, 200)) << "under FM 1, at half height";
}

TEST(Page, RowsStackWhenEveryHeightIsOne)
{
    SynthSections s;
    // Row weights 1 + 1 give a unit of 200 / 2 = 100 px, and three rows of 300 give 100 px each.
    // FM 1, weight 2, is anchored to index 1 (OSC), so it starts at x 100 and is 200 wide. DELAY's
    // anchor 0 is FM 1, so it also starts at x 100.
    Page page({{&s.synth, 1, 0, 1, 0}, {&s.osc, 1, 0, 1, 0}, {&s.fm1, 2, 1, 1, 1}, {&s.delay, 1, 2, 1, 0}}, "STACK");
    EXPECT_FLOAT_EQ(page.maxRowWidth, 2.0f);
    EXPECT_FLOAT_EQ(page.totalHeight, 3.0f);
    page.setSize(200, 300);
    EXPECT_EQ(s.osc.getBounds(), juce::Rectangle<int>(100, 0, 100, 100));
    EXPECT_EQ(s.fm1.getBounds(), juce::Rectangle<int>(100, 100, 200, 100)) << "anchored under the second";
    EXPECT_EQ(s.delay.getBounds(), juce::Rectangle<int>(100, 200, 100, 100)) << "under the only one of row 1";
}

// Broken designs (no sections, a first row other than 0, an anchor past the
// previous row, weights of 0) lay out what they can and never divide by zero.
TEST(Page, BrokenDesignsLayOutSafely)
{
    // With no sections both totals stay 0, and sizing the page must not divide by them.
    Page empty({}, "EMPTY");
    EXPECT_FLOAT_EQ(empty.maxRowWidth, 0.0f);
    EXPECT_FLOAT_EQ(empty.totalHeight, 0.0f);
    empty.setSize(100, 100);

    SynthSections s;
    // Anchor 5 is past the two sections of row 0, so FM 1 falls back to x 0 and keeps its own 1 ×
    // 100 px width.
    Page badAnchor({{&s.synth, 1, 0, 1, 0}, {&s.osc, 1, 0, 1, 0}, {&s.fm1, 1, 1, 1, 5}}, "BAD");
    badAnchor.setSize(200, 200);
    EXPECT_EQ(s.fm1.getBounds(), juce::Rectangle<int>(0, 100, 100, 100)) << "starts at the left, under the row";

    // A first row numbered 3 is still laid out at the top, from x 0.
    Page laterFirstRow({{&s.delay, 1, 3, 1, 0}, {&s.fm2, 1, 3, 1, 0}}, "LATE");
    laterFirstRow.setSize(200, 100);
    EXPECT_EQ(s.fm2.getBounds(), juce::Rectangle<int>(100, 0, 100, 100));

    SynthSections z;
    Page zero({{&z.synth, 0, 0, 0, 0}}, "ZERO");
    // The bounds are set before sizing the page, so unchanged bounds afterwards show the
    // zero-weight section was skipped entirely.
    z.synth.setBounds(1, 2, 3, 4);
    zero.setSize(100, 100);
    EXPECT_EQ(z.synth.getBounds(), juce::Rectangle<int>(1, 2, 3, 4)) << "nothing to lay out";
}

// The synthesiser page filled with controls, at the editor's default,
// smallest and largest sizes (design 1400 x 590, zoom 0.5 to 1.2).
class SynthPagePicture : public ::testing::TestWithParam<float>
{
};

TEST_P(SynthPagePicture, SectionsStateButtonAndLed)
{
    // Each zoom scales both the window and the page bounds below. At 0.5 the page is 700 × 205.
    const float zoom = GetParam();
    // The editor's size model for this window; the usual one afterwards.
    const TestSupport::ScopedWindowHeight editorSize(590.0f * zoom, 590.0f);

    Rig rig;
    ContainerBuilder builder;
    std::vector<std::unique_ptr<UIContainer>> owned;
    // Builds a container for the rig's parameter, keeps it alive in owned, and attaches it to the
    // rig's tree before handing the raw pointer to a section. The pointer stays valid because
    // owned outlives the page.
    const auto make = [&](int index, const char* label, int code, std::vector<std::string> names = {}) {
        owned.emplace_back(builder.build(rig.parameter(index), label, code, {}, std::move(names), {}));
        EXPECT_NE(owned.back(), nullptr) << label;
        owned.back()->attach(rig.tree());
        return owned.back().get();
    };
    // A slot is a parameter index with a height and a gap in its column; the fourth field is
    // always 1 here.
    const auto slot = [](int index, float height = 1, float gap = 0) { return UIParameter{index, height, gap, 1, {}}; };
    // Columns are given per section in SynthSections order. kLevel and kTime appear in OSC, DELAY
    // and FM 2, so those parameters get one control per section.
    std::vector<std::vector<UIColumn>> columns{
        {UIColumn{{slot(kShape), slot(kSteps)}, 1}},
        {UIColumn{{slot(kLevel), slot(kTime)}, 1}},
        {UIColumn{{slot(kTranspose)}, 1}, UIColumn{{slot(kAmount)}, 1}, UIColumn{{slot(kCutoff)}, 1}},
        {UIColumn{{slot(kResonance), slot(kLevel)}, 1}, UIColumn{{slot(kGain), slot(kTime)}, 1},
         UIColumn{{slot(kPresence), slot(kAmount)}, 1}},
        {UIColumn{{slot(kLevel)}, 1}, UIColumn{{slot(kTime)}, 1}, UIColumn{{slot(kTranspose)}, 1}},
    };
    // DELAY alone gets the state parameter and the LED.
    SynthSections s(columns, kActive, kActivity);
    Section* sections[] = {&s.synth, &s.osc, &s.fm1, &s.delay, &s.fm2};
    const char* labels[] = {"Wave",   "Steps",  "Level",     "Time", "Transpose",
                            "Amount", "Cutoff", "Resonance", "Gain", "Presence"};
    const int indices[] = {kShape, kSteps, kLevel, kTime, kTranspose, kAmount, kCutoff, kResonance, kGain, kPresence};
    // Each section gets a control only for the parameters its columns hold, so make is called once
    // per section that needs a parameter. kShape is the only one built with code 16 and three
    // value names; the rest use code 2.
    for (Section* section : sections)
        for (int k = 0; k < 10; ++k)
            if (section->containsParam(indices[k]))
                section->addControl(indices[k], indices[k] == kShape
                                                    ? make(kShape, labels[k], 16, {"Sine", "Tri", "Saw"})
                                                    : make(indices[k], labels[k], 2));
    // The state button (code 4) and the LED (code 15) are added outside the column loop, only to
    // DELAY.
    s.delay.addControl(kActive, make(kActive, "Delay state", 4));
    s.delay.addControl(kActivity, make(kActivity, "Activity", 15));
    // initControls runs only after every addControl, so each section sees its full set.
    for (Section* section : sections)
        section->initControls();

    // The state is switched on, and the activity cell is written through writeCell before
    // painting, so the picture shows the section switched on.
    rig.setValue(kActive, 1.0f);
    rig.writeCell(kActivity, 1.0f);
    Page page(s.entries(), "SYNTH");
    const int w = static_cast<int>(1400 * zoom), h = static_cast<int>(411 * zoom);
    page.setBounds(0, 0, w, h);
    // One tick per control makes each pick up the rig's values before the page is painted.
    for (auto& control : owned)
        Rig::tick(*control);

    auto image = TestSupport::makeCanvas(w, h, Zelora::background);
    {
        juce::Graphics g(image);
        page.paintEntireComponent(g, true);
    }
    TestSupport::savePicture(image, "synth-page-" + juce::String(zoom, 1));

    // FM 2 stands under FM 1 at half height, tinted in its own colour;
    // DELAY reaches the bottom.
    const int half = h / 2;
    EXPECT_EQ(s.fm2.getY(), half);
    EXPECT_EQ(s.delay.getBottom(), h);
    // The expected section tint is 21% of the section colour over the background, checked within a
    // tolerance of 4.
    const auto tint = [](juce::Colour c) { return Zelora::background.interpolatedWith(c, 0.21f); };
    EXPECT_TRUE(pixelNear(image, s.fm2.getX() + 2, half + 1, tint(Zelora::yellow), 4));
    EXPECT_TRUE(pixelNear(image, s.fm1.getX() + 2, 1, tint(Zelora::green), 4));
    EXPECT_TRUE(pixelNear(image, s.delay.getX() + s.delay.getWidth() / 2, 1, tint(Zelora::red), 4));
}

// Naming the instances by index gives readable test names in place of float values.
INSTANTIATE_TEST_SUITE_P(Zooms, SynthPagePicture, ::testing::Values(1.0f, 0.5f, 1.2f), [](const auto& info) {
    return info.index == 0   ? std::string("Default")
           : info.index == 1 ? std::string("Smallest")
                             : std::string("Largest");
});
} // namespace
