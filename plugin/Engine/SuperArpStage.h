#pragma once
#include "ArpConstants.h"

#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Stages/SyncStage.h"
#include "Instrument/Arpeggiator/Arpeggiator.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The arpeggiator's tempo-synced stage. Once per block it derives the step
// rate and timing from the trigger parameters, hands the note engine its
// settings, renders a trigger signal (its own clock, or MIDI trigger notes),
// passes every step through the chosen rhythm pattern and lets the note
// engine turn the gated signal into notes.
//
// Audio thread only: the kernel applies step parameters and MIDI through its
// hand-over before it runs the block.
class SuperArpStage : public ZeloraDSP::SyncStage
{
public:
    static constexpr unsigned long kBufferSize = 4096;

    // Types of the parameter-type map.
    enum ParameterType : uint64_t
    {
        kTriggerModeType = 0,
        kUnusedType = 1,
        kResetModeType = 2,
        kReversedType = 3,
        kForwardAndBackwardType = 4,
        kUseFixedVelocityType = 5,
        kChordModeType = 6,
        kPolyphonyNoteLookupType = 7,
        kPatternModeType = 8,
        kRateFilterType = 9,
    };

    enum TriggerMode : int
    {
        kTriggerFree = 0,
        kTriggerSync = 1,
        kTriggerBeat = 2,
        kTriggerMidiNote = 3,
    };

    enum RateFilter : int
    {
        kAllRates = 0,
        kNoTriplets = 1,
        kOnlyTriplets = 2,
    };

    enum PatternMode : int
    {
        kPatternNext = 0,
        kPatternMute = 1,
    };

    // The kernel's step parameters this stage handles, with their types; the
    // kernel enters them into the map at construction.
    static const std::array<std::pair<uint64_t, ParameterType>, 9> kParameterMap;

    // Straight and triplet step lengths in 4/4 bars, longest first.
    static const std::array<float, 11> kStraightRates;
    static const std::array<float, 10> kTripletRates;

    explicit SuperArpStage(const ZeloraDSP::ArpeggiatorPlayModeList& modes);
    ~SuperArpStage() override = default;

    void init(double rate) override;
    void updateContext(ZeloraDSP::MusicalContextStruct context, ZeloraDSP::TransportStateStruct transport) override;

    // Applies a step parameter; indices missing from the map are ignored.
    void updateParameter(unsigned long index, float value);

    // The block procedure over the kernel's parameter buffers (samples
    // 0..frames-1 of this sub-block). `offset` places the sub-block in the
    // host block. At most kBufferSize frames are rendered.
    void process(ZeloraDSP::ParameterBufferList& buffers, unsigned long frames, unsigned long offset);

    // The step length after the rate filter, in bars.
    static float filterRate(float rate, int filter);

    ZeloraDSP::Arpeggiator& getArpeggiator() { return *arpeggiator; }
    float* getMidiTriggerBuffer() { return midiTriggerBuffer.get(); }
    float* getMidiResetBuffer() { return midiResetBuffer.get(); }
    // The block's trigger signal before the pattern gate.
    const float* getTriggerCopy() const { return triggerCopy.get(); }
    // The block's trigger signal after the gate (and the note engine's chance
    // test); null before the first block.
    const float* getGatedTrigger() const { return gatedTrigger; }
    // Largest value of the last block's trigger signal before the gate, and
    // after the gate and the chance test (0 when nothing was above 0).
    float getTriggerPeak() const { return triggerPeak; }
    float getGatedPeak() const { return gatedPeak; }
    // The reset signal the last block used; null when resets were off.
    const float* getResetSignal() const { return resetSignal; }

    int getTriggerMode() const { return triggerMode; }
    int getResetMode() const { return resetMode; }
    int getPatternMode() const { return patternMode; }
    int getRateFilter() const { return rateFilter; }
    int getPatternPosition() const { return patternPosition; }
    int getPatternStep() const { return patternStep.load(std::memory_order_relaxed); }
    // The pattern in use and the step last played (1 + its index, offset
    // applied; 0 until a step was played), for the editor to watch on its
    // timer while this stage writes them on the audio thread. The pattern is
    // null until the first block; patterns are static tables that never change.
    const std::atomic<const ArpPattern*>* getCurrentPatternAddress() const { return &currentPattern; }
    const std::atomic<int>* getPatternStepAddress() const { return &patternStep; }
    // Timing of the last block.
    float getStepRate() const { return stepRate; }
    double getPeriod() const { return period; }
    double getStepsPerBeat() const { return stepsPerBeat; }
    double getTempo() const { return tempo; }

    bool enabled = false;
    // Resets reach the pattern and the note engine; the kernel sets it every block.
    bool resetFlag = true;
    // The kernel's reset-clock signal (4096 floats, not owned).
    float* resetClockInput = nullptr;

private:
    void applySettings(ZeloraDSP::ParameterBufferList& buffers, unsigned long last);
    void applyTiming(ZeloraDSP::ParameterBufferList& buffers, unsigned long last);
    void gate(float* source, unsigned long frames, const float* reset, const ArpPattern& pattern, int offsetSteps);

    int triggerMode = kTriggerFree;
    int resetMode = 0;
    std::unique_ptr<ZeloraDSP::Arpeggiator> arpeggiator;
    std::unique_ptr<float[]> triggerCopy;
    std::unique_ptr<float[]> midiTriggerBuffer;
    std::unique_ptr<float[]> midiResetBuffer;
    int patternMode = kPatternNext;
    std::atomic<const ArpPattern*> currentPattern{nullptr};
    int patternPosition = 0;
    std::atomic<int> patternStep{0};
    int patternCount = 0;
    int rateFilter = kAllRates;

    float* gatedTrigger = nullptr;
    // Samples of the block on which a step passed the gate.
    std::unique_ptr<uint32_t[]> passedSteps;
    unsigned long passedCount = 0;
    float triggerPeak = 0.0f;
    float gatedPeak = 0.0f;
    float* resetSignal = nullptr;
    float stepRate = 0.0625f;
    double period = 125.0;
    double stepsPerBeat = 4.0;
};
