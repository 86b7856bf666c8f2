/*
 * Paints rounded buttons entirely from each button's own text-button colour ids and ignores the
 * colour the framework passes in. Push buttons get a quarter-height corner and a fixed 2 px
 * outline. Toggles get a pill inset by a pixel or two, an optional outline and white text in the
 * shared value font, so their text follows the size model while push-button and label fonts follow
 * only their own height.
 */
#include "LookAndFeel/PresetButtonLookAndFeel.h"

#include <algorithm>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Fonts.h"

namespace
{
juce::Font lightFont(float height)
{
    auto font = Zelora::getFontLight();
    font.setHeight(height);
    return font;
}
} // namespace

juce::Font PresetButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    // Text is 70% of the button's height, for example 21 px for a 30 px button.
    return lightFont(0.7f * (float)buttonHeight);
}

juce::Font PresetButtonLookAndFeel::getLabelFont(juce::Label& label)
{
    return lightFont(0.8f * (float)label.getHeight());
}

void PresetButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool isHighlighted, bool isDown)
{
    auto colour = button.findColour(juce::TextButton::buttonColourId);
    if (isDown)
        colour = button.findColour(juce::TextButton::buttonOnColourId);
    else if (isHighlighted)
        colour = colour.brighter(0.08f);
    const auto bounds = button.getLocalBounds().toFloat();
    // Integer division: a 30 px button gets a 7 px corner.
    const float corner = (float)(button.getHeight() / 4);
    g.setColour(colour);
    g.fillRoundedRectangle(bounds, corner);
    auto outline = button.findColour(juce::TextButton::textColourOnId);
    if (!button.isEnabled())
        outline = outline.darker(0.4f);
    g.setColour(outline);
    g.drawRoundedRectangle(bounds, corner, 2.0f);
}

void PresetButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool)
{
    auto colour = button.findColour(button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId);
    if (isHighlighted)
        colour = colour.brighter(0.08f);
    // The box is inset 2 px left and right and 1 px top and bottom. The clamp keeps a button
    // smaller than the inset from getting a negative box.
    const juce::Rectangle<int> box(2, 1, std::max(0, button.getWidth() - 4), std::max(0, button.getHeight() - 2));
    // Half the box height rounds the ends fully into a pill.
    const float corner = (float)(box.getHeight() / 2);
    g.setColour(colour);
    g.fillRoundedRectangle(box.toFloat(), corner);

    const auto outline = button.findColour(juce::TextButton::textColourOffId);
    if (outline != juce::Colours::transparentBlack)
    {
        g.setColour(outline);
        g.drawRoundedRectangle(box.toFloat(), corner, 0.04f * (float)box.getHeight());
    }

    auto font = CommonLookAndFeel::getValueFont();
    // Capped at 60% of the box: a 30 px button has a 28 px box and at most 16.8 px text, which
    // drawFittedText may still split over two lines.
    font.setHeight(std::min(font.getHeight(), 0.6f * (float)box.getHeight()));
    g.setFont(font);
    g.setColour(juce::Colours::white);
    g.drawFittedText(button.getButtonText(), box, juce::Justification::centred, 2);
}
