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
    // Marks from the caller: the amount, or the source passed with the node,
    // holds its first value over the block, so one sample stands for all.
    bool amountConstant = false;
    bool sourceConstant = false;
};

class ModulationHelper
{
public:
    // Whether processDestinations could change anything for this route with
    // a sounding source: the destination exists and has a buffer, and the
    // amount is not zero throughout. A caller may skip rendering a source
    // that no route reaches.
    static bool reachesDestination(const ModulationNode& node, unsigned long frames, ModulationDestinationGroup* group);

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
