/*
 * Builds the band control and wires it. The constructor creates the view and its two settings.
 * attach binds both ids, gives the view the tree's parameters and places both edges at once.
 * Listener calls, ticks and grey state pass straight to the view, and a right press hands the
 * edges to the delegate.
 */
#include "UI/Controls/Sliders/DoubleSliderContainer.h"

#include "Common/Parameters/Parameter.h"

DoubleSliderContainer::DoubleSliderContainer(ZeloraDSP::Parameter* low, ZeloraDSP::Parameter* high,
                                             std::string newTitle, std::vector<juce::Colour> colours)
    : UIContainer(low, std::move(newTitle))
{
    // needsUpdate asks the editor to tick this container; update then passes the tick on to the
    // view.
    view = new DoubleSliderView();
    needsUpdate = true;
    addAndMakeVisible(view);
    view->lowParameter = low;
    view->highParameter = high;
    // The view's destructor deletes both settings.
    view->lowSettings = new DoubleSliderView::ParameterSettings(low);
    view->highSettings = new DoubleSliderView::ParameterSettings(high);
    // Only as many colours as both lists hold are copied. With two colours, the segments below the
    // band and the band take them and the segment above keeps red.
    for (size_t i = 0; i < colours.size() && i < view->segmentColours.size(); ++i)
        view->segmentColours[i] = colours[i];
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    // No listener call may reach the view once it starts going.
    lowBinding.detach();
    highBinding.detach();
    delete view;
}

void DoubleSliderContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    const juce::String lowId(view->lowSettings->id);
    const juce::String highId(view->highSettings->id);
    if (view->lowParameter != nullptr)
        lowBinding.attach(tree, lowId, *this);
    if (view->highParameter != nullptr)
        highBinding.attach(tree, highId, *this);
    // Set after both bindings so that drags write into the tree's parameters.
    view->lowHostParameter = lowBinding.hostParameter;
    view->highHostParameter = highBinding.hostParameter;
    view->valueTreeState = &tree;
    // Seeds each bound edge from its current plain value instead of waiting for the first change.
    if (lowBinding.isAttached())
        parameterChanged(lowId, lowBinding.plainValue());
    if (highBinding.isAttached())
        parameterChanged(highId, highBinding.plainValue());
}

void DoubleSliderContainer::parameterChanged(const juce::String& id, float value)
{
    view->parameterChanged(id, value);
}

void DoubleSliderContainer::update()
{
    view->update();
}

void DoubleSliderContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->isGrey = grey;
}

void DoubleSliderContainer::setIsGrey(const std::vector<bool>& segmentFlags)
{
    view->segmentGrey = segmentFlags;
    // Only marks the repaint; the next tick carries it out.
    view->needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleSliderContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // The view sits below the title, inside the margins. With a width of 200 and left and right
    // margins of 10, it is 180 wide.
    view->setBounds((int)L, (int)(T + titleHeight), (int)(W - (L + R)), (int)(H - titleHeight - (T + B)));
}

// A right press hands the low edge, then the high edge, each named by its id
// made readable.
void DoubleSliderContainer::mouseDown(const juce::MouseEvent& event)
{
    // Left presses, a missing delegate and repeated presses are ignored.
    if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
        return;
    std::vector<ControlParameter> list;
    // Low comes before high. A missing edge is skipped, so the list may hold one entry or none.
    for (auto* p : {view->lowParameter, view->highParameter})
        if (p != nullptr)
            list.emplace_back(juce::String::fromUTF8(convertStringForDisplay(p->name).c_str()), p);
    delegate->onRightClickOnControl(list);
}
