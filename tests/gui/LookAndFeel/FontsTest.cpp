// The embedded Oswald faces load from their own data and draw text.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/Fonts.h"
#include "support/PixelProbe.h"

namespace
{
// Draws "I" in white at height 120 and returns the image and the centre of
// the glyph's outline, so that the probe sits inside the stem, away from its
// anti-aliased edges.
struct DrawnStem
{
    juce::Image image;
    juce::Point<float> centre;
    int stemWidth;
};

DrawnStem drawStem(const juce::Font& base)
{
    auto font = base;
    font.setHeight(120.0f);
    auto image = TestSupport::makeCanvas(120, 160);
    const float baseline = 130.0f;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "I", 20.0f, baseline);
    juce::Path outline;
    glyphs.createPath(outline);
    {
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawSingleLineText("I", 20, (int)baseline);
    }
    const auto centre = outline.getBounds().getCentre();
    int width = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        width += image.getPixelAt(x, juce::roundToInt(centre.y)).getAlpha() > 128 ? 1 : 0;
    return {image, centre, width};
}

TEST(Fonts, BothFacesLoadFromTheirOwnData)
{
    struct Face
    {
        const char* name;
        const juce::Font& font;
        const char* style;
    };
    const Face faces[] = {{"light", Zelora::getFontLight(), "Light"}, {"bold", Zelora::getFontBold(), "Bold"}};
    for (const auto& face : faces)
    {
        SCOPED_TRACE(face.name);
        auto typeface = face.font.getTypefacePtr();
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), "Oswald");
        EXPECT_TRUE(typeface->getStyle().containsIgnoreCase(face.style)) << typeface->getStyle();

        const auto drawn = drawStem(face.font);
        EXPECT_TRUE(TestSupport::pixelNear(drawn.image, drawn.centre, juce::Colours::white, 16));
        EXPECT_TRUE(TestSupport::pixelNear(drawn.image, 2, 2, juce::Colours::transparentBlack));
    }
    // The same object on every call: one shared font.
    EXPECT_EQ(&Zelora::getFontLight(), &Zelora::getFontLight());
}

TEST(Fonts, BoldStemIsWiderThanLight)
{
    const auto light = drawStem(Zelora::getFontLight());
    const auto bold = drawStem(Zelora::getFontBold());
    EXPECT_GT(light.stemWidth, 4);
    EXPECT_GT(bold.stemWidth, light.stemWidth + 3);
}

TEST(Fonts, CopiesTakeTheirOwnHeight)
{
    auto copy = Zelora::getFontLight();
    copy.setHeight(33.0f);
    EXPECT_FLOAT_EQ(copy.getHeight(), 33.0f);
    EXPECT_NE(Zelora::getFontLight().getHeight(), 33.0f);
    EXPECT_EQ(copy.getTypefacePtr(), Zelora::getFontLight().getTypefacePtr());
}
} // namespace
