#pragma once

#include "Common/ProcessBlock/Synths/MonoSynth.h"
#include "SynthOperator.h"

#include <array>
#include <vector>

// A preview voice: carrier operator 0, phase-modulated in parallel by
// operators 1 and 2.
class ArpMonoSynth : public ZeloraDSP::MonoSynth
{
    // Declared first: the operators are built over these buffers.
    std::vector<float> ownScratch;
    float* envelopeBuffer;
    float* workBuffer;
    float* frequencyBuffer;

public:
    static constexpr int kOperators = 3;

    // The settings of one operator for a block.
    struct OperatorSettings
    {
        ZeloraDSP::ParameterSlot decay = ZeloraDSP::ParameterSlot::constant(100.0f); // ms
        ZeloraDSP::ParameterSlot ratio = ZeloraDSP::ParameterSlot::constant(1.0f);
        ZeloraDSP::ParameterSlot amount = ZeloraDSP::ParameterSlot::constant(1.0f); // the carrier plays at full level
    };

    // The scratch buffers (4096 floats each) are shared by every voice that
    // renders one after another; null makes the voice allocate its own.
    explicit ArpMonoSynth(float* envelopeScratch = nullptr, float* workScratch = nullptr,
                          float* frequencyScratch = nullptr);

    void init(int channels, double rate) override;
    void clear() override;
    bool isFinished() override;
    // Copies the block's output (silence when the voice did not render).
    void process(float* out, unsigned long frames, unsigned long channel) override;
    bool checkIsComputing() override;
    void releaseNow() override;

    // Renders the block's control signals (preProcessNotesBuffer ran before)
    // into the voice's output.
    void render(unsigned long frames, const std::array<OperatorSettings, kOperators>& settings);

    const float* getOutput() const { return output.data(); }

    std::array<SynthOperator, kOperators> operators;

private:
    std::vector<float> amplitude; // envelope peak per sample
    std::vector<float> modulationSum;
    std::vector<float> output;
};
