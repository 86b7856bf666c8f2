#pragma once
#include "Common/ProcessBlock/Oscillators/TriggerFinder.h"
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"
#include "Instrument/MusicalContext.h"

#include <memory>
#include <vector>

namespace ZeloraDSP
{
struct PhasorParameters
{
    float** channelPhaseOffsets = nullptr; // per channel, cycles; pointer or entry may be null
    float* offsetBuffer = nullptr;         // cycles
    float* shapeBuffer = nullptr;          // time-shape amounts
    float* triggerBuffer = nullptr;        // restarts where marks are found
    ParameterSlot frequency;               // Hz
    bool shapeConstant = false;            // shapeBuffer holds one value over the call
};

struct BeatPhasorParameters
{
    float** channelPhaseOffsets = nullptr;
    float* offsetBuffer = nullptr;
    float* shapeBuffer = nullptr;
    float* triggerBuffer = nullptr;
    bool beatLocked = false; // follow the host position while it plays
    bool shapeConstant = false;
};

// Phase accumulator, one phase per channel, in cycles. The written phase is
// wrapped to its fractional part (keeping the input's sign) after offsets and
// the time shape.
template <typename P>
class PhasorBase : public MultiChannelProcessBlock<P>
{
public:
    PhasorBase();

    void init(int channels, double rate) override;
    void clear() override;
    void process(float*, unsigned long, unsigned long, P) override {}

    virtual void resync(unsigned long channel);
    // Restarts by the trigger buffer's marks (maximum search). A phasor
    // whose frequency is a constant (not a buffer) ignores them.
    virtual void setTrigger(bool enabled);
    virtual void postProcessPhase(float* buffer, unsigned long frames, unsigned long channel, P parameters);

    void setPhaseOffset(float cycles) { phaseOffset = cycles; }
    float getPhase(unsigned long channel) const { return channel < phase.size() ? phase[channel] : 0.0f; }

protected:
    // Accumulates the phase of one call from the channel's phase: constant
    // increments (increments null) form ramps, per-frame ones a running sum.
    // With triggersApply and triggers enabled the call starts from 0 when
    // there is no trigger buffer or its first sample is a mark, and every
    // mark restarts the phase at exactly 0.
    void accumulate(float* buffer, unsigned long frames, unsigned long channel, const float* increments,
                    float constantIncrement, const float* trigger, bool triggersApply);
    // accumulate with constant increments, then postProcessPhase; when the
    // block has no restart and the post-processing is the plain offset and
    // wrap, both run as one pass with the same results.
    void accumulateAndWrap(float* buffer, unsigned long frames, unsigned long channel, float constantIncrement,
                           P parameters, bool triggersApply);
    float startPhase(unsigned long channel, const float* trigger, bool triggersApply) const;
    bool hasChannel(unsigned long channel) const { return channel < phase.size(); }
    // False when the call renders nothing; an unknown channel gets silence.
    bool readyToRender(float* buffer, unsigned long frames, unsigned long channel) const;

    float phaseOffset = 0.0f;
    // The time shaper works on phases: no DC filter, no offset, no added sine.
    Waveshaper phaseShaper{false};
    std::unique_ptr<TriggerFinder> triggerFinder;
    bool triggerEnabled = false;
    std::vector<float> phase;
    std::vector<float> incrementScratch;
};

// Free-running phasor.
class Phasor final : public PhasorBase<PhasorParameters>
{
public:
    void process(float* buffer, unsigned long frames, unsigned long channel, PhasorParameters parameters) override;
};

// Phasor locked to the host tempo; beat-locked it follows the song position
// while the transport plays.
class BeatPhasor final : public PhasorBase<BeatPhasorParameters>
{
public:
    // Call before every process, with the frame offset of this call within
    // the host block.
    void processContext(MusicalContextStruct context, TransportStateStruct transport, unsigned long offset);
    void process(float* buffer, unsigned long frames, unsigned long channel, BeatPhasorParameters parameters) override;

    // Length of one cycle in bars.
    void setRate(float bars);
    float getRate() const { return rate; }

private:
    float rate = 1.0f;
    float beatsPerBar = 4.0f;
    double beatPosition = 0.0;
    double beatsPerSecond = 2.0;
    bool playing = false;
};

extern template class PhasorBase<PhasorParameters>;
extern template class PhasorBase<BeatPhasorParameters>;
} // namespace ZeloraDSP
