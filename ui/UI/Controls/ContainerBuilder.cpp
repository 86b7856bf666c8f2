/*
 * Maps a control type number to a new container built from a main parameter and its linked ones.
 * Each case casts the main entry to a Parameter or to a display-only ParameterUI and picks the
 * linked entries by position. It returns null when a needed entry has the wrong kind or the type
 * is unknown. The helpers below cast, sort filter roles, read optional pad and curve inputs, and
 * enforce minimum counts. A linked list that is too short throws std::out_of_range, either from
 * vector::at or from requireCount.
 */
#include "UI/Controls/ContainerBuilder.h"

#include <stdexcept>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"
#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "UI/Controls/Samples/GranulizerViewContainer.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Animated/MultiOscilloscopeContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/OnOffGroupContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Samples/SampleViewContainer.h"
#include "UI/Controls/Buttons/SimpleButtonContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"

using ZeloraDSP::Parameter;
using ZeloraDSP::ParameterBase;
using ZeloraDSP::ParameterUI;

UIContainer* ContainerBuilder::build(ParameterBase* parameter, std::string title, int type,
                                     std::vector<ParameterBase*> linked, std::vector<std::string> valueNames,
                                     std::vector<juce::Colour> colors)
{
    // Either cast is null when the parameter is of another kind, so each case uses whichever one
    // its container needs.
    auto* P = asParameter(parameter);
    auto* U = asParameterUI(parameter);
    switch (type)
    {
    case 0:
        return P != nullptr ? new SliderContainer(P, title, false, valueNames) : nullptr;
    case 1:
    {
        // at(0) throws std::out_of_range on an empty list; a non-Parameter entry gives null and no
        // container.
        auto* high = linkedParameterAt(linked, 0);
        return P != nullptr && high != nullptr ? new DoubleSliderContainer(P, high, title, colors) : nullptr;
    }
    case 2:
        if (P == nullptr)
            return nullptr;
        if (linked.empty())
            return new KnobContainer(P, title, false, valueNames);
        // Another kind than a display-only parameter gives a knob without dot.
        return new KnobContainer(P, asParameterUI(linked[0]), title, false, valueNames);
    case 3:
        // Only the first value name is passed.
        return P != nullptr ? new WaveformKnobContainer(P, title, false, valueNames.empty() ? "" : valueNames[0])
                            : nullptr;
    case 4:
        return P != nullptr ? new OnOffContainer(P, title, valueNames) : nullptr;
    case 5:
        // The toggles take the main parameter first, then each linked one.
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
    case 9:
    {
        auto* y = linkedParameterAt(linked, 0);
        // Entries 0 and 1 give the y axis and the trigger; fewer than two linked entries throw.
        auto* trigger = linkedParameterAt(linked, 1);
        return P != nullptr && y != nullptr && trigger != nullptr ? new TimeStopXYControlContainer(P, y, trigger, title)
                                                                  : nullptr;
    }
    case 10:
    {
        // One linked entry builds the pad without hold; two or more build it with hold.
        const auto pad = padInputs(linked);
        if (P == nullptr || pad.y == nullptr)
            return nullptr;
        return pad.withHold ? new XYMidiContainer(P, pad.y, pad.hold, title) : new XYMidiContainer(P, pad.y, title);
    }
    case 11:
    {
        auto* resonance = linkedParameterAt(linked, 0);
        return P != nullptr && resonance != nullptr ? new FilterContainer(P, resonance, title) : nullptr;
    }
    case 12:
    {
        // Roles the parameters leave unfilled stay null; the display copes.
        const auto [first, second] = sortFilterParameters(parameter, linked);
        // Both groups are passed even when every role is null.
        return new DoubleFilterContainer(first, second, title);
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
    case 19:
        // Linked entries keep their positions; entries of another kind arrive as null.
        return P != nullptr ? new StepSequencerContainer(P, eachAsParameter(linked), title) : nullptr;
    case 20:
        // Sixteen step values at least (then, optionally, sixteen curve modes).
        requireCount(1 + linked.size(), 16);
        // The count includes the main parameter, so 15 linked entries pass; the check runs even
        // when P is null.
        return P != nullptr ? new CurveSequencerContainer(P, eachAsParameter(linked), title) : nullptr;
    case 21:
    {
        if (linked.empty())
            return P != nullptr ? new WaveshaperViewContainer(P, title) : nullptr;
        // The two-linked form takes entry 0 as a Parameter and entry 1 from at(1), so a single
        // linked entry throws.
        auto* horizontal = linkedParameterAt(linked, 1);
        return P != nullptr ? new WaveshaperViewContainer(P, asParameter(linked[0]), horizontal, title) : nullptr;
    }
    case 22:
    {
        auto* frequency = linkedParameterAt(linked, 0);
        return P != nullptr && frequency != nullptr ? new PhaserViewContainer(P, frequency, title) : nullptr;
    }
    case 23:
        // Three parameters, one per position.
        requireCount(1 + linked.size(), 3);
        // The main parameter counts as the first of the three, so two linked entries are enough.
        return P != nullptr ? new MutableContainer(withLinked(parameter, linked), title) : nullptr;
    case 24:
        // Attack, decay, sustain and release at least.
        requireCount(1 + linked.size(), 4);
        // Together with the main parameter, three linked entries meet the minimum of four.
        return P != nullptr ? new ADSRContainer(P, eachAsParameter(linked), title) : nullptr;
    case 25:
        return U != nullptr ? new FireflyViewContainer(U, title) : nullptr;
    case 26:
    {
        // An empty list throws from at(0).
        auto* horizontal = linkedParameterAt(linked, 0);
        return P != nullptr ? new WavetableViewContainer(P, horizontal, title) : nullptr;
    }
    case 27:
    {
        auto* horizontal = linkedParameterAt(linked, 0);
        auto* symmetry = linkedParameterAt(linked, 1);
        return P != nullptr ? new TableWaveshaperViewContainer(P, horizontal, symmetry, title) : nullptr;
    }
    case 28:
    {
        // Longer lists build the two-linked form.
        const auto curve = curveInputs(linked);
        return P != nullptr ? new SimpleCurveContainer(P, title, curve.feedback, curve.polarity) : nullptr;
    }
    case 29:
    {
        auto* first = linkedParameterAt(linked, 0);
        auto* second = linkedParameterAt(linked, 1);
        // A short list throws from at(); the two linked entries may be null.
        return U != nullptr ? new CompressorViewContainer(U, first, second, title) : nullptr;
    }
    case 30:
        MultibandCompressorContainer::checkParameterCount(linked.size());
        return U != nullptr ? new MultibandCompressorContainer(U, eachAsParameter(linked), title) : nullptr;
    case 31:
    {
        auto* upper = linkedParameterAt(linked, 0);
        auto* lower = linkedParameterAt(linked, 1);
        return U != nullptr ? new DoubleCompressorViewContainer(U, upper, lower, title) : nullptr;
    }
    case 32:
        // Eight sampler parameters: reverse, amplitude, start, end, loop
        // start, mode, loop, crossfade.
        requireCount(linked.size(), SampleViewContainer::kParameterCount);
        // Here only the linked list counts toward the eight, unlike the checks above, which add
        // the main parameter.
        return U != nullptr ? new SampleViewContainer(U, eachAsParameter(linked), title) : nullptr;
    default:
        return nullptr;
    }
}

std::pair<FilterParameterGroup, FilterParameterGroup>
ContainerBuilder::sortFilterParameters(ParameterBase* parameter, const std::vector<ParameterBase*>& linked)
{
    std::pair<FilterParameterGroup, FilterParameterGroup> groups;
    // The first parameter of a role fills the first group; any later one of that role fills the
    // second, so a third replaces the second's.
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
        // Example: Hz parameters A then B become the two frequencies. A decibel parameter whose
        // name contains Res is a resonance and any other is a gain. Other units are skipped.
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
    // Sorting the main parameter first gives it the first group's role.
    sort(parameter);
    for (auto* base : linked)
        sort(base);
    return groups;
}

ContainerBuilder::PadInputs ContainerBuilder::padInputs(const std::vector<ParameterBase*>& linked)
{
    PadInputs inputs;
    // With fewer than two entries, y comes from at(0), which throws on an empty list, and there is
    // no hold.
    if (linked.size() < 2)
    {
        inputs.y = linkedParameterAt(linked, 0);
        return inputs;
    }
    // With two or more entries, those past the second are ignored, and a non-Parameter entry gives
    // null.
    inputs.y = asParameter(linked[0]);
    inputs.hold = asParameter(linked[1]);
    inputs.withHold = true;
    return inputs;
}

ContainerBuilder::CurveInputs ContainerBuilder::curveInputs(const std::vector<ParameterBase*>& linked)
{
    CurveInputs inputs;
    // Entry 0 is read as display-only feedback and entry 1 as polarity; absent entries leave the
    // fields as CurveInputs sets them.
    if (!linked.empty())
        inputs.feedback = asParameterUI(linked[0]);
    if (linked.size() >= 2)
        inputs.polarity = asParameter(linked[1]);
    return inputs;
}

std::vector<Parameter*> ContainerBuilder::withLinked(ParameterBase* parameter,
                                                     const std::vector<ParameterBase*>& linked)
{
    // The main parameter leads even when its cast is null, so the positions stay aligned.
    std::vector<Parameter*> list{asParameter(parameter)};
    const auto rest = eachAsParameter(linked);
    list.insert(list.end(), rest.begin(), rest.end());
    return list;
}

Parameter* ContainerBuilder::asParameter(ParameterBase* parameter)
{
    // dynamic_cast gives null for null input or for a parameter of another kind.
    return dynamic_cast<Parameter*>(parameter);
}

ParameterUI* ContainerBuilder::asParameterUI(ParameterBase* parameter)
{
    return dynamic_cast<ParameterUI*>(parameter);
}

Parameter* ContainerBuilder::linkedParameterAt(const std::vector<ParameterBase*>& linked, size_t k)
{
    // vector::at throws std::out_of_range for k past the end.
    return asParameter(linked.at(k));
}

ParameterUI* ContainerBuilder::linkedUIAt(const std::vector<ParameterBase*>& linked, size_t k)
{
    // The display-only counterpart of linkedParameterAt, with the same throw on a short list.
    return asParameterUI(linked.at(k));
}

std::vector<Parameter*> ContainerBuilder::eachAsParameter(const std::vector<ParameterBase*>& linked)
{
    std::vector<Parameter*> parameters;
    parameters.reserve(linked.size());
    // A non-Parameter entry becomes null in place, so index i still matches linked[i].
    for (auto* base : linked)
        parameters.push_back(asParameter(base));
    return parameters;
}

void ContainerBuilder::requireCount(size_t size, size_t count)
{
    // Example: requireCount(3, 4) throws, while requireCount(4, 4) passes.
    if (size < count)
        throw std::out_of_range("the control needs more parameters than its settings link");
}
