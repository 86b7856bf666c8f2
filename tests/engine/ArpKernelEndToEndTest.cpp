// A held chord and a playing transport for two bars at 120 BPM and 48 kHz,
// through the whole kernel: the exact MIDI that comes out.
#include "engine/ArpKernelRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ArpRig;

namespace
{
struct Played
{
    int pitch;
    int velocity;
    int64_t on;
    int64_t off;
};

// Note-ons and note-offs (note-ons of velocity 0) in time order.
std::vector<Event> eventsOf(const std::vector<Played>& notes)
{
    std::vector<Event> events;
    for (const Played& n : notes)
    {
        events.push_back({0x90, n.pitch, n.velocity, n.on});
        events.push_back({0x90, n.pitch, 0, n.off});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    return events;
}

constexpr int64_t kTwoBars = 192000; // 8 beats of 24000 samples

// The chord, entered out of pitch order: G4, C4, E4.
void holdChord(Host& host)
{
    host.noteOn(0, 67, 80);
    host.noteOn(0, 60, 100);
    host.noteOn(0, 64, 90);
}
} // namespace

TEST(ArpKernelEndToEnd, UpAtOneSixteenth)
{
    Host host;
    host.set(kPlayMode, 1);        // "Up"
    host.set(kTriggerSyncRate, 4); // "1/16"
    host.settle();
    holdChord(host);
    host.runTo(kTwoBars, 512);

    // A step every 6000 samples; gate 50 % of a step ends each note 2999
    // samples after its first sample.
    const std::vector<Played> first = {
        {60, 100, 0, 2999}, {64, 90, 6000, 8999}, {67, 80, 12000, 14999}, {60, 100, 18000, 20999}};
    const std::vector<Event> output(host.output.begin(), host.output.begin() + 8);
    EXPECT_EQ(output, eventsOf(first)) << describe(output);

    const Played up[3] = {{60, 100, 0, 0}, {64, 90, 0, 0}, {67, 80, 0, 0}};
    std::vector<Played> all;
    for (int64_t step = 0; step < 32; ++step)
        all.push_back({up[step % 3].pitch, up[step % 3].velocity, step * 6000, step * 6000 + 2999});
    EXPECT_EQ(host.output, eventsOf(all)) << describe(host.output);
}

TEST(ArpKernelEndToEnd, ReversedForwardAndBackwardAtTripletEighthsOverTwoOctaves)
{
    Host host;
    host.set(kPlayMode, 1); // "Up"
    host.set(kReversed, 1);
    host.set(kForwardAndBackward, 1);
    host.set(kTriggerSyncRate, 5); // "1/12"
    host.set(kOctaveRange, 2);
    host.settle();
    holdChord(host);
    host.runTo(kTwoBars, 512);

    // Nine steps over three octaves, top down, then back up without
    // repeating either end: 16 steps a cycle, one every 8000 samples.
    const int pitches[16] = {91, 88, 84, 79, 76, 72, 67, 64, 60, 64, 67, 72, 76, 79, 84, 88};
    auto velocity = [](int pitch) { return pitch % 12 == 0 ? 100 : pitch % 12 == 4 ? 90 : 80; };
    std::vector<Played> all;
    for (int64_t step = 0; step < 24; ++step)
    {
        const int pitch = pitches[step % 16];
        all.push_back({pitch, velocity(pitch), step * 8000, step * 8000 + 3999});
    }
    EXPECT_EQ(host.output, eventsOf(all)) << describe(host.output);
}

TEST(ArpKernelEndToEnd, RhythmPatternInMuteModeWithSwing)
{
    Host host;
    host.set(kPlayMode, 1);        // "Up"
    host.set(kTriggerSyncRate, 4); // "1/16"
    host.set(kPattern, 1);         // xx.
    host.set(kPatternMode, 1);     // "Mute"
    host.set(kTriggerGroove, 75);  // swing 0.5: every second step half a step late
    host.settle();
    host.noteOn(0, 60, 100);
    host.noteOn(0, 64, 90);
    host.noteOn(0, 67, 80);
    host.noteOn(0, 71, 70);
    host.runTo(kTwoBars, 512);

    // Every third step advances the sequence silently, so the four notes
    // rotate against the three-step pattern.
    const std::vector<Played> first = {{60, 100, 0, 2999},
                                       {64, 90, 9000, 11999},
                                       {71, 70, 21000, 23999},
                                       {60, 100, 24000, 26999},
                                       {67, 80, 36000, 38999}};
    const std::vector<Event> output(host.output.begin(), host.output.begin() + 10);
    EXPECT_EQ(output, eventsOf(first)) << describe(output);

    const Played up[4] = {{60, 100, 0, 0}, {64, 90, 0, 0}, {67, 80, 0, 0}, {71, 70, 0, 0}};
    std::vector<Played> all;
    for (int64_t step = 0; step < 32; ++step)
    {
        if (step % 3 == 2)
            continue;
        const int64_t on = step * 6000 + (step % 2 == 1 ? 3000 : 0);
        all.push_back({up[step % 4].pitch, up[step % 4].velocity, on, on + 2999});
    }
    EXPECT_EQ(host.output, eventsOf(all)) << describe(host.output);
}
