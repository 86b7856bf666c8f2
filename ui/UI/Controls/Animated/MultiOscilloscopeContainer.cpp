/*
 * Hosts one curves view that fills the area inside the container's margins, and repaints it on the
 * editor tick only after the delay time has changed. setDelayTime writes the view's delayTime and
 * raises needsRepaint; update repaints once and clears the flag.
 */
#include "UI/Controls/Animated/MultiOscilloscopeContainer.h"

#include "Common/Parameters/ParameterBase.h"

MultiOscilloscopeContainer::MultiOscilloscopeContainer(ZeloraDSP::ParameterUI* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    curvesView = new MultiCurvesComponent();
    addAndMakeVisible(curvesView);
    needsUpdate = true;
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer()
{
    delete curvesView;
}

void MultiOscilloscopeContainer::setDelayTime(float delayTime)
{
    // An equal time raises no flag, so setting an unchanged value on every tick costs no repaint.
    if (curvesView->delayTime == delayTime)
        return;
    curvesView->delayTime = delayTime;
    needsRepaint = true;
}

void MultiOscilloscopeContainer::update()
{
    if (!needsRepaint)
        return;
    repaint();
    needsRepaint = false;
}

// The base's layout does not run: the title keeps empty bounds.
void MultiOscilloscopeContainer::resized()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // The view is the size less both margins on each axis: a width of 200 with margins 4 and 6
    // gives a view 190 wide at x 4.
    curvesView->setBounds((int)L, (int)T, (int)(W - (L + R)), (int)(H - (T + B)));
}
