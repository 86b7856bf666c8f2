/*
 * Builds the performance pad with an optional HOLD toggle and carries hold changes from any thread
 * to the editor tick. The hold listener only stores the flag in the view and, when hold turns off,
 * raises springBackPending. update() takes that flag on the message thread and centres the pad
 * before the template's own update runs. attach() binds the template's axes first, then the
 * toggle, then reads the hold flag from the tree. Colour, grey state and layout reach the toggle
 * only when it exists.
 */
#include "UI/Controls/Pads/XYMidiContainer.h"

#include <cmath>

XYMidiContainer::XYMidiContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y, std::string title)
    : XYControlContainer<XYMidiView>(x, y, std::move(title))
{
    needsUpdate = true;
}

XYMidiContainer::XYMidiContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y, ZeloraDSP::Parameter* hold,
                                 std::string title)
    : XYMidiContainer(x, y, title)
{
    if (hold == nullptr)
        return;
    // The toggle shows HOLD whether on or off; only its state changes.
    holdToggle = new OnOffContainer(hold, title, {"HOLD", "HOLD"});
    holdToggle->setDisplayTitle(false);
    addAndMakeVisible(holdToggle);
}

XYMidiContainer::~XYMidiContainer()
{
    // An axis change reaches this override too, and it reads the toggle.
    xBinding.detach();
    yBinding.detach();
    holdBinding.detach();
    // Deleted only after every binding is detached, so a listener call that arrives before that
    // still finds a live toggle.
    delete holdToggle;
}

void XYMidiContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // The axes are bound first; the toggle and hold flag follow only when a hold parameter exists.
    XYControlContainer<XYMidiView>::attach(tree);
    if (holdToggle == nullptr)
        return;
    holdToggle->attach(tree);
    // If the binding fails, the view keeps its constructed hold state, which is on.
    if (!holdBinding.attach(tree, juce::String(holdToggle->parameter->name), *this))
        return;
    // Only the flag: the axes keep what the tree holds.
    view->hold.store(std::round(holdBinding.hostParameter->getValue()) != 0.0f, std::memory_order_relaxed);
}

void XYMidiContainer::parameterChanged(const juce::String& id, float value)
{
    // The hold parameter is recognised by its name; any other id is left to the template.
    if (holdToggle != nullptr && id == holdToggle->parameter->name.c_str())
    {
        // Rounding makes 0.5 and above count as on: 0.4 gives off, 0.6 gives on.
        const bool hold = std::round(value) != 0.0f;
        view->hold.store(hold, std::memory_order_relaxed);
        // Only a turn-off queues a spring-back; turning hold on leaves the thumb where it is.
        if (!hold)
            springBackPending.store(true, std::memory_order_release);
    }
    // Passed on for every id, including the hold one, so the template sees all changes.
    XYControlContainer<XYMidiView>::parameterChanged(id, value);
}

void XYMidiContainer::update()
{
    // Hold may have come back on since: the latest state decides.
    if (springBackPending.exchange(false, std::memory_order_acquire) && !view->hold.load(std::memory_order_relaxed))
        view->setHold(false);
    // Runs after the spring-back so this tick draws the centred pad.
    XYControlContainer<XYMidiView>::update();
    if (holdToggle != nullptr)
        holdToggle->update();
}

void XYMidiContainer::setMainColor(juce::Colour colour)
{
    XYControlContainer<XYMidiView>::setMainColor(colour);
    if (holdToggle != nullptr)
        holdToggle->setMainColor(colour);
}

void XYMidiContainer::setIsGrey(bool grey)
{
    XYControlContainer<XYMidiView>::setIsGrey(grey);
    if (holdToggle != nullptr)
        holdToggle->setIsGrey(grey);
}

void XYMidiContainer::resized()
{
    XYControlContainer<XYMidiView>::resized();
    if (holdToggle == nullptr)
        return;
    // The toggle fills the bottom-right corner of the content area below the title, 10% of its
    // width by 15% of its height: with W = 200 and 10 on each side, w = 180, giving a toggle 18
    // wide at x = 172.
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    const float w = W - (L + R);
    const float h = H - titleHeight - (T + B);
    holdToggle->setBounds((int)(L + w - 0.1f * w), (int)(T + titleHeight + h - 0.15f * h), (int)(0.1f * w),
                          (int)(0.15f * h));
}
