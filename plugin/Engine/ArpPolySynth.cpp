/*
 * Renders the preview synthesiser. The constructor allocates three kMaxFrames scratch buffers and
 * hands the same three to every ArpMonoSynth voice. preProcess clamps the block, lets the base
 * class turn queued notes into voice state, and then renders each active voice with per-operator
 * decay, ratio and amount slots built from the kernel's parameter buffers. slotFor builds those
 * slots and caches them per block. mixVoices, called after preProcess, sums the computing voices
 * and applies outputGain.
 */
#include "ArpPolySynth.h"

#include "ArpParameterIndex.h"
#include "Common/Math/FloatVector.h"
#include "Common/Math/ScopedNoDenormals.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <memory>

using namespace ZeloraDSP;

namespace
{
// Column order of kSources; slotFor indexes the table by these values, so they must stay 0, 1 and
// 2.
enum Kind
{
    kDecay = 0,
    kRatio = 1,
    kAmount = 2
};

// Parameter of each operator setting (-1: none, the carrier plays at full
// level), and the value used before the first block has published buffers.
struct SettingSource
{
    int id;
    float fallback;
};

constexpr SettingSource kSources[ArpMonoSynth::kOperators][3] = {
    {{ArpParameterIndex::kSynthOscDecay, 100.0f}, {ArpParameterIndex::kSynthOscCoarse, 1.0f}, {-1, 1.0f}},
    {{ArpParameterIndex::kSynthFm1Decay, 50.0f},
     {ArpParameterIndex::kSynthFm1Coarse, 2.0f},
     {ArpParameterIndex::kSynthFm1Amount, 0.75f}},
    {{ArpParameterIndex::kSynthFm2Decay, 25.0f},
     {ArpParameterIndex::kSynthFm2Coarse, 4.0f},
     {ArpParameterIndex::kSynthFm2Amount, 0.5f}},
};

} // namespace

ArpPolySynth::ArpPolySynth(ParameterBufferList* buffers, unsigned long voiceCount)
    : PolySynth<ArpMonoSynth>(buffers),
      envelopeScratch(kMaxFrames, 0.0f),
      workScratch(kMaxFrames, 0.0f),
      frequencyScratch(kMaxFrames, 0.0f)
{
    // All voices share the same three scratch buffers, so they must render one at a time, as
    // preProcess does.
    voices.reserve(voiceCount);
    for (unsigned long v = 0; v < voiceCount; ++v)
        addVoice(std::make_unique<ArpMonoSynth>(envelopeScratch.data(), workScratch.data(), frequencyScratch.data()));
}

ParameterSlot ArpPolySynth::slotFor(unsigned long voice, int op, int kind, unsigned long frames,
                                    unsigned long bufferOffset)
{
    const SettingSource& source = kSources[op][kind];
    // A missing parameter, a null buffer list or a null buffer all give the fixed fallback instead
    // of reading memory.
    if (source.id < 0 || parameterBuffers == nullptr)
        return ParameterSlot::constant(source.fallback);
    float* buffer = parameterBuffers->getBuffer(voice, static_cast<unsigned long>(source.id));
    if (buffer == nullptr)
        return ParameterSlot::constant(source.fallback);
    // Clamps the start so that frames values still fit in the buffer: any offset past kMaxFrames -
    // frames reads from kMaxFrames - frames instead.
    buffer += std::min(bufferOffset, kMaxFrames - frames);
    SlotCache& cache = slotCache[op][kind];
    // Voices sharing one buffer pointer reuse the first voice's constancy check; a voice with its
    // own buffer replaces the entry.
    if (cache.buffer != buffer)
    {
        cache.buffer = buffer;
        cache.slot = isConstantBuffer(buffer, frames) ? ParameterSlot::constant(buffer[0])
                                                      : ParameterSlot::fromBuffer(buffer);
    }
    return cache.slot;
}

void ArpPolySynth::preProcess(unsigned long frames, unsigned long bufferOffset)
{
    ScopedNoDenormals noDenormals;
    frames = std::min(frames, kMaxFrames);
    // The base class runs before the zero-frame return, so queued notes are handled even on an
    // empty block.
    PolySynth<ArpMonoSynth>::preProcess(frames);
    if (frames == 0)
        return;

    // Buffer contents change each block even when the pointers do not, so the cache is cleared
    // before reuse.
    for (auto& row : slotCache)
        for (auto& cache : row)
            cache.buffer = nullptr;

    std::array<ArpMonoSynth::OperatorSettings, ArpMonoSynth::kOperators> settings;
    for (auto& voice : voices)
    {
        if (!voice->active)
            continue;
        for (int op = 0; op < ArpMonoSynth::kOperators; ++op)
        {
            settings[op].decay = slotFor(voice->voiceIndex, op, kDecay, frames, bufferOffset);
            settings[op].ratio = slotFor(voice->voiceIndex, op, kRatio, frames, bufferOffset);
            settings[op].amount = slotFor(voice->voiceIndex, op, kAmount, frames, bufferOffset);
        }
        voice->render(frames, settings);
    }
}

void ArpPolySynth::mixVoices(float* out, unsigned long frames) const
{
    frames = std::min(frames, kMaxFrames);
    using namespace FloatVector;
    std::fill(out, out + frames, 0.0f);
    for (const auto& voice : voices)
    {
        if (!voice->computing)
            continue;
        const float* v = voice->getOutput();
        unsigned long i = 0;
        // Four floats at a time, then a scalar tail: 10 frames take two vector steps and two
        // scalar ones.
        for (; i + 4 <= frames; i += 4)
            store(out + i, load(out + i) + load(v + i));
        for (; i < frames; ++i)
            out[i] += v[i];
    }
    unsigned long i = 0;
    for (; i + 4 <= frames; i += 4)
        store(out + i, load(out + i) * splat(outputGain));
    for (; i < frames; ++i)
        out[i] *= outputGain;
}
