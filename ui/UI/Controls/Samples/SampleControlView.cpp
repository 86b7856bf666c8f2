/*
 * Lays out and draws the sample strip's three markers and its loop shading. Each marker stores its
 * own value while dragged and calls onValueChanged, which reports to the delegate and lays the
 * markers out again from their values. The setters store a value and call resized(), since a
 * marker's position comes only from its value there. Looping shows the loop-start marker and the
 * shading; the crossfade only changes the shading's shape.
 */
#include "UI/Controls/Samples/SampleControlView.h"

#include "LookAndFeel/CommonLookAndFeel.h"

SampleControlView::SampleControlView(SampleControlViewDelegate* newDelegate) : delegate(newDelegate)
{
    setInterceptsMouseClicks(false, true);
    // Start and loop start are type 0, their body right of the position; the end is type 1, its
    // body left of it.
    cursors[0] = new SampleCursor(0, 0);
    cursors[1] = new SampleCursor(1, 1);
    cursors[2] = new SampleCursor(0, 2);
    cursors[0]->mainColor = Zelora::red;
    cursors[1]->mainColor = Zelora::yellow;
    cursors[2]->mainColor = Zelora::orange;
    // Loop start first, start last: the start marker lies on top.
    for (int i = cursorCount; i-- > 0;)
    {
        cursors[i]->delegate = this;
        addAndMakeVisible(cursors[i]);
    }
    // The loop-start marker stays hidden until looping is switched on.
    cursors[2]->setVisible(isLooping);
}

SampleControlView::~SampleControlView()
{
    for (auto* cursor : cursors)
        delete cursor;
}

void SampleControlView::setStart(float value)
{
    cursors[0]->value = value;
    // resized() moves the marker to its new value.
    resized();
}

void SampleControlView::setEnd(float value)
{
    cursors[1]->value = value;
    resized();
    repaint();
}

void SampleControlView::setLoopStart(float value)
{
    cursors[2]->value = value;
    resized();
    repaint();
}

void SampleControlView::setIsLooping(bool looping)
{
    isLooping = looping;
    cursors[2]->setVisible(looping);
    repaint();
}

void SampleControlView::setCrossfade(float value)
{
    crossfade = value;
    repaint();
}

void SampleControlView::setTouchPosition(float position)
{
    touchPosition = position;
    repaint();
}

void SampleControlView::setIsInteracting(bool interacting)
{
    isInteracting = interacting;
    repaint();
}

// The loop is shaded from the loop-start to the end marker; the crossfade
// narrows its top edge by half the loop's width times the crossfade on each
// side.
void SampleControlView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    if (isLooping)
    {
        const float a = cursors[2]->value;
        const float b = cursors[1]->value;
        // With W = 400, loop 0.25 to 0.75 and crossfade 0.5, the inset is 400 × 0.5 × 0.5 × 0.5 =
        // 50: the bottom spans 100 to 300, the top 150 to 250.
        const float inset = W * (b - a) * 0.5f * crossfade;
        juce::Path shading;
        shading.startNewSubPath(W * a, H);
        shading.lineTo(W * b, H);
        shading.lineTo(W * b - inset, 0.0f);
        shading.lineTo(W * a + inset, 0.0f);
        shading.closeSubPath();
        g.setColour(Zelora::blue.withAlpha(0.2f));
        g.fillPath(shading);
    }
    if (isInteracting)
    {
        g.setColour(Zelora::orange);
        const float x = W * touchPosition;
        g.drawLine(x, 0.0f, x, H, CommonLookAndFeel::getLineWidth());
    }
}

void SampleControlView::resized()
{
    const float W = (float)getWidth();
    const float lw = CommonLookAndFeel::getLineWidth();
    // Marker width is cursorWidthFactor line widths, truncated to whole pixels.
    const int w = (int)(cursorWidthFactor * lw);
    for (auto* cursor : cursors)
    {
        // A type 0 marker has its left edge on its position, any other its right edge: with W =
        // 400, value 0.75 and a line width of 1, the end marker starts at x = 293.
        const float x = cursor->type == 0 ? W * cursor->value : W * cursor->value - cursorWidthFactor * lw;
        cursor->setBounds((int)x, 0, w, getHeight());
    }
}

// The dragged cursor has already stored the value; this reports it and lays the markers out again.
void SampleControlView::onValueChanged(int cursorIndex, float value)
{
    if (delegate != nullptr)
    {
        switch (cursorIndex)
        {
        case 0:
            delegate->onStartValueChanged(value);
            break;
        case 1:
            delegate->onEndValueChanged(value);
            break;
        case 2:
            delegate->onLoopStartValueChanged(value);
            break;
        // An unknown index reports nothing but still triggers layout and repaint.
        default:
            break;
        }
    }
    resized();
    repaint();
}
