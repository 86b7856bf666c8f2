#pragma once
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Instrument/MusicalContext.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ZeloraDSP
{
// Base of the tempo-following stages: owns a clock and the trigger buffer it
// renders into, follows the host transport, and maps the kernel's parameter
// indices to the stage's own parameter types.
class SyncStage
{
public:
    static constexpr uint64_t kTriggerBufferSize = 4096;

    SyncStage();
    virtual ~SyncStage() = default;

    SyncStage(const SyncStage&) = delete;
    SyncStage& operator=(const SyncStage&) = delete;

    // Stores the rate and prepares the clock (one channel).
    virtual void init(double rate);
    // Copies the play state and tempo and hands both to the clock.
    virtual void updateContext(MusicalContextStruct context, TransportStateStruct transport);

    // Filled by the owner at construction (it allocates); read on the audio
    // thread by the stage's updateParameter.
    void setParameterType(uint64_t index, uint64_t type) { parameterTypes[index] = type; }

    Clock& getClock() { return *clock; }
    float* getTriggerBuffer() { return triggerBuffer.get(); }

protected:
    // The stage's type for a kernel parameter index; false when not mapped.
    bool findParameterType(uint64_t index, uint64_t& type) const;

    std::map<uint64_t, uint64_t> parameterTypes;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<float[]> triggerBuffer;
    bool playing = false;
    double tempo = 120.0;
    double sampleRate = 44100.0;
};
} // namespace ZeloraDSP
