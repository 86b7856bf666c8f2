#pragma once
#include "Common/Parameters/ModulationDestination.h"

namespace ZeloraDSP
{
// One modulation route: which entry of the modulator's destination list it
// drives (0 is the list's "None" entry in this product) and its per-sample
// amount in percent.
struct ModulationNode
{
    int destinationIndex = 0;
    float* amountBuffer = nullptr;
};

class ModulationHelper
{
public:
    // Adds source x amount to the chosen destination's per-sample buffer in
    // the destination's own domain (linear, normalised through its mapping
    // functions, Hz or pitch, or value-table steps) and keeps the result
    // inside the destination's range. `scratch` holds at least `frames`
    // floats. Routes whose destination has no buffer, whose amount is zero
    // throughout or whose source is silent leave the buffer untouched.
    static void processDestinations(ModulationNode node, unsigned long frames, float* source, float* scratch,
                                    ModulationDestinationGroup* group, bool centre, float ratio);
};
} // namespace ZeloraDSP
