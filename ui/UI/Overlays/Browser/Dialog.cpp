/*
 * Base for the browser's dialogs. paint dims the full area and draws a frame around box, which
 * each derived dialog sets in its resized. colourButton and truncated are helpers for the derived
 * dialogs' buttons and layout.
 */
#include "UI/Overlays/Browser/Dialog.h"

#include <algorithm>

#include "LookAndFeel/Palette.h"

void Dialog::paint(juce::Graphics& g)
{
    const float corner = 0.015f * (float)getHeight();
    g.setColour(Zelora::background.withAlpha(0.5f));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), corner);

    // A box of (300, 200, 400, 100) gives the frame (260, 190, 480, 120); the sizes never go
    // negative.
    const juce::Rectangle<float> frame(box.getX() - 0.1f * box.getWidth(), box.getY() - 0.1f * box.getHeight(),
                                       std::max(0.0f, 1.2f * box.getWidth()), std::max(0.0f, 1.2f * box.getHeight()));
    g.setColour(Zelora::blue.darker(2.0f));
    g.fillRoundedRectangle(frame, corner);
}

void Dialog::colourButton(juce::TextButton& button, juce::Colour textColourOn)
{
    button.setColour(juce::TextButton::buttonColourId, Zelora::background.brighter(0.04f));
    button.setColour(juce::TextButton::buttonOnColourId, Zelora::background);
    button.setColour(juce::TextButton::textColourOnId, textColourOn);
}

juce::Rectangle<int> Dialog::truncated(float x, float y, float w, float h)
{
    return {(int)x, (int)y, (int)w, (int)h};
}
