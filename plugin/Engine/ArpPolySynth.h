#pragma once

#include "ArpMonoSynth.h"
#include "Common/ProcessBlock/Synths/PolySynth.h"

#include <array>
#include <vector>

namespace ZeloraDSP
{
class ParameterBufferList;
}

// The preview synthesiser: fourteen three-operator voices over the kernel's
// parameter buffers.
class ArpPolySynth : public ZeloraDSP::PolySynth<ArpMonoSynth>
{
public:
    static constexpr unsigned long kVoiceCount = 14;
    static constexpr float kOutputGain = 0.501f;

    explicit ArpPolySynth(ZeloraDSP::ParameterBufferList* buffers, unsigned long voiceCount = kVoiceCount);

    // Turns the queued notes into control signals and renders every active
    // voice; each voice's output then holds its mono signal.
    void preProcess(unsigned long frames) override { preProcess(frames, 0); }
    // The same, reading the parameter buffers from frame `bufferOffset`: the
    // preview may render a stretch that starts inside the kernel's block.
    void preProcess(unsigned long frames, unsigned long bufferOffset);

    // out = the sum of the computing voices' outputs times the output gain.
    void mixVoices(float* out, unsigned long frames) const;

    float outputGain = kOutputGain;

private:
    // The slot of one parameter for one voice: a constant when its buffer
    // holds one value over the block.
    ZeloraDSP::ParameterSlot slotFor(unsigned long voice, int op, int kind, unsigned long frames,
                                     unsigned long bufferOffset);

    std::vector<float> envelopeScratch;
    std::vector<float> workScratch;
    std::vector<float> frequencyScratch;

    // Voices without per-voice modulation share one buffer per parameter;
    // whether it is constant is found once per block.
    struct SlotCache
    {
        const float* buffer = nullptr;
        ZeloraDSP::ParameterSlot slot;
    };
    std::array<std::array<SlotCache, 3>, ArpMonoSynth::kOperators> slotCache{};
};
