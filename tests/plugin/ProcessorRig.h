#pragma once
// A small host around the product processor: a play head that moves with the
// blocks, MIDI at absolute sample times, and the collected MIDI output and
// audio with absolute sample times.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ArpDSPKernel.h"
#include "ArpParameterIndex.h"
#include "ArpProcessor.h"
#include "support/NoteEvents.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace ProcessorRig
{
using NoteEvents::Balance;
using NoteEvents::balanceOf;
using NoteEvents::Event;

// A host play head; `kind` decides what the host reports.
class PlayHead : public juce::AudioPlayHead
{
public:
    enum class Kind
    {
        Everything,
        NoBeatPosition,      // bar count, time signature, sample time and tempo only
        OnlyOnTheFirstBlock, // nothing on the blocks after the first
        Nothing,
    };

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (kind == Kind::Nothing || (kind == Kind::OnlyOnTheFirstBlock && now > 0))
            return {};
        PositionInfo info;
        info.setIsPlaying(playing);
        info.setBpm(tempo);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setTimeInSamples(now);
        if (kind == Kind::NoBeatPosition)
            info.setBarCount(static_cast<int64_t>(std::floor(ppq / 4.0)));
        else
            info.setPpqPosition(ppq);
        return info;
    }

    Kind kind = Kind::Everything;
    bool playing = true;
    double tempo = 120.0;
    double ppq = 0.0;
    int64_t now = 0;
};

inline std::unique_ptr<ArpProcessor> makeProcessor()
{
    return std::unique_ptr<ArpProcessor>(static_cast<ArpProcessor*>(createPluginFilter()));
}

class Host
{
public:
    explicit Host(double rate = 48000.0, int maxBlock = 512) : Host(makeProcessor(), rate, maxBlock) {}

    explicit Host(std::unique_ptr<ArpProcessor> p, double rate = 48000.0, int maxBlock = 512)
        : processor(std::move(p)), sampleRate(rate)
    {
        processor->setPlayHead(&playHead);
        processor->setRateAndBufferSizeDetails(rate, maxBlock);
        processor->prepareToPlay(rate, maxBlock);
        midi.ensureSize(64 * 1024);
    }

    ~Host() { processor->setPlayHead(nullptr); }

    ArpDSPKernel& kernel() { return *processor->getArpKernel(); }

    // Sets a host parameter by DSP index, the way the host does.
    void set(int index, float plainValue)
    {
        auto* p = processor->hostParameter(index);
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }

    void send(int64_t at, int status, int d1, int d2 = 0) { input.push_back({status, d1, d2, at}); }
    void noteOn(int64_t at, int pitch, int velocity = 100) { send(at, 0x90, pitch, velocity); }
    void noteOff(int64_t at, int pitch) { send(at, 0x80, pitch, 0); }

    void runTo(int64_t end, int blockSize)
    {
        while (now < end)
            block(static_cast<int>(std::min<int64_t>(blockSize, end - now)));
    }

    // One host block; MIDI that falls in it is given at its position.
    void block(int frames)
    {
        juce::AudioBuffer<float> buffer(2, frames);
        buffer.clear();
        midi.clear();
        for (auto it = input.begin(); it != input.end();)
        {
            if (it->time < now + frames)
            {
                const juce::uint8 bytes[3] = {static_cast<juce::uint8>(it->status), static_cast<juce::uint8>(it->data1),
                                              static_cast<juce::uint8>(it->data2)};
                midi.addEvent(bytes, 3, static_cast<int>(std::max<int64_t>(it->time - now, 0)));
                it = input.erase(it);
            }
            else
                ++it;
        }
        blockRaw(buffer, frames);
    }

    // A block whose MIDI the caller has put in `midi` already.
    void blockRaw(juce::AudioBuffer<float>& buffer, int frames)
    {
        playHead.now = now;
        processor->processBlock(buffer, midi);
        for (const auto m : midi)
        {
            Event e{m.data[0], m.numBytes > 1 ? m.data[1] : 0, m.numBytes > 2 ? m.data[2] : 0, now + m.samplePosition};
            output.push_back(e);
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                audio[c].push_back(buffer.getSample(c, i));
        now += frames;
        playHead.ppq += frames * playHead.tempo / 60.0 / sampleRate;
    }

    std::vector<Event> noteOns() const
    {
        std::vector<Event> r;
        for (const auto& e : output)
            if (e.isNoteOn())
                r.push_back(e);
        return r;
    }

    std::unique_ptr<ArpProcessor> processor;
    PlayHead playHead;
    juce::MidiBuffer midi;
    double sampleRate;
    int64_t now = 0;
    std::vector<Event> input;
    std::vector<Event> output;
    std::vector<float> audio[2];
};
} // namespace ProcessorRig
