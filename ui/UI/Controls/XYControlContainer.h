#pragma once

#include <string>
#include <vector>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/XYControlView.h"

// A pad view T (XYControlView or a view derived from it) below a title,
// bound to two host parameters, X and Y. The container's own parameter is X.
//
// attach() reads the current location and listens to both ids: a change,
// from any thread, only stores the location in the view and marks a
// repaint; the editor tick repaints. Every press of the view opens its own
// undo transaction before it writes. A right press anywhere on the
// container hands X and then Y to the delegate.
template <typename T>
class XYControlContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    XYControlContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y, std::string title)
        : UIContainer(x, std::move(title))
    {
        view = new T();
        needsUpdate = true;
        addAndMakeVisible(view);
        view->xParameter = x;
        view->yParameter = y;
        view->xSettings = new XYControlView::ParameterSettings(x);
        view->ySettings = new XYControlView::ParameterSettings(y);
    }

    ~XYControlContainer() override
    {
        // No listener call may reach the view once it starts going.
        xBinding.detach();
        yBinding.detach();
        delete view->xSettings;
        delete view->ySettings;
        delete view;
    }

    void attach(juce::AudioProcessorValueTreeState& tree) override
    {
        if (view->xParameter != nullptr)
            xBinding.attach(tree, juce::String(view->xSettings->id), *this);
        if (view->yParameter != nullptr)
            yBinding.attach(tree, juce::String(view->ySettings->id), *this);
        view->xHostParameter = xBinding.hostParameter;
        view->yHostParameter = yBinding.hostParameter;
        view->initCurrentValues();
        view->valueTreeState = &tree;
        if (view->xParameter != nullptr)
            view->modulationCells[0].attach(tree, view->xParameter->id);
        if (view->yParameter != nullptr)
            view->modulationCells[1].attach(tree, view->yParameter->id);
    }

    // Any thread: stores only.
    void parameterChanged(const juce::String& id, float value) override
    {
        view->parameterChanged(id, value);
        view->needsRepaint.store(true, std::memory_order_relaxed);
    }

    void update() override { view->update(); }

    void setMainColor(juce::Colour colour) override
    {
        UIContainer::setMainColor(colour);
        view->mainColor = colour;
    }

    void setIsGrey(bool grey) override
    {
        UIContainer::setIsGrey(grey);
        view->isGrey = grey;
    }

    void resized() override
    {
        UIContainer::resized();
        const float W = (float)getWidth();
        const float H = (float)getHeight();
        const float left = getLeftMargin(), right = getRightMargin();
        const float top = getTopMargin(), bottom = getBottomMargin();
        view->setBounds((int)left, (int)(top + titleHeight), (int)(W - (left + right)),
                        (int)(H - (top + bottom) - titleHeight));
    }

    // A right press hands X, then Y, each named by its id made readable.
    void mouseDown(const juce::MouseEvent& event) override
    {
        if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
            return;
        std::vector<ControlParameter> parameters;
        for (auto* p : {view->xParameter, view->yParameter})
            if (p != nullptr)
                parameters.emplace_back(juce::String::fromUTF8(convertStringForDisplay(p->name).c_str()), p);
        delegate->onRightClickOnControl(parameters);
    }

    T* view = nullptr; // owned

protected:
    // A derived container detaches both first thing in its own destructor:
    // until this destructor runs, a listener call would reach a half
    // destroyed object.
    ListenerBinding xBinding; // X's tree and host parameter
    ListenerBinding yBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYControlContainer)
};
