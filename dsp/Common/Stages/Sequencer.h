#pragma once
#include "Common/ProcessBlock/ProcessBlock.h"
#include "Instrument/MusicalContext.h"

#include <cstdint>
#include <vector>

namespace ZeloraDSP
{
// A stepped-value sequencer driven by a trigger signal: on every trigger it
// takes the next step (or, synced, the step of the host's beat position) and
// holds that step's value until the next trigger.
class Sequencer : public ProcessBlock
{
public:
    explicit Sequencer(unsigned long count);
    ~Sequencer() override = default;

    void clear() override {}

    virtual void process(float* trigger, float* output, unsigned long frames, unsigned long offset);
    // Back to the reset step; the next trigger starts the sequence again.
    virtual void reset();

    // Tempo and the host block's beat position; the offset given to process
    // moves it to the start of the sub-block.
    void updateContext(MusicalContextStruct context, TransportStateStruct transport);

    // Steps in use, kept within 1 .. the number of steps.
    void setLength(unsigned long newLength);
    int getLength() const { return length; }
    int getStepPostion() const { return step; }

    int resetStep = -1;
    bool synced = true;
    float randomness = 0.0f; // percent
    int triggersPerStep = 1;
    std::vector<float> values; // one per step; sized at construction
    double stepsPerBeat = 4.0;

protected:
    double beatsPerSample() const;
    // Index of the step that holds `stepPosition` (in steps); 0 for values
    // that no step index holds.
    static int64_t stepAt(double stepPosition);
    int wrapToLength(int64_t index) const;

    int step = -1;
    int length;
    double beatPosition = 0.0;
    double tempo = 120.0;
    int triggerCount = 0;
    float currentValue = 0.0f;
    float randomOffset = 0.0f;
};
} // namespace ZeloraDSP
