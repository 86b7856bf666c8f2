/*
 * Builds each modulator's destination list as a leading slice of kMasterList, then ties every
 * named record to the DSP parameter that has the same name. The constructor only creates records
 * that carry names and the same placeholder values. bind, given a ParameterList and its buffer
 * list, overwrites each record's range, ratio and mapping from the parameter it finds, so the real
 * ranges come from bind.
 */
#include "ModulationDestinations.h"

#include "Common/Parameters/ParameterList.h"

#include <cmath>
#include <utility>

using ZeloraDSP::ModulationDestination;
using ZeloraDSP::Parameter;

const std::array<std::string_view, 38> ModulationDestinations::kMasterList = {
    kNone,
    // The arpeggiator: every modulator reaches it.
    "TriggerSyncRate", "TriggerFreeRate", "TriggerRateMultiplier", "TriggerGroove", "Pattern", "PatternOffset",
    "Chance", "PlayMode", "OctaveRange", "OctaveOffset", "NoteRepeat", "Gate", "SequenceOffset", "StepJump",
    "SequenceRepeats", "BassMode", "PolyphonyCount", "PolyphonyGap", "PolyphonyVelocitySpread", "FixedVelocity",
    "VelocityRandomness",
    // LFO 1, from LFO 2 on.
    "Lfo1FreeRate", "Lfo1SyncRate", "Lfo1TimeOffset", "Lfo1TimeShape", "Lfo1Smooth", "Lfo1Amount1", "Lfo1Amount2",
    // LFO 2, from the motion sequencer on.
    "Lfo2FreeRate", "Lfo2SyncRate", "Lfo2TimeOffset", "Lfo2TimeShape", "Lfo2Smooth", "Lfo2Amount1", "Lfo2Amount2",
    // The motion sequencer, from the mod wheel and XY pads.
    "SequencerAmount1", "SequencerAmount2"};

int ModulationDestinations::sizeFor(EModulator modulator)
{
    // Counted from the list: None plus 21 arpeggiator entries is 22, each LFO adds 7 (29, then
    // 36), and the sequencer adds 2 (38). The modulator must be in 0..3, because the index is not
    // checked.
    static constexpr int kSizes[kModulatorCount] = {22, 29, 36, 38};
    return kSizes[modulator];
}

ModulationDestinations::ModulationDestinations(EModulator modulator)
{
    const int count = sizeFor(modulator);
    destinations.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        add(std::string(kMasterList[static_cast<size_t>(i)]), 1.0f, false, false, 0.0f, 1.0f);
}

namespace
{
Parameter* findDSPParameter(const ZeloraDSP::ParameterList& parameters, const std::string& name)
{
    // This is a linear scan, so when two parameters share a name the first one wins.
    for (Parameter* p : parameters.dspParameters)
        if (p->name == name)
            return p;
    return nullptr;
}

void bindRecord(ModulationDestination& r, Parameter& p, ZeloraDSP::ParameterBufferList* buffers)
{
    r.bufferList = buffers;
    r.voice = 0;
    r.parameter = &p;
    r.minimum = p.min;
    r.maximum = p.max;
    if (p.unit == ZeloraDSP::kUnitInteger)
    {
        // Indexed: modulation moves by whole steps of the value table or range.
        r.indexed = true;
        // A value table sets the range from its first and last entries, swapped if the table
        // descends. The ratio is one step per gap between entries, so a five-entry table gives 4 *
        // ratioFactor.
        if (!p.values.empty())
        {
            r.minimum = p.values.front();
            r.maximum = p.values.back();
            if (r.minimum > r.maximum)
                std::swap(r.minimum, r.maximum);
            r.ratio = static_cast<float>(p.values.size() - 1) * ModulationDestination::ratioFactor;
        }
        else
        {
            r.ratio = std::fabs(r.maximum - r.minimum) * ModulationDestination::ratioFactor;
        }
        // Integer parameters return here, so the record's hzDomain and normalising functions are
        // left as they were.
        return;
    }
    r.minimum = p.min * p.factor;
    r.maximum = p.max * p.factor;
    r.ratio = std::fabs(r.maximum - r.minimum) * ModulationDestination::ratioFactor;
    // Hz parameters count as Hz-domain unless they are flagged as linear frequency.
    r.hzDomain = p.unit == ZeloraDSP::kUnitHz && (p.flags & ZeloraDSP::kFlagLinearFrequency) == 0;
    r.fromNormalised = p.fromNormalised;
    r.toNormalised = p.toNormalised;
}
} // namespace

void ModulationDestinations::bind(ZeloraDSP::ModulationDestinationGroup& group,
                                  const ZeloraDSP::ParameterList& parameters, ZeloraDSP::ParameterBufferList* buffers)
{
    for (ModulationDestination& r : group.destinations)
    {
        if (r.name == kNone)
        {
            r.buffer = nullptr;
            continue;
        }
        if (Parameter* p = findDSPParameter(parameters, r.name))
            bindRecord(r, *p, buffers);
    }
}
