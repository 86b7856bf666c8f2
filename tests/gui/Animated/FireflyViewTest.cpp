// The pitch display: note, deviation and frequency texts, labels and wings
// refreshed from the cell on the editor tick, and the wings sized and
// darkened by the two amounts.

#include <cmath>

#include <gtest/gtest.h>

#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "support/ControlRig.h"
#include "support/LookAndFeelRig.h"
#include "support/RepaintCounter.h"
#include "support/ScopedCommaLocale.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

juce::StringArray lines(const juce::String& text)
{
    return juce::StringArray::fromLines(text);
}

TEST(FireflyPitchText, NoteDeviationAndFrequency)
{
    // 440 Hz is note 69 to within single precision: the deviation is tiny
    // and may carry a minus sign.
    const auto a4 = lines(FireflyViewContainer::pitchText(440.0f));
    ASSERT_EQ(a4.size(), 3);
    EXPECT_EQ(a4[0], "A4");
    EXPECT_NEAR(a4[1].getFloatValue(), 0.0f, 0.005f);
    EXPECT_EQ(a4[1].length(), a4[1].startsWith("-") ? 5 : 4) << "two decimals";
    EXPECT_EQ(a4[2], "440.0Hz");

    EXPECT_EQ(FireflyViewContainer::pitchText(450.0f), "A4\n+0.39\n450.0Hz");
    EXPECT_EQ(FireflyViewContainer::pitchText(460.0f), "A#4\n-0.23\n460.0Hz");
    EXPECT_EQ(FireflyViewContainer::pitchText(261.63f), "C4\n+0.00\n261.6Hz");
}

// A host that sets a comma locale, for C or for C++ too, changes no text.
TEST(FireflyPitchText, KeepsThePointUnderAHostsLocale)
{
    using Scope = TestSupport::ScopedCommaLocale::Scope;
    for (const auto scope : {Scope::cLocale, Scope::cAndCppLocales})
    {
        TestSupport::ScopedCommaLocale comma(scope);
        ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
        EXPECT_EQ(FireflyViewContainer::pitchText(450.0f), "A4\n+0.39\n450.0Hz");
        EXPECT_EQ(FireflyViewContainer::pitchText(460.0f), "A#4\n-0.23\n460.0Hz");
        EXPECT_EQ(FireflyViewContainer::pitchText(1234.5f), "D#6\n-0.14\n1234.5Hz");
    }
}

class Firefly : public ::testing::Test
{
protected:
    Firefly()
    {
        parent.setBounds(0, 0, 400, 500);
        parent.addAndMakeVisible(firefly);
        firefly.setBounds(0, 0, 400, 200);
        firefly.attach(rig.tree());
    }
    ~Firefly() override { parent.removeChildComponent(&firefly); }

    void write(float amount0, float amount1, float pitch0, float pitch1)
    {
        rig.writeCell(kPitchDisplay, amount0, 0);
        rig.writeCell(kPitchDisplay, amount1, 1);
        rig.writeCell(kPitchDisplay, pitch0, 2);
        rig.writeCell(kPitchDisplay, pitch1, 3);
    }

    TestSupport::ScopedWindowHeight size{300.0f};
    Rig rig;
    juce::Component parent;
    FireflyViewContainer firefly{rig.uiParameter(kPitchDisplay), "Pitch"};
};

TEST_F(Firefly, LabelsSitInTheBottomCornersSizedByTheParent)
{
    // 0.18 x the parent's 500: 90 pixels high.
    EXPECT_EQ(firefly.leftLabel->getBounds(), juce::Rectangle<int>(0, 110, 100, 90));
    EXPECT_EQ(firefly.rightLabel->getBounds(), juce::Rectangle<int>(300, 110, 100, 90));
    EXPECT_FLOAT_EQ(firefly.leftLabel->getFont().getHeight(), 27.0f);
    EXPECT_EQ(firefly.leftLabel->findColour(juce::Label::textColourId), Zelora::green);
    EXPECT_EQ(firefly.rightLabel->findColour(juce::Label::textColourId), Zelora::blue);
    EXPECT_TRUE(firefly.leftLabel->getText().isEmpty()) << "no pitch yet";
}

// A pitch alone changes its label; only an amount repaints the container
// (and so moves the wings).
TEST_F(Firefly, PitchesRelabelAmountsRepaint)
{
    auto* log = new TestSupport::RepaintCounter();
    firefly.setCachedComponentImage(log); // owned by the container
    std::vector<TestSupport::RepaintCounter*> wings;
    for (auto* wing : firefly.wings)
    {
        wings.push_back(new TestSupport::RepaintCounter());
        wing->setCachedComponentImage(wings.back());
        wings.back()->count = 0;
    }
    log->whole = 0;

    write(0.0f, 0.0f, 440.0f, 450.0f);
    Rig::tick(firefly);
    EXPECT_TRUE(firefly.leftLabel->getText().startsWith("A4\n"));
    EXPECT_EQ(firefly.rightLabel->getText(), "A4\n+0.39\n450.0Hz");
    EXPECT_EQ(log->whole, 0) << "a pitch change repaints no wing";
    for (auto* w : wings)
        EXPECT_EQ(w->count, 0);

    write(0.5f, 0.0f, 440.0f, 450.0f);
    Rig::tick(firefly);
    EXPECT_EQ(log->whole, 1);
    Rig::tick(firefly, 3);
    EXPECT_EQ(log->whole, 1) << "nothing new";
}

// q = 100: a wing spans a quarter of the width at amount 0 and closes
// towards the centre line as its amount reaches 1, darker as it goes.
TEST_F(Firefly, WingsShrinkAndDarkenWithTheirAmounts)
{
    const juce::Colour white = juce::Colours::white;
    const juce::Colour clear = juce::Colours::transparentBlack;
    struct Case
    {
        float upper, lower;
        juce::Rectangle<int> wing0, wing1;
        std::vector<TestSupport::Probe> probes;
    };
    const Case cases[] = {
        // Inside the upper outline at (500, 380) of 1000 and the lower at (400, 680).
        {0.0f,
         0.0f,
         {100, 0, 99, 200},
         {200, 0, 100, 200},
         {{251, 76, Zelora::blue}, {148, 76, Zelora::blue}, {241, 136, white}, {158, 136, white}}},
        {0.5f,
         1.0f,
         {150, 0, 49, 200},
         {200, 0, 50, 200},
         {{225, 76, Zelora::blue.darker(1.0f - std::cos(std::sqrt(0.5f)))}, {241, 136, clear}, {158, 136, clear}}},
        {1.0f, 1.0f, {200, 0, 0, 200}, {200, 0, 0, 200}, {{251, 76, clear}, {199, 76, clear}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "amounts " << c.upper << ", " << c.lower);
        write(c.upper, c.lower, 0.0f, 0.0f);
        Rig::tick(firefly);
        const auto image = Rig::paint(firefly);
        EXPECT_EQ(firefly.wings[0]->getBounds(), c.wing0);
        EXPECT_EQ(firefly.wings[1]->getBounds(), c.wing1);
        EXPECT_EQ(firefly.wings[2]->getWidth(), firefly.wings[3]->getWidth() - (c.lower < 1.0f ? 1 : 0));
        for (const auto& p : c.probes)
            EXPECT_TRUE(TestSupport::pixelNear(image, (int)p.x, (int)p.y, p.colour, 10));
    }
}
} // namespace
