#pragma once
// A test kernel for the pads, on the controls' rig: the performance pad's
// -1..1 axes with hold, a touch pad whose ranges do not start at 0, and the
// three parameters of a time-stop pad.

#include "support/ControlRig.h"

namespace PadsRig
{
enum Index : int
{
    kXAxis = 0,   // -1..1, default 0, modulatable
    kYAxis,       // -1..1, default 0, modulatable
    kHold,        // on/off, default off
    kTouchX,      // 10..20, default 15
    kTouchY,      // -5..5, default 0
    kTimeShape,   // "TimeStopShape": 0..1, default 0
    kTimeLength,  // "TimeStopTime": 0..1, default 0
    kTimeTrigger, // "TimeStopTrigger": on/off, default off
    kCount
};

class PadsParameterList : public ControlRig::TestParameterList
{
public:
    PadsParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        add(kXAxis, "XAxis1", -1, 1, 0, kUnitNumber, {}, 1);
        parameters[kXAxis]->feedbackSize = 1;
        add(kYAxis, "YAxis1", -1, 1, 0, kUnitNumber, {}, 1);
        parameters[kYAxis]->feedbackSize = 1;
        add(kHold, "XY1Hold", 0, 1, 0, kUnitOnOff, {kFlagStep}, 1);
        add(kTouchX, "TouchX", 10, 20, 15, kUnitNumber, {}, 1);
        add(kTouchY, "TouchY", -5, 5, 0, kUnitNumber, {}, 1);
        add(kTimeShape, "TimeStopShape", 0, 1, 0, kUnitNumber, {}, 1);
        add(kTimeLength, "TimeStopTime", 0, 1, 0, kUnitNumber, {}, 1);
        add(kTimeTrigger, "TimeStopTrigger", 0, 1, 0, kUnitOnOff, {kFlagStep}, 1);
    }
};

class Rig : public ControlRig::Rig
{
public:
    Rig() : ControlRig::Rig(ControlRig::processorOver<PadsParameterList>()) {}
};
} // namespace PadsRig
