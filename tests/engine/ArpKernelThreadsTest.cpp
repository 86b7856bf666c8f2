// What the message thread changes (editor, presets, on-screen keyboard)
// reaches the kernel only at the start of the audio thread's next block.
#include "engine/ArpKernelRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <thread>

using namespace ArpRig;

TEST(ArpKernelThreads, MessageThreadChangesWaitForTheNextBlock)
{
    Host host;
    host.set(kTriggerMode, 3);
    host.settle();
    host.noteOn(0, 60);
    host.noteOn(0, 64);
    host.runTo(480, 480); // binds the audio thread
    ArpDSPKernel& k = *host.kernel;
    k.outputEvents.clear();

    std::thread([&] {
        k.setParameter(kReversed, 1);
        k.setParameter(kLfo1State, 1);
        k.setParameter(kSequencerMode, 1);
        k.setParameter(kLfo1Waveform, 4);
        k.setParameter(kLfo2SyncMode, 2);
        k.setParameter(kModWheelCurve, 0.5f);
        const uint8_t trigger[3] = {0x90, 2, 100};
        k.sendMIDIEvent(trigger, 3, 0, 0);
        const uint8_t wheel[3] = {0xB0, 1, 127};
        k.sendMIDIEvent(wheel, 3, 0, 0);
    }).join();

    EXPECT_FALSE(k.getArpStage().getArpeggiator().getReversed());
    EXPECT_FALSE(k.isLfoOn(0));
    EXPECT_EQ(k.getSequencerStage().getMotionMode(), ZeloraDSP::CurveSequencerStage::kFree);
    EXPECT_EQ(k.getLfo(0).getType(), ZeloraDSP::Lfo2::kSine);
    EXPECT_EQ(k.getLfo(1).getSyncMode(), ZeloraDSP::Lfo2::kFree);
    EXPECT_EQ(k.getArpStage().getMidiTriggerBuffer()[0], 0.0f);
    EXPECT_EQ(k.modWheel, 0.0f);

    host.runTo(960, 480);
    EXPECT_TRUE(k.getArpStage().getArpeggiator().getReversed());
    EXPECT_TRUE(k.isLfoOn(0));
    EXPECT_EQ(k.getSequencerStage().getMotionMode(), ZeloraDSP::CurveSequencerStage::kBeat);
    EXPECT_EQ(k.getLfo(0).getType(), ZeloraDSP::Lfo2::kSquare);
    EXPECT_EQ(k.getLfo(1).getSyncMode(), ZeloraDSP::Lfo2::kBeat);
    EXPECT_EQ(k.modWheel, 1.0f);
    EXPECT_FLOAT_EQ(k.getModWheelTarget(), 1.0f);
    // The trigger played the first step of the reversed order.
    ASSERT_FALSE(noteOns(host.output).empty());
    EXPECT_EQ(noteOns(host.output)[0].data1, 64);
    EXPECT_EQ(noteOns(host.output)[0].time, 480);
}

// Toggling the step order and the motion sequencer on screen while the
// arpeggio plays (run it under the thread sanitizer to see the hand-over).
TEST(ArpKernelThreads, EditingDuringPlaybackIsSafe)
{
    Host host;
    host.set(kTriggerSyncRate, 2);
    host.set(kOctaveRange, 2);
    host.settle();
    for (int pitch : {48, 55, 60, 64, 67, 72})
        host.noteOn(0, pitch);
    host.runTo(480, 480);

    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread editor([&] {
        ArpDSPKernel& k = *host.kernel;
        for (int round = 0; !stop.load(); ++round)
        {
            k.setParameter(kReversed, static_cast<float>(round % 2));
            k.setParameter(kChordMode, static_cast<float>(round % 3 == 0));
            k.setParameter(kSequencerMode, static_cast<float>(round % 3));
            k.setParameter(kLfo2State, static_cast<float>(round % 2));
            k.setParameter(kSynthState, static_cast<float>(round % 2));
            const uint8_t key[3] = {static_cast<uint8_t>(round % 2 == 0 ? 0x90 : 0x80), 80, 100};
            k.sendMIDIEvent(key, 3, 0, 0);
            if (round % 50 == 0)
                k.sendMidiPanic();
            rounds.fetch_add(1);
            std::this_thread::yield();
        }
        k.setParameter(kReversed, 1);
        const uint8_t up[3] = {0x80, 80, 0};
        k.sendMIDIEvent(up, 3, 0, 0);
    });
    // Play on until the editor has made its changes many times over; on a
    // loaded machine the editor thread may get little time, so the limit is
    // wall-clock time, not a number of blocks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (host.now < 480 * 400 || (rounds.load() < 300 && std::chrono::steady_clock::now() < deadline))
        host.block(480);
    stop = true;
    editor.join();
    host.runTo(host.now + 480, 480);
    EXPECT_GE(rounds.load(), 300);
    EXPECT_TRUE(host.kernel->getArpStage().getArpeggiator().getReversed());

    // Release everything: what was started ends.
    for (int pitch : {48, 55, 60, 64, 67, 72})
        host.noteOff(host.now, pitch);
    host.runTo(host.now + 96000, 480);
    const Balance balance = balanceOf(host.output);
    EXPECT_EQ(balance.sounding, 0);
    EXPECT_EQ(balance.unmatchedOffs, 0);
    EXPECT_EQ(balance.doubleOns, 0);
}

// The editor's pattern picture reads the stage's pattern and played step on
// its timer while the audio thread writes them (run it under the thread
// sanitizer to see that the pair is shared safely).
TEST(ArpKernelThreads, PatternAndStepCanBeWatchedDuringPlayback)
{
    Host host;
    host.set(kTriggerSyncRate, 2);
    host.set(kPattern, 8); // xxxx.
    host.settle();
    const SuperArpStage& stage = host.kernel->getArpStage();
    const std::atomic<const ArpPattern*>* pattern = stage.getCurrentPatternAddress();
    const std::atomic<int>* step = stage.getPatternStepAddress();
    EXPECT_EQ(pattern->load(), nullptr) << "no pattern before the first block";
    EXPECT_EQ(step->load(), 0) << "no step played yet";

    for (int pitch : {48, 60, 64})
        host.noteOn(0, pitch);
    host.runTo(480, 480);
    ASSERT_EQ(pattern->load(), &patternList[8]);

    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::atomic<unsigned> stepsSeen{0}; // bit n: step n was seen
    std::thread timer([&] {
        while (!stop.load())
        {
            const ArpPattern* shown = pattern->load(std::memory_order_relaxed);
            const int played = step->load(std::memory_order_relaxed);
            // A ramped change may pass other patterns on the way: any entry
            // of the table will do.
            const bool known = shown >= patternList.data() && shown < patternList.data() + patternList.size();
            if (!known || played < 0 || played > 8)
                badReads.fetch_add(1);
            else
                stepsSeen.fetch_or(1u << played);
            std::this_thread::yield();
        }
    });
    // Play on, switching between two patterns, until the watcher has seen
    // several different steps; on a loaded machine the watcher may get
    // little time, so the limit is wall-clock time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto watching = [&] {
        return std::popcount(stepsSeen.load()) < 3 && std::chrono::steady_clock::now() < deadline;
    };
    for (int round = 0; round < 400 || watching(); ++round)
    {
        host.set(kPattern, round % 20 < 10 ? 8.0f : 2.0f);
        host.block(480);
    }
    stop = true;
    timer.join();
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_GE(std::popcount(stepsSeen.load()), 3);
    EXPECT_EQ(step->load(), stage.getPatternStep());
}
