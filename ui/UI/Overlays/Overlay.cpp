/*
 * Paints the overlay panel, sizes its content area, and hides the overlay on presses outside that
 * area.
 */
#include "UI/Overlays/Overlay.h"

#include "LookAndFeel/Palette.h"

void Overlay::paint(juce::Graphics& g)
{
    g.setColour(Zelora::background.withAlpha(backgroundAlpha));
    // Corner radius scales with the height: a 400-pixel-high area gets 6-pixel corners.
    g.fillRoundedRectangle(contentArea.toFloat(), 0.015f * (float)contentArea.getHeight());
}

void Overlay::resized()
{
    contentArea = getLocalBounds();
}

void Overlay::mouseDown(const juce::MouseEvent& event)
{
    // Presses on listened-to children arrive in the child's coordinates.
    if (!contentArea.contains(event.getEventRelativeTo(this).getPosition()))
        setVisible(false);
}
