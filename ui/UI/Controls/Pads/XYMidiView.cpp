/*
 * Sets the performance pad's defaults: thumb always shown, hold on, centred rest.
 */
#include "UI/Controls/Pads/XYMidiView.h"

XYMidiView::XYMidiView()
{
    drawOnlyWhileDown = false;
    fillBackground = false;
    hold.store(true, std::memory_order_relaxed);
    xRestLocation = 0.5f;
    yRestLocation = 0.5f;
}
