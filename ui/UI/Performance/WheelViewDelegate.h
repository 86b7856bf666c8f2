#pragma once

// Told when the pitch or modulation wheel is moved on screen (message
// thread), with the wheel's value 0..1. Values shown from the MIDI input are
// not reported.
class WheelViewDelegate
{
public:
    enum WheelType
    {
        kPitchWheel = 0,
        kModulationWheel = 1
    };

    virtual ~WheelViewDelegate() = default;
    virtual void onWheelValueChanged(WheelType type, float value) = 0;
};
