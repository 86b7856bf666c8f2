/*
 * Draws one draggable marker and turns left-button drags into positions over the parent. mouseDown
 * arms the drag, mouseDrag stores the clamped fraction in value and tells the delegate, mouseUp
 * disarms it. The marker never moves itself; its parent places it again from value.
 */
#include "UI/Controls/Samples/SampleCursor.h"

#include "LookAndFeel/CommonLookAndFeel.h"

SampleCursor::SampleCursor(int cursorType, int index) : type(cursorType), cursorIndex(index)
{
}

void SampleCursor::mouseDown(const juce::MouseEvent& event)
{
    // Only a left press starts a drag.
    if (!event.mods.isLeftButtonDown())
        return;
    isDragging = true;
    repaint();
}

void SampleCursor::mouseDrag(const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();
    // A parent of zero width would divide by zero below.
    if (!event.mods.isLeftButtonDown() || !isDragging || parent == nullptr || parent->getWidth() <= 0)
        return;
    // Measured over the parent, because the marker itself moves while dragged.
    const float x = event.getEventRelativeTo(parent).position.x;
    // With a parent 400 wide, x = 100 gives 0.25 and x = 500 is clamped to 1.
    value = juce::jlimit(0.0f, 1.0f, x / (float)parent->getWidth());
    if (delegate != nullptr)
        delegate->onValueChanged(cursorIndex, value);
}

void SampleCursor::mouseUp(const juce::MouseEvent&)
{
    if (!isDragging)
        return;
    isDragging = false;
    repaint();
}

void SampleCursor::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const juce::Colour colour = isDragging ? Zelora::white : mainColor;

    juce::Path bracket;
    // Type 0 is open on the right: top edge drawn leftwards, down the left side, then back along
    // the bottom.
    if (type == 0)
    {
        bracket.startNewSubPath(W, 0.0f);
        bracket.lineTo(0.0f, 0.0f);
        bracket.lineTo(0.0f, H);
        bracket.lineTo(W, H);
    }
    else
    {
        bracket.startNewSubPath(0.0f, 0.0f);
        bracket.lineTo(W, 0.0f);
        bracket.lineTo(W, H);
        bracket.lineTo(0.0f, H);
    }
    g.setColour(colour);
    g.strokePath(bracket, juce::PathStrokeType(2.0f * CommonLookAndFeel::getLineWidth()));

    // The gradient is opaque at the position edge, left for type 0 and right for type 1, and fades
    // out across the width.
    const float edge = type == 0 ? 0.0f : W;
    g.setGradientFill(juce::ColourGradient(colour, edge, 0.0f, colour.withAlpha(0.0f), W - edge, 0.0f, false));
    g.fillRect(getLocalBounds());
}
