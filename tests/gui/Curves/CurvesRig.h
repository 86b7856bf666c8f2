#pragma once
// A test kernel for the curve and sequencer controls, on the controls' rig:
// a curve shape with dots and a polarity switch, and the sixteen steps of a
// motion sequencer with their curve modes and playhead.

#include <string>

#include "support/ControlRig.h"

namespace CurvesRig
{
enum Index : int
{
    kCurve = 0,                            // -0.95..0.95, default 0, modulatable
    kCurveDots,                            // display only, 4 floats: dot values
    kPolarity,                             // integer 0..1: "Unipolar", "Bipolar"
    kStepValue0,                           // "Step01Value" .. "Step16Value": 0..1, default 0.5
    kStepCurve0 = kStepValue0 + 16,        // "Step01Curve" ..: integer 0..4, default 0
    kSequencerFeedback = kStepCurve0 + 16, // display only, 2 floats: position, value
    kCount
};

inline std::string polarityLabel(int value)
{
    return value == 0 ? "Unipolar" : "Bipolar";
}

inline std::string stepId(int step, const char* part)
{
    return std::string("Step") + (step < 9 ? "0" : "") + std::to_string(step + 1) + part;
}

class CurvesParameterList : public ControlRig::TestParameterList
{
public:
    CurvesParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        add(kCurve, "LfoTimeShape", -0.95f, 0.95f, 0.0f, kUnitNumber, {}, 1);
        parameters[kCurve]->feedbackSize = 1;
        addUI(kCurveDots, "CurveFeedback", 4);
        addStepped(kPolarity, "LfoPolarity", 0, 1, 0, polarityLabel);
        for (int i = 0; i < 16; ++i)
        {
            add((unsigned long)(kStepValue0 + i), stepId(i, "Value"), 0, 1, 0.5f, kUnitNumber, {}, 1);
            add((unsigned long)(kStepCurve0 + i), stepId(i, "Curve"), 0, 4, 0, kUnitInteger, {kFlagStep}, 1);
        }
        addUI(kSequencerFeedback, "SequencerFeedback", 2);
    }
};

class Rig : public ControlRig::Rig
{
public:
    Rig() : ControlRig::Rig(ControlRig::processorOver<CurvesParameterList>()) {}

    // The sequencer's parameters in the factory's order: the first, then the
    // 31 linked (values, then curve modes), or only the 16 values.
    std::vector<ZeloraDSP::Parameter*> stepList(bool withCurves)
    {
        std::vector<ZeloraDSP::Parameter*> list;
        for (int i = 1; i < (withCurves ? 32 : 16); ++i)
            list.push_back(dspParameter(kStepValue0 + i));
        return list;
    }
};
} // namespace CurvesRig
