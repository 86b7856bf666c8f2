#pragma once
#include "Common/Parameters/ParameterList.h"
#include "ModulationDestinations.h"

#include <array>
#include <memory>
#include <vector>

// The product's 149 parameters (141 carrying a value, 8 display-only slots).
// The DSP list holds the value-carrying ones in the order the host sees them
// and randomising visits them, starting with `PlayMode`.
class ArpParameterList : public ZeloraDSP::ParameterList
{
public:
    ArpParameterList();
    ~ArpParameterList() override;

    // PlayMode, TriggerRateMultiplier, Pattern, OctaveOffset.
    std::vector<unsigned long> getFavourites() override;
    // The mod wheel and both XY pads with their routes, both MIDI note
    // choices and the whole preview synthesiser.
    std::vector<unsigned long> getUnrandomizable() override;

private:
    // Value names of the destination choices. Each list owns its own, so no
    // record is shared with, or left pointing into, another kernel's list.
    std::array<std::unique_ptr<ModulationDestinations>, ModulationDestinations::kModulatorCount> destinationNames;
};
