// Every generated note lands on the sample the host's beat grid gives it,
// whatever the block size, sample rate, tempo changes, loop wraps and seeks.
#include "engine/ArpKernelRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace ArpRig;

namespace
{
struct Jump
{
    int64_t at; // absolute sample; applies at the first host block starting there or later
    double ppq; // the new beat position
};

struct Case
{
    const char* name;
    double sampleRate;
    std::vector<int> blocks; // host block sizes, cycled; empty: pseudo-random 1..4096
    double tempo;
    double tempoStep; // added after every host block
    int rateIndex;    // TriggerSyncRate: 2 "1/32", 4 "1/16", 5 "1/12", 6 "1/8"
    float groove;
    double beats;   // length of the run
    double loopEnd; // beats; 0 for no loop
    std::vector<Jump> jumps;
};

double stepLengthInBeats(int rateIndex)
{
    switch (rateIndex)
    {
    case 2:
        return 4.0 / 32.0;
    case 4:
        return 4.0 / 16.0;
    case 5:
        return 4.0 / 12.0;
    case 6:
        return 4.0 / 8.0;
    default:
        return 0.0;
    }
}

// The samples of one host block on which grid steps lie: a step at beat b
// sounds on the sample whose span holds b (a step within 1e-4 sample of a
// sample's start counts as on it). After a jump, a step whose straight place
// lies less than one tick (1/96 beat) before the new position sounds on the
// first sample.
void expectSteps(std::set<int64_t>& expected, int64_t blockStart, double ppq, double beatsPerSample, int frames,
                 bool jumped, double length, double swing)
{
    const double from = ppq - 1e-4 * beatsPerSample;
    const double armedAfter = ppq - 1.0 / 96.0;
    for (auto k = static_cast<int64_t>(std::floor(armedAfter / length)) - 1;; ++k)
    {
        const double straight = static_cast<double>(k) * length;
        const double beat = straight + ((k & 1) != 0 ? swing * length : 0.0);
        const double position = (beat - ppq) / beatsPerSample + 1e-4;
        if (position >= frames)
            break;
        if (beat < from && !(jumped && straight > armedAfter))
            continue;
        expected.insert(blockStart + static_cast<int64_t>(std::max(position, 0.0)));
    }
}
} // namespace

TEST(ArpKernelTiming, NotesLandOnTheHostGrid)
{
    const std::vector<Case> cases = {
        {"48 kHz, 512 frames", 48000.0, {512}, 120.0, 0.0, 4, 50.0f, 16.0, 0.0, {}},
        {"44.1 kHz, one frame", 44100.0, {1}, 120.0, 0.0, 4, 50.0f, 4.0, 0.0, {}},
        {"44.1 kHz, 441 frames, triplets", 44100.0, {441}, 133.7, 0.0, 5, 50.0f, 16.0, 0.0, {}},
        {"96 kHz, 4096 frames", 96000.0, {4096}, 87.0, 0.0, 6, 50.0f, 16.0, 0.0, {}},
        {"192 kHz, random blocks", 192000.0, {}, 174.0, 0.0, 2, 50.0f, 8.0, 0.0, {}},
        {"mixed blocks with swing", 48000.0, {7, 300, 1, 4096, 64, 999}, 128.0, 0.0, 4, 75.0f, 16.0, 0.0, {}},
        {"tempo rising every block", 48000.0, {}, 90.0, 0.05, 4, 50.0f, 24.0, 0.0, {}},
        {"tempo falling, triplets", 88200.0, {256}, 160.0, -0.02, 5, 50.0f, 16.0, 0.0, {}},
        {"loop of two bars", 48000.0, {333}, 120.0, 0.0, 4, 50.0f, 20.0, 8.0, {}},
        {"loop with swing and triplets", 44100.0, {}, 141.0, 0.0, 5, 60.0f, 20.0, 4.0, {}},
        {"seeks", 44100.0, {1000}, 100.0, 0.0, 4, 50.0f, 16.0, 0.0, {{30000, 21.1}, {90000, 3.7}, {150000, 64.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host(c.sampleRate);
        host.tempo = c.tempo;
        host.set(kTriggerSyncRate, static_cast<float>(c.rateIndex));
        host.set(kTriggerGroove, c.groove);
        host.set(kGate, 25);
        host.settle();
        host.noteOn(0, 60);
        // Note-offs of keys that are not held cut the host blocks into
        // sub-blocks at odd places.
        for (int64_t at = 777; at < 400000; at += 7919)
            host.noteOff(at, 100);

        const double length = stepLengthInBeats(c.rateIndex);
        const double swing = (c.groove - 50.0) * 2.0 / 100.0;
        std::set<int64_t> expected;
        uint32_t seed = 12345;
        size_t blockIndex = 0;
        size_t jump = 0;
        double beatsPlayed = 0.0;
        bool jumped = true; // the transport starts
        while (beatsPlayed < c.beats)
        {
            int frames;
            if (c.blocks.empty())
            {
                seed = seed * 1664525u + 1013904223u;
                frames = 1 + static_cast<int>((seed >> 8) % 4096);
            }
            else
            {
                frames = c.blocks[blockIndex % c.blocks.size()];
            }
            ++blockIndex;
            if (jump < c.jumps.size() && host.now >= c.jumps[jump].at)
            {
                host.ppq = c.jumps[jump++].ppq;
                jumped = true;
            }
            if (c.loopEnd > 0.0 && host.ppq >= c.loopEnd)
            {
                host.ppq -= c.loopEnd;
                jumped = true;
            }
            const double beatsPerSample = host.tempo / 60.0 / c.sampleRate;
            expectSteps(expected, host.now, host.ppq, beatsPerSample, frames, jumped, length, swing);
            host.block(frames);
            jumped = false;
            beatsPlayed += frames * beatsPerSample;
            host.tempo += c.tempoStep;
        }

        std::set<int64_t> played;
        for (const Event& e : noteOns(host.output))
        {
            EXPECT_EQ(e.data1, 60);
            played.insert(e.time);
        }
        EXPECT_GT(expected.size(), 10u);
        EXPECT_EQ(played, expected);
        const Balance balance = balanceOf(host.output);
        EXPECT_EQ(balance.doubleOns, 0);
        EXPECT_EQ(balance.unmatchedOffs, 0);
    }
}
