/*
 * Draws the product name and, under it, the version, both sized from the button's height less a
 * 2-pixel inset: the name at 72% of that height, top-left, and the version at 42%, bottom-left.
 */
#include "LookAndFeel/AppNameButtonLookAndFeel.h"

#include <algorithm>

#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"

void AppNameButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // std::max keeps the box from going negative on a button smaller than 4 pixels.
    const juce::Rectangle<int> box(2, 2, std::max(0, button.getWidth() - 4), std::max(0, button.getHeight() - 4));
    const float h = (float)box.getHeight();

    auto font = Zelora::getFontLight();
    font.setHeight(0.72f * h);
    g.setFont(font);
    g.setColour(juce::Colours::white);
    g.drawFittedText(ZELORA_PRODUCT_NAME, box, juce::Justification::topLeft, 2);

    font.setHeight(0.42f * h);
    g.setFont(font);
    g.setColour(Zelora::blue);
    g.drawFittedText(juce::String("v") + ZELORA_VERSION_STRING, box, juce::Justification::bottomLeft, 2);
}
