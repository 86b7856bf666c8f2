/*
 * Wraps the time-stop view as an XY control with a trigger parameter. attach binds X and Y through
 * the base, then the trigger; the destructor detaches all three before freeing the trigger's
 * settings record, which the constructor creates.
 */
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"

TimeStopXYControlContainer::TimeStopXYControlContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y,
                                                       ZeloraDSP::Parameter* trigger, std::string title)
    : XYControlContainer<TimeStopXYControlView>(x, y, std::move(title))
{
    view->triggerParameter = trigger;
    // Freed only in the destructor, after every binding is gone.
    view->triggerSettings = new XYControlView::ParameterSettings(trigger);
}

TimeStopXYControlContainer::~TimeStopXYControlContainer()
{
    xBinding.detach();
    yBinding.detach();
    triggerBinding.detach();
    delete view->triggerSettings;
    view->triggerSettings = nullptr;
}

void TimeStopXYControlContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    XYControlContainer<TimeStopXYControlView>::attach(tree);
    // Without a trigger nothing binds, and the view writes no trigger value.
    if (view->triggerParameter == nullptr)
        return;
    triggerBinding.attach(tree, juce::String(view->triggerSettings->id), *this);
    view->triggerHostParameter = triggerBinding.hostParameter;
}

void TimeStopXYControlContainer::setSpeed(float speed)
{
    view->setSpeed(speed);
}

void TimeStopXYControlContainer::setIsTriggerHolding(bool holding)
{
    view->setIsTriggerHolding(holding);
}
