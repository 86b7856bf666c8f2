#include "UI/Controls/ContainerBuilder.h"

#include <stdexcept>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/BitFlagsGroupContainer.h"
#include "UI/Controls/CurveSequencerContainer.h"
#include "UI/Controls/DropdownListContainer.h"
#include "UI/Controls/FireflyViewContainer.h"
#include "UI/Controls/GranulizerViewContainer.h"
#include "UI/Controls/KnobContainer.h"
#include "UI/Controls/LEDContainer.h"
#include "UI/Controls/MultiOscilloscopeContainer.h"
#include "UI/Controls/OnOffContainer.h"
#include "UI/Controls/OnOffGroupContainer.h"
#include "UI/Controls/PeakMeterContainer.h"
#include "UI/Controls/RadioContainer.h"
#include "UI/Controls/SampleViewContainer.h"
#include "UI/Controls/SimpleButtonContainer.h"
#include "UI/Controls/SimpleCurveContainer.h"
#include "UI/Controls/SliderContainer.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/XYMidiContainer.h"

using ZeloraDSP::Parameter;
using ZeloraDSP::ParameterBase;
using ZeloraDSP::ParameterUI;

UIContainer* ContainerBuilder::build(ParameterBase* parameter, std::string title, int type,
                                     std::vector<ParameterBase*> linked, std::vector<std::string> valueNames,
                                     std::vector<juce::Colour> colors)
{
    auto* P = asParameter(parameter);
    auto* U = asParameterUI(parameter);
    switch (type)
    {
    case 0:
        return P != nullptr ? new SliderContainer(P, title, false, valueNames) : nullptr;
    case 2:
        if (P == nullptr)
            return nullptr;
        if (linked.empty())
            return new KnobContainer(P, title, false, valueNames);
        // Another kind than a display-only parameter gives a knob without dot.
        return new KnobContainer(P, asParameterUI(linked[0]), title, false, valueNames);
    case 3:
        return P != nullptr ? new WaveformKnobContainer(P, title, false, valueNames.empty() ? "" : valueNames[0])
                            : nullptr;
    case 4:
        return P != nullptr ? new OnOffContainer(P, title, valueNames) : nullptr;
    case 5:
        return P != nullptr ? new OnOffGroupContainer(withLinked(parameter, linked), title, valueNames) : nullptr;
    case 6:
        return P != nullptr ? new BitFlagsGroupContainer(P, title, valueNames) : nullptr;
    case 7:
        // A display-only parameter leaves the button unbound.
        return new SimpleButtonContainer(P, title);
    case 8:
    {
        auto* y = linkedParameterAt(linked, 0);
        return P != nullptr && y != nullptr ? new XYControlContainer<XYControlView>(P, y, title) : nullptr;
    }
    case 10:
    {
        const auto pad = padInputs(linked);
        if (P == nullptr || pad.y == nullptr)
            return nullptr;
        return pad.withHold ? new XYMidiContainer(P, pad.y, pad.hold, title) : new XYMidiContainer(P, pad.y, title);
    }
    case 13:
        return P != nullptr ? new RadioContainer(P, title, valueNames) : nullptr;
    case 14:
        return U != nullptr ? new PeakMeterContainer(U, title) : nullptr;
    case 15:
        return U != nullptr ? new LEDContainer(U, title) : nullptr;
    case 16:
        return new DropdownListContainer(parameter, title, valueNames, colors);
    case 17:
        return U != nullptr ? new MultiOscilloscopeContainer(U, title) : nullptr;
    case 18:
        return U != nullptr ? new GranulizerViewContainer(U, title) : nullptr;
    case 20:
        // Sixteen step values at least (then, optionally, sixteen curve modes).
        requireCount(1 + linked.size(), 16);
        return P != nullptr ? new CurveSequencerContainer(P, eachAsParameter(linked), title) : nullptr;
    case 25:
        return U != nullptr ? new FireflyViewContainer(U, title) : nullptr;
    case 28:
    {
        // Longer lists build the two-linked form.
        const auto curve = curveInputs(linked);
        return P != nullptr ? new SimpleCurveContainer(P, title, curve.feedback, curve.polarity) : nullptr;
    }
    case 32:
        // Eight sampler parameters: reverse, amplitude, start, end, loop
        // start, mode, loop, crossfade.
        requireCount(linked.size(), SampleViewContainer::kParameterCount);
        return U != nullptr ? new SampleViewContainer(U, eachAsParameter(linked), title) : nullptr;
    default:
        return nullptr;
    }
}

