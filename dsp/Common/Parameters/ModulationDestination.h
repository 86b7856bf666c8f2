#pragma once
#include "Common/Parameters/Parameter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZeloraDSP
{
class ParameterBufferList;

// One entry of a modulator's destination list: the parameter a route may
// reach and how to scale and bound the modulation in its domain. Binding to
// a parameter fills the pointers and the range.
struct ModulationDestination
{
    // Scales every ratio; the kernel sets it (0.01 turns percent into a fraction).
    static float ratioFactor;

    std::uint64_t voice = 0;
    std::string name; // id of the destination parameter, or "None"
    float ratio = 0.0f;
    bool pitchDomain = false;
    bool centred = false;
    ParameterBufferList* bufferList = nullptr; // not owned
    float* buffer = nullptr;                   // modulated directly when set
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool indexed = false;
    MappingFunction fromNormalised = nullptr;
    MappingFunction toNormalised = nullptr;
    bool hzDomain = false;
    Parameter* parameter = nullptr; // bound parameter, not owned
};

// The ordered destination list of one modulator.
class ModulationDestinationGroup
{
public:
    ModulationDestinationGroup() = default;
    virtual ~ModulationDestinationGroup() = default;

    // Appends an unbound record: voice 0, not indexed, not in the Hz domain,
    // no pointers.
    void add(std::string name, float ratio, bool pitchDomain, bool centred, float minimum, float maximum);

    std::size_t size() const { return destinations.size(); }
    ModulationDestination& operator[](std::size_t i) { return destinations[i]; }
    const ModulationDestination& operator[](std::size_t i) const { return destinations[i]; }

    std::vector<ModulationDestination> destinations;
};
} // namespace ZeloraDSP
