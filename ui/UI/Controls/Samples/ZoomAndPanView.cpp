#include "UI/Controls/Samples/ZoomAndPanView.h"

#include <algorithm>

void ZoomAndPanView::initContentView(juce::Component* contentView)
{
    content = contentView;
    if (content != nullptr)
        addAndMakeVisible(content);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resetBounds()
{
    visibleArea = {0.0f, 0.0f, 1.0f, 1.0f};
    updateView();
}

void ZoomAndPanView::resized()
{
    updateView();
}

void ZoomAndPanView::onZoomAndPanChanged(float, float, float)
{
}

void ZoomAndPanView::warpPointer(juce::Point<int> screenPosition)
{
    juce::Desktop::setMousePosition(screenPosition);
}

bool ZoomAndPanView::canInteract() const
{
    return getWidth() > 0 && getHeight() > 0;
}

// With x and w the content's offset and width in view widths:
//  1. the vertical drag changes the width by d = dy x w x zoomSpeed, kept so
//     that the new width w' stays within 1 .. zoomLimit (1 wins should the
//     limit be set below 1);
//  2. the anchor a is the content fraction under the last position;
//  3. the offset moves by the horizontal drag plus a x d, which keeps the
//     anchor under the mouse while zooming, limited so that the content
//     covers the view: 1 - w' <= x' <= 0.
void ZoomAndPanView::updateView()
{
    const float x = visibleArea.getX();
    const float w = visibleArea.getWidth();

    float d = (dragStart.y - dragCurrent.y) * w * zoomSpeed;
    d = std::min(std::max(d, w - zoomLimit), w - 1.0f);
    const float newWidth = w - d;

    const float anchor = (dragStart.x - x) / w;
    float shift = (dragCurrent.x - dragStart.x) + anchor * d;
    shift = std::min(std::max(shift, 1.0f - newWidth - x), -x);
    const float newX = x + shift;

    visibleArea = {newX, 0.0f, newWidth, 1.0f};
    dragStart = dragCurrent;

    const float viewWidth = (float)getWidth();
    if (content != nullptr)
        content->setBounds((int)(newX * viewWidth), 0, (int)(newWidth * viewWidth), getHeight());

    onZoomAndPanChanged(-newX / newWidth, (1.0f - newX) / newWidth, anchor);
}

void ZoomAndPanView::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || !canInteract())
        return;
    pressed = true;
    onInteractionStarted();
    setMouseCursor(juce::MouseCursor::NoCursor);
    pressScreenPosition = event.getScreenPosition();

    const float viewWidth = (float)getWidth();
    const auto position = event.getPosition().toFloat();
    dragStart = dragCurrent = {position.x / viewWidth, position.y / (float)getHeight()};
    if (content != nullptr)
        visibleArea = {(float)content->getX() / viewWidth, 0.0f, (float)content->getWidth() / viewWidth, 1.0f};
    // A content narrower than the view (laid out by someone else) is taken
    // back to the nearest valid state.
    if (!(visibleArea.getWidth() >= 1.0f))
        visibleArea = {0.0f, 0.0f, 1.0f, 1.0f};
    updateView();
}

void ZoomAndPanView::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || !pressed || !canInteract())
        return;
    const auto position = event.getPosition().toFloat();
    dragCurrent = {position.x / (float)getWidth(), position.y / (float)getHeight()};
    updateView();
}

void ZoomAndPanView::mouseUp(const juce::MouseEvent& event)
{
    // Only the release of a press this view took: a release alone must not
    // move the pointer.
    if (!event.mods.isLeftButtonDown() || !pressed)
        return;
    pressed = false;
    onInteractionEnded();
    warpPointer({event.getScreenPosition().x, pressScreenPosition.y});
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}
