#pragma once
// A small host around the arpeggiator kernel: it keeps a beat position and a
// play state, feeds MIDI at absolute sample times, cuts each host block at
// every note message the way the processor does, and collects the output with
// absolute sample times.
#include "ArpDSPKernel.h"
#include "ArpParameterIndex.h"
#include "support/NoteEvents.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ArpRig
{
using namespace ArpParameterIndex;

using NoteEvents::Balance;
using NoteEvents::balanceOf;
using NoteEvents::describe;
using NoteEvents::Event;
using NoteEvents::noteOns;

class Host
{
public:
    explicit Host(double rate = 48000.0, std::unique_ptr<ArpDSPKernel> k = std::make_unique<ArpDSPKernel>())
        : kernel(std::move(k)), sampleRate(rate)
    {
        kernel->init(2, rate);
        kernel->setup();
    }

    void set(int index, float value) { kernel->setParameter(static_cast<unsigned long>(index), value); }
    // Every ramp jumps to its value, as if the settings had always been there.
    void settle()
    {
        for (ZeloraDSP::Parameter* p : kernel->getParameters()->dspParameters)
            p->init();
    }

    void send(int64_t at, int status, int d1, int d2 = 0) { input.push_back({status, d1, d2, at}); }
    void noteOn(int64_t at, int pitch, int velocity = 100, int channel = 0)
    {
        send(at, 0x90 | channel, pitch, velocity);
    }
    void noteOff(int64_t at, int pitch, int channel = 0) { send(at, 0x80 | channel, pitch, 0); }

    // Renders host blocks of `blockSize` frames up to absolute sample `end`.
    void runTo(int64_t end, int blockSize)
    {
        while (now < end)
            block(static_cast<int>(std::min<int64_t>(blockSize, end - now)));
    }

    // One host block of `frames` frames at the current position.
    void block(int frames)
    {
        kernel->musicalContext.tempo = tempo;
        kernel->musicalContext.ppqPosition = ppq;
        kernel->transportState.playing = playing;
        kernel->transportState.timeInSamples = static_cast<double>(now);

        std::stable_sort(input.begin(), input.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
        const int64_t end = now + frames;
        int64_t start = now;
        size_t next = 0;
        while (next < input.size() && input[next].time < now)
            ++next; // late events play at the block start
        while (start < end)
        {
            // The sub-block ends at the next note message after its start.
            int64_t stop = std::min(end, start + 4096);
            for (size_t i = next; i < input.size() && input[i].time < stop; ++i)
            {
                const Event& e = input[i];
                const bool note = (e.status & 0xE0) == 0x80;
                if (note && std::max(e.time, now) > start)
                {
                    stop = std::max(e.time, now);
                    break;
                }
            }
            while (next < input.size() && std::max(input[next].time, now) < stop)
            {
                const Event& e = input[next++];
                const uint8_t bytes[3] = {static_cast<uint8_t>(e.status), static_cast<uint8_t>(e.data1),
                                          static_cast<uint8_t>(e.data2)};
                const int64_t position = std::max(e.time, now) - now;
                const auto stamp =
                    static_cast<long long>(static_cast<double>(std::max(e.time, now)) * 10000.0 / sampleRate);
                enter();
                kernel->sendMIDIEvent(bytes, 3, stamp, position);
                leave();
            }
            enter();
            kernel->process(static_cast<unsigned long>(stop - start), static_cast<unsigned long>(start - now), 0);
            leave();
            start = stop;
        }
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(next));
        for (const ZeloraDSP::MidiEvent& e : kernel->outputEvents)
            output.push_back({e.status, e.data1, e.data2, now + e.time});
        kernel->outputEvents.clear();

        now = end;
        ppq += static_cast<double>(frames) * tempo / 60.0 / sampleRate;
    }

    // Called around every kernel call of the audio thread.
    void (*enter)() = [] {};
    void (*leave)() = [] {};

    double samplesPerBeat() const { return sampleRate * 60.0 / tempo; }

    std::unique_ptr<ArpDSPKernel> kernel;
    double sampleRate;
    double tempo = 120.0;
    double ppq = 0.0;
    bool playing = true;
    int64_t now = 0;
    std::vector<Event> input;
    std::vector<Event> output;
};
} // namespace ArpRig
