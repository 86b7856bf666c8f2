#pragma once
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/Oscillators/Oscillator.h"
#include "Common/ProcessBlock/Oscillators/Phasor.h"
#include "Common/ProcessBlock/Oscillators/RandomOscillator.h"
#include "Common/ProcessBlock/Smooth/Smooth.h"
#include "Instrument/MusicalContext.h"

#include <array>

namespace ZeloraDSP
{
// Slots marked "buffer" are read through their buffer only (null: absent).
struct Lfo2Parameters
{
    ParameterSlot freeRate;                // Hz, buffer
    ParameterSlot syncRate;                // cycle length in bars; first value of the call
    ParameterSlot timeOffset;              // cycles, buffer
    float** channelPhaseOffsets = nullptr; // per channel, cycles
    float* triggerBuffer = nullptr;        // restarts the phase where marks are found
    ParameterSlot amount;                  // buffer: the output is multiplied by it
    ParameterSlot offset;                  // buffer: added to the output
    ParameterSlot timeShape;               // buffer: the phase shaper's amount
    ParameterSlot smooth;                  // smoothing time in ms
};

// Bipolar low-frequency oscillator in [-1, 1]: free-running, tempo-synced or
// locked to the host's beat position.
class Lfo2 : public MultiChannelProcessBlock<Lfo2Parameters>
{
public:
    enum Type : int
    {
        kSine = 0,
        kTriangle,
        kSaw,
        kInvertedSaw,
        kSquare,
        kRandom,
        kRandomHoldOff,
    };
    enum SyncMode : int
    {
        kFree = 0,
        kSync,
        kBeat,
    };

    static constexpr float kFilterFrequency = 1000.0f;

    Lfo2();

    // Plain setters: call them on the thread that runs process.
    void setType(Type newType);
    void setSyncMode(SyncMode mode) { syncMode = mode; }
    void setNoTriplets(bool noTriplets) { allowTriplets = !noTriplets; }
    void setTrigger(bool enabled);
    void setSmoothingEnabled(bool enabled) { smoothingEnabled = enabled; }
    void setFilterEnabled(bool enabled) { filterEnabled = enabled; }

    Type getType() const { return type; }
    SyncMode getSyncMode() const { return syncMode; }
    // Cycle length in bars that the synced phase runs at.
    float getSyncRate() const { return beatPhasor.getRate(); }

    // Call before every process, with the frame offset of this call within the host block.
    void processContext(MusicalContextStruct context, TransportStateStruct transport, unsigned long offset);
    // Chooses the synced cycle length; without triplets a triplet length
    // falls to the next shorter straight one.
    void processSyncRate(float rate);

    void init(int channels, double rate) override;
    void clear() override;
    void process(float* buffer, unsigned long frames, unsigned long channel, Lfo2Parameters parameters) override;

private:
    // Limits to [-1, 1] in place; NaN becomes 0.
    static void limitToRange(float* buffer, unsigned long frames);

    bool smoothingEnabled = false;
    bool filterEnabled = false;
    Type type = kSine;
    SyncMode syncMode = kFree;
    int randomSelected = 0;
    bool allowTriplets = false;
    Phasor freePhasor;
    BeatPhasor beatPhasor;
    Oscillator oscillator{Oscillator::kCosine, Oscillator::kNoTimeShape, false};
    RandomOscillator randomOscillator;
    Smooth smoother;
    BiquadFilter filter{BiquadFilterType::LowPass, 1};
    static constexpr std::array<float, 24> kRateTable{
        256.0f, 128.0f,       64.0f,   32.0f,        16.0f,       8.0f,      4.0f,       2.0f,
        1.0f,   0.5f,         0.375f,  1.0f / 3.0f,  1.0f / 3.0f, 0.25f,     0.1875f,    1.0f / 6.0f,
        0.125f, 1.0f / 12.0f, 0.0625f, 1.0f / 24.0f, 0.03125f,    0.015625f, 0.0078125f, 0.00390625f};
};
} // namespace ZeloraDSP
