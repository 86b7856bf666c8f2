#pragma once
#include "Common/Parameters/ModulationDestination.h"

#include <array>
#include <string_view>

namespace ZeloraDSP
{
class ParameterList;
class ParameterBufferList;
} // namespace ZeloraDSP

// The four modulators of the arpeggiator.
enum EModulator : int
{
    kModulatorLfo1 = 0,
    kModulatorLfo2 = 1,
    kModulatorSequencer = 2,
    kModulatorModWheelXY = 3 // the mod wheel and both XY pads share one list
};

// The destination list of one modulator, "None" first. Each list is a
// prefix of the next: a modulator reaches the arpeggiator and the modulators
// before it, never itself, so routes cannot feed back.
class ModulationDestinations : public ZeloraDSP::ModulationDestinationGroup
{
public:
    static constexpr int kModulatorCount = 4;
    static constexpr std::string_view kNone = "None";

    explicit ModulationDestinations(EModulator modulator);

    // Number of entries of a modulator's list: 22, 29, 36 or 38.
    static int sizeFor(EModulator modulator);

    // Binds every record of `group` to the first DSP parameter of
    // `parameters` with the record's name: its buffers are read from
    // `buffers`, its range, ratio, domain and mapping follow the parameter.
    // "None" and names no parameter carries stay unbound, so a route that
    // chooses them does nothing.
    static void bind(ZeloraDSP::ModulationDestinationGroup& group, const ZeloraDSP::ParameterList& parameters,
                     ZeloraDSP::ParameterBufferList* buffers);

    // Every destination in list order; list k holds the first sizeFor(k).
    static const std::array<std::string_view, 38> kMasterList;
};
