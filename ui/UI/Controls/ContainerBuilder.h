#pragma once

#include <string>
#include <utility>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "UI/Controls/Filters/FilterParameterGroup.h"

namespace ZeloraDSP
{
class Parameter;
class ParameterBase;
class ParameterUI;
} // namespace ZeloraDSP

class UIContainer;

// The control factory: one parameter-bound container per control type code.
//
// The editor hands build() a parameter's design settings (label, code,
// linked parameters, value names, colours) and owns what comes back. Codes
// outside 0..32 build nothing. A list of linked parameters too short for
// the container the code names throws std::out_of_range, and nothing is
// left behind. A parameter of another kind than the code's container needs
// (a display-only one for a slider, a value-carrying one for a meter, none
// at all) builds nothing.
class ContainerBuilder
{
public:
    ContainerBuilder() = default;
    virtual ~ContainerBuilder() = default;

    virtual UIContainer* build(ZeloraDSP::ParameterBase* parameter, std::string title, int type,
                               std::vector<ZeloraDSP::ParameterBase*> linked, std::vector<std::string> valueNames,
                               std::vector<juce::Colour> colors);

    // The two filters of a double filter display, sorted from the parameter
    // and its linked ones by unit: Hz is a frequency; dB a resonance when the
    // id holds "Res" (case-sensitive), else a gain; on/off a switch; any
    // other unit, and whatever is not a value-carrying parameter, is skipped.
    // The first of each role goes to filter 1, the last later one to filter 2.
    static std::pair<FilterParameterGroup, FilterParameterGroup>
    sortFilterParameters(ZeloraDSP::ParameterBase* parameter, const std::vector<ZeloraDSP::ParameterBase*>& linked);

    // The inputs of the XY pad of MIDI controllers: the Y parameter and, from
    // two linked parameters on, the hold parameter (`withHold`). An empty
    // list throws std::out_of_range.
    struct PadInputs
    {
        ZeloraDSP::Parameter* y = nullptr;
        ZeloraDSP::Parameter* hold = nullptr;
        bool withHold = false;
    };
    static PadInputs padInputs(const std::vector<ZeloraDSP::ParameterBase*>& linked);

    // The inputs of the simple curve: the curve's feedback (first linked, as a
    // display-only parameter) and the polarity parameter (second linked),
    // each null when not linked. Longer lists read their first two.
    struct CurveInputs
    {
        ZeloraDSP::ParameterUI* feedback = nullptr;
        ZeloraDSP::Parameter* polarity = nullptr;
    };
    static CurveInputs curveInputs(const std::vector<ZeloraDSP::ParameterBase*>& linked);

    // The parameter followed by each linked one as a Parameter, null entries
    // kept in place: the list of a group of controls.
    static std::vector<ZeloraDSP::Parameter*> withLinked(ZeloraDSP::ParameterBase* parameter,
                                                         const std::vector<ZeloraDSP::ParameterBase*>& linked);

protected:
    // The catalogue's conversions, each null for null or another kind.
    static ZeloraDSP::Parameter* asParameter(ZeloraDSP::ParameterBase* parameter);
    static ZeloraDSP::ParameterUI* asParameterUI(ZeloraDSP::ParameterBase* parameter);
    // Element k of `linked` as a Parameter; std::out_of_range past the end.
    static ZeloraDSP::Parameter* linkedParameterAt(const std::vector<ZeloraDSP::ParameterBase*>& linked, size_t k);
    static ZeloraDSP::ParameterUI* linkedUIAt(const std::vector<ZeloraDSP::ParameterBase*>& linked, size_t k);
    // One entry per linked element, null where it is none or not a Parameter.
    static std::vector<ZeloraDSP::Parameter*> eachAsParameter(const std::vector<ZeloraDSP::ParameterBase*>& linked);
    // std::out_of_range unless the list holds at least `count` elements: the
    // guard of containers that read a fixed number of parameters from a list.
    static void requireCount(size_t size, size_t count);
};
