/*
 * Draws a triangular arrow in the button's colour over a drop shadow. The arrow and shadow for the
 * up and down states are both prepared in resized, so painting only draws the image and fills the
 * path. Right-button presses, drags and releases are swallowed before they reach the ArrowButton
 * base, so a right click never clicks the button.
 */
#include "UI/Controls/Buttons/CustomArrowButton.h"

CustomArrowButton::CustomArrowButton(const juce::String& name, float direction, juce::Colour colour)
    : juce::ArrowButton(name, direction, colour), color(colour)
{
    path.addTriangle(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    // Direction is in turns, multiplied by 2π: 0.5 rotates the right-pointing triangle half a turn
    // about the unit square's centre, so it points left.
    path.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

void CustomArrowButton::setColor(juce::Colour colour)
{
    color = colour;
    repaint();
}

void CustomArrowButton::layOut(Drawn& drawn, bool isDown) const
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float d = isDown ? 1.0f : 0.0f;
    // A width of 30 gives a 20-pixel square starting 5 pixels from the left; d moves it one pixel
    // right and down while pressed.
    const float s = w - 10.0f;
    drawn.arrow = path;
    drawn.shadow = {};
    // A width of 10 or less, or an empty size, leaves no arrow and an invalid shadow image, which
    // paintButton then skips.
    if (!(s > 0.0f) || getWidth() <= 0 || getHeight() <= 0)
    {
        drawn.arrow.clear();
        return;
    }
    const juce::Rectangle<float> box(5.0f + d, (h - s) / 2.0f + d, s, s);
    drawn.arrow.applyTransform(drawn.arrow.getTransformToScaleToFit(box, false, juce::Justification::centred));

    // A transparent image the size of the button, so paintButton can draw it at 0, 0.
    drawn.shadow = juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g(drawn.shadow);
    // The shadow's radius is 4 when up and 2 when down, so a pressed arrow sits closer to its
    // shadow.
    juce::DropShadow(juce::Colours::black.withAlpha(0.3f), isDown ? 2 : 4, {}).drawForPath(g, drawn.arrow);
}

void CustomArrowButton::resized()
{
    layOut(up, false);
    layOut(down, true);
}

void CustomArrowButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    const auto& drawn = isButtonDown ? down : up;
    if (drawn.shadow.isValid())
        g.drawImageAt(drawn.shadow, 0, 0);
    g.setColour(color);
    g.fillPath(drawn.arrow);
}

void CustomArrowButton::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::ArrowButton::mouseDown(event);
}

void CustomArrowButton::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::ArrowButton::mouseDrag(event);
}

// The release of a right press still names the right button.
void CustomArrowButton::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::ArrowButton::mouseUp(event);
}
