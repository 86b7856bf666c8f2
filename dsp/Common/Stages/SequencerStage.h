#pragma once
#include "Common/Parameters/IndexRounding.h"
#include "Common/Stages/SyncStage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ZeloraDSP
{
// A tempo-synced stage around a sequencer of 16 steps: the stage clock gives
// the beat triggers, the kernel's step parameters reach the stage through
// updateParameter and the parameter-type map.
template <class SequencerType>
class SequencerStage : public SyncStage
{
public:
    static constexpr unsigned long kStepCount = 16;

    // Stage parameter types of the parameter-type map.
    enum ParameterType : uint64_t
    {
        kEnabled = 0,
        kSyncMode = 1,
        kTriggersPerStep = 2,
        kRandomness = 3,
        kLength = 4,
    };

    SequencerStage() : sequencer(std::make_unique<SequencerType>(kStepCount)) {}

    void init(double rate) override
    {
        SyncStage::init(rate);
        sequencer->init(1, rate);
    }

    void updateContext(MusicalContextStruct context, TransportStateStruct transport) override
    {
        SyncStage::updateContext(context, transport);
        sequencer->updateContext(context, transport);
    }

    virtual void setStepValue(unsigned long index, float value) = 0;

    // Applies a step parameter; indices missing from the map are ignored.
    void updateParameter(unsigned long index, float value)
    {
        uint64_t type = 0;
        if (!findParameterType(index, type))
            return;
        switch (type)
        {
        case kEnabled:
            enabled = roundToIndex(value) != 0.0f; // NaN counts as on
            break;
        case kSyncMode:
            syncMode = roundedInt(value);
            break;
        case kTriggersPerStep:
            sequencer->triggersPerStep = roundedInt(value);
            break;
        case kRandomness:
            sequencer->randomness = value;
            break;
        case kLength:
            sequencer->setLength(static_cast<unsigned long>(std::max(roundedInt(value), 1)));
            break;
        default:
            break;
        }
    }

    SequencerType& getSequencer() { return *sequencer; }
    bool isEnabled() const { return enabled; }

protected:
    // Common start of a block: clears the output, hands the rate (first
    // sample of its buffer, 4 without one) to clock and sequencer, and
    // renders the clock's beat triggers.
    void preProcess(float* output, unsigned long frames, unsigned long offset, const float* stepsPerBeatBuffer)
    {
        std::fill(output, output + frames, 0.0f);
        const double rate = stepsPerBeatBuffer != nullptr && frames > 0 ? stepsPerBeatBuffer[0] : 4.0;
        clock->stepsPerBeat = rate;
        sequencer->stepsPerBeat = rate;
        clock->process(triggerBuffer.get(), frames, offset, nullptr);
        sequencer->synced = syncMode == 1;
    }

    static int roundedInt(float value)
    {
        const float rounded = roundToIndex(value);
        if (!(std::fabs(rounded) < 1.0e9f))
            return 0;
        return static_cast<int>(rounded);
    }

    int syncMode = 0;
    std::unique_ptr<SequencerType> sequencer;
    bool enabled = false;
};
} // namespace ZeloraDSP
