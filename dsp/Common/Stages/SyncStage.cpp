/*
 * Sets up tempo-following stages: construction allocates the clock and trigger buffer, init and
 * updateContext pass rate, tempo and transport on to that clock, and findParameterType looks up
 * the index map.
 */
#include "Common/Stages/SyncStage.h"

namespace ZeloraDSP
{
SyncStage::SyncStage() : clock(std::make_unique<Clock>()), triggerBuffer(std::make_unique<float[]>(kTriggerBufferSize))
{
}

void SyncStage::init(double rate)
{
    sampleRate = rate;
    clock->init(1, rate);
}

void SyncStage::updateContext(MusicalContextStruct context, TransportStateStruct transport)
{
    playing = transport.playing;
    tempo = context.tempo;
    clock->updateContext(context, transport);
}

bool SyncStage::findParameterType(uint64_t index, uint64_t& type) const
{
    const auto found = parameterTypes.find(index);
    // A miss returns false and leaves `type` unchanged.
    if (found == parameterTypes.end())
        return false;
    type = found->second;
    return true;
}
} // namespace ZeloraDSP