std::pair<FilterParameterGroup, FilterParameterGroup>
ContainerBuilder::sortFilterParameters(ParameterBase* parameter, const std::vector<ParameterBase*>& linked)
{
    std::pair<FilterParameterGroup, FilterParameterGroup> groups;
    auto place = [&groups](Parameter* FilterParameterGroup::*role, Parameter* p) {
        if (groups.first.*role == nullptr)
            groups.first.*role = p;
        else
            groups.second.*role = p;
    };
    auto sort = [&place](ParameterBase* base) {
        auto* p = asParameter(base);
        if (p == nullptr)
            return;
        switch (p->unit)
        {
        case ZeloraDSP::kUnitHz:
            place(&FilterParameterGroup::frequency, p);
            break;
        case ZeloraDSP::kUnitDecibels:
            place(p->name.find("Res") != std::string::npos ? &FilterParameterGroup::resonance
                                                           : &FilterParameterGroup::gain,
                  p);
            break;
        case ZeloraDSP::kUnitOnOff:
            place(&FilterParameterGroup::onOff, p);
            break;
        default:
            break;
        }
    };
    sort(parameter);
    for (auto* base : linked)
        sort(base);
    return groups;
}

ContainerBuilder::PadInputs ContainerBuilder::padInputs(const std::vector<ParameterBase*>& linked)
{
    PadInputs inputs;
    if (linked.size() < 2)
    {
        inputs.y = linkedParameterAt(linked, 0);
        return inputs;
    }
    inputs.y = asParameter(linked[0]);
    inputs.hold = asParameter(linked[1]);
    inputs.withHold = true;
    return inputs;
}

ContainerBuilder::CurveInputs ContainerBuilder::curveInputs(const std::vector<ParameterBase*>& linked)
{
    CurveInputs inputs;
    if (!linked.empty())
        inputs.feedback = asParameterUI(linked[0]);
    if (linked.size() >= 2)
        inputs.polarity = asParameter(linked[1]);
    return inputs;
}

std::vector<Parameter*> ContainerBuilder::withLinked(ParameterBase* parameter, const std::vector<ParameterBase*>& linked)
{
    std::vector<Parameter*> list{asParameter(parameter)};
    const auto rest = eachAsParameter(linked);
    list.insert(list.end(), rest.begin(), rest.end());
    return list;
}

Parameter* ContainerBuilder::asParameter(ParameterBase* parameter)
{
    return dynamic_cast<Parameter*>(parameter);
}

ParameterUI* ContainerBuilder::asParameterUI(ParameterBase* parameter)
{
    return dynamic_cast<ParameterUI*>(parameter);
}

Parameter* ContainerBuilder::linkedParameterAt(const std::vector<ParameterBase*>& linked, size_t k)
{
    return asParameter(linked.at(k));
}

ParameterUI* ContainerBuilder::linkedUIAt(const std::vector<ParameterBase*>& linked, size_t k)
{
    return asParameterUI(linked.at(k));
}

std::vector<Parameter*> ContainerBuilder::eachAsParameter(const std::vector<ParameterBase*>& linked)
{
    std::vector<Parameter*> parameters;
    parameters.reserve(linked.size());
    for (auto* base : linked)
        parameters.push_back(asParameter(base));
    return parameters;
}

void ContainerBuilder::requireCount(size_t size, size_t count)
{
    if (size < count)
        throw std::out_of_range("the control needs more parameters than its settings link");
}
