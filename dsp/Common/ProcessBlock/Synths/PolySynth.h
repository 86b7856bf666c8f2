#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/ProcessBlock/Synths/MonoSynth.h"
#include "Instrument/MusicalContext.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ZeloraDSP
{
class ParameterBufferList;

// A set of voices of one class, rendered one after another.
template <class Voice>
class PolySynth : public ProcessBlock
{
public:
    explicit PolySynth(ParameterBufferList* buffers) : parameterBuffers(buffers) {}

    void init(int channels, double rate) override
    {
        ProcessBlock::init(channels, rate);
        for (auto& voice : voices)
            voice->init(channels, rate);
    }

    void clear() override
    {
        for (auto& voice : voices)
            voice->clear();
    }

    // Hands the musical context to every voice.
    virtual void processContext(MusicalContextStruct context, TransportStateStruct transport)
    {
        for (auto& voice : voices)
            voice->processContext(context, transport);
    }

    // Decides which voices render this block and turns their queued notes
    // into control signals. A derived synth renders the voices afterwards.
    virtual void preProcess(unsigned long frames)
    {
        frames = std::min(frames, kMaxFrames);
        for (auto& voice : voices)
        {
            voice->computing = voice->checkIsComputing();
            voice->clearTrigger();
            if (voice->computing)
                voice->preProcessNotesBuffer(frames);
        }
    }

    std::vector<std::unique_ptr<Voice>> voices;
    bool polyphonic = true;
    Voice* lastPlayedVoice = nullptr;

protected:
    void addVoice(std::unique_ptr<Voice> voice)
    {
        voice->initBuffers(voices.size(), parameterBuffers);
        voices.push_back(std::move(voice));
    }

    ParameterBufferList* parameterBuffers;
};
} // namespace ZeloraDSP
