#pragma once

#include <string>

#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/Pads/TimeStopXYControlView.h"
#include "UI/Controls/XYControlContainer.h"

// The time-stop pad as a control: X (curve shape, the container's own
// parameter) and Y (time) bound like every XY pad, plus the trigger
// parameter, which the view sets while pressed and the container listens to
// (a change only marks a repaint). A right press hands X and Y, not the
// trigger, to the control editor.
class TimeStopXYControlContainer : public XYControlContainer<TimeStopXYControlView>
{
public:
    TimeStopXYControlContainer(ZeloraDSP::Parameter* x, ZeloraDSP::Parameter* y, ZeloraDSP::Parameter* trigger,
                               std::string title);
    // Leaves the tree first, for all three parameters: a listener call from
    // another thread must not reach the object while it is being taken apart.
    ~TimeStopXYControlContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;

    void setSpeed(float speed);
    void setIsTriggerHolding(bool holding);

private:
    ListenerBinding triggerBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeStopXYControlContainer)
};
