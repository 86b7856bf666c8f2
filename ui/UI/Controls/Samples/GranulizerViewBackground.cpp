/*
 * Paints a floor grid in perspective, built into gridPath on the first paint after each resize and
 * then reused. Every point is projected by GrainsComponent::spaceToScreen at height -4, below the
 * eye.
 */
#include "UI/Controls/Samples/GranulizerViewBackground.h"

#include "LookAndFeel/Palette.h"
#include "UI/Controls/Samples/GrainsComponent.h"

void GranulizerViewBackground::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    if (gridPath.isEmpty())
    {
        const auto line = [this, W, H](float x0, float z0, float x1, float z1) {
            const float from[3] = {x0, -4.0f, z0};
            const float to[3] = {x1, -4.0f, z1};
            gridPath.startNewSubPath(GrainsComponent::spaceToScreen(W, H, from));
            gridPath.lineTo(GrainsComponent::spaceToScreen(W, H, to));
        };
        // Lines along the depth at x = -24 to 24 in steps of 3, from depth 0.1 to 14.
        for (int i = -8; i <= 8; ++i)
            line(3.0f * (float)i, 0.1f, 3.0f * (float)i, 14.0f);
        // Lines across at depths 2, 4 … 14.
        for (int i = 1; i <= 7; ++i)
            line(-24.0f, 2.0f * (float)i, 24.0f, 2.0f * (float)i);
    }
    g.setColour(Zelora::blue.darker(0.4f));
    g.strokePath(gridPath, juce::PathStrokeType(0.5f));
}

void GranulizerViewBackground::resized()
{
    // Clearing forces the next paint to rebuild the grid for the new size.
    gridPath.clear();
}
