#pragma once
// A test kernel for the composite controls, on the controls' rig: three
// generic macro parameters (0..1) for the mutable container, a band's low
// and high edge in hertz for the double slider, an envelope with a
// velocity amount and one more for the ADSR editor, and sixteen gates for
// the step sequencer.

#include <string>
#include <vector>

#include "support/ControlRig.h"

namespace CompositeRig
{
enum Index : int
{
    kMacro1 = 0, // "Macro1" .. "Macro3": 0..1, default 0; Macro1 modulatable
    kMacro2,
    kMacro3,
    kLowCut,         // Hz 20..20000, default 200
    kHighCut,        // Hz 20..20000, default 2000
    kAttack,         // "EnvAttack": 0.001..5 s on a square-law taper, default 0.1, modulatable
    kDecay,          // "EnvDecay": 0..5 s, default 0.5
    kSustain,        // "EnvSustain": -60..0 dB, default 0
    kRelease,        // "EnvRelease": 0..5 s, default 1
    kVelocityAmount, // "EnvVelocityAmount": 0..1, default 0.5
    kCurve,          // "EnvCurve": 0..1, default 0.25
    kGate0,          // "Gate01" .. "Gate16": 0..1, default 0
    kCount = kGate0 + 16
};

inline std::string gateId(int step)
{
    return std::string("Gate") + (step < 9 ? "0" : "") + std::to_string(step + 1);
}

class CompositeParameterList : public ControlRig::TestParameterList
{
public:
    CompositeParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        for (int i = 0; i < 3; ++i)
            add((unsigned long)(kMacro1 + i), "Macro" + std::to_string(i + 1), 0, 1, 0, kUnitNumber, {}, 1);
        parameters[kMacro1]->feedbackSize = 1;
        add(kLowCut, "LowCut", 20, 20000, 200, kUnitHz, {}, 1);
        add(kHighCut, "HighCut", 20, 20000, 2000, kUnitHz, {}, 1);

        ParameterTemplate attack;
        attack.min = 0.001f;
        attack.max = 5;
        attack.unit = kUnitSeconds;
        attack.fromNormalised = ControlRig::timeFromNormalised;
        attack.toNormalised = ControlRig::timeToNormalised;
        addTemplate(kAttack, "EnvAttack", attack, 0.1f, 1);
        add(kDecay, "EnvDecay", 0, 5, 0.5f, kUnitSeconds, {}, 1);
        add(kSustain, "EnvSustain", -60, 0, 0, kUnitDecibels, {}, 1);
        add(kRelease, "EnvRelease", 0, 5, 1, kUnitSeconds, {}, 1);
        add(kVelocityAmount, "EnvVelocityAmount", 0, 1, 0.5f, kUnitNumber, {}, 1);
        add(kCurve, "EnvCurve", 0, 1, 0.25f, kUnitNumber, {}, 1);
        for (int i = 0; i < 16; ++i)
            add((unsigned long)(kGate0 + i), gateId(i), 0, 1, 0, kUnitNumber, {}, 1);
    }
};

class Rig : public ControlRig::Rig
{
public:
    Rig() : ControlRig::Rig(ControlRig::processorOver<CompositeParameterList>()) {}

    // The DSP parameters at `indices`, in order.
    std::vector<ZeloraDSP::Parameter*> list(std::initializer_list<int> indices)
    {
        std::vector<ZeloraDSP::Parameter*> parameters;
        for (int index : indices)
            parameters.push_back(dspParameter(index));
        return parameters;
    }

    // The fifteen gates after the first, as the factory links them.
    std::vector<ZeloraDSP::Parameter*> furtherGates()
    {
        std::vector<ZeloraDSP::Parameter*> gates;
        for (int i = 1; i < 16; ++i)
            gates.push_back(dspParameter(kGate0 + i));
        return gates;
    }
};
} // namespace CompositeRig
