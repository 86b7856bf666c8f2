/*
 * Holds the shared ratio scale and the group's add, which appends one destination record built
 * from the arguments while every other field keeps its default.
 */
#include "Common/Parameters/ModulationDestination.h"

namespace ZeloraDSP
{
// Starts at 0.01 until the kernel sets it.
float ModulationDestination::ratioFactor = 0.01f;

void ModulationDestinationGroup::add(std::string name, float ratio, bool pitchDomain, bool centred, float minimum,
                                     float maximum)
{
    ModulationDestination destination;
    destination.name = std::move(name);
    destination.ratio = ratio;
    destination.pitchDomain = pitchDomain;
    destination.centred = centred;
    destination.minimum = minimum;
    destination.maximum = maximum;
    destinations.push_back(std::move(destination));
}
} // namespace ZeloraDSP
