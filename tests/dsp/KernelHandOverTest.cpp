// Changes from other threads reach the kernel only on the audio thread, at
// the start of its next process, in arrival order; run under ThreadSanitizer
// too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "KernelTestSupport.h"

using namespace ZeloraDSP;
using namespace ZeloraDSP::testing;

namespace
{
// Counts hook calls that run anywhere but on the audio thread.
class AudioThreadKernel : public MidiTestKernel
{
public:
    void updateParameter(unsigned long index, float value) override
    {
        check();
        MidiTestKernel::updateParameter(index, value);
    }
    void clear() override
    {
        check();
        MidiTestKernel::clear();
    }

    std::atomic<int> offThread{0};

protected:
    void didAddNote(long long t) override
    {
        check();
        MidiTestKernel::didAddNote(t);
    }
    void didRemoveNote(long long t) override
    {
        check();
        MidiTestKernel::didRemoveNote(t);
    }

private:
    void check()
    {
        if (!isOnAudioThread())
            offThread.fetch_add(1);
    }
};

std::vector<float> modeUpdates(const MidiTestKernel& kernel)
{
    std::vector<float> values;
    for (const auto& [index, value] : kernel.updates)
        if (index == kMode)
            values.push_back(value);
    return values;
}

void runOnAnotherThread(const std::function<void()>& work)
{
    std::thread(work).join();
}
} // namespace

TEST(KernelHandOverTest, ChangesFromAnotherThreadWaitForTheNextProcess)
{
    AudioThreadKernel kernel;
    kernel.init(2, 48000.0);
    kernel.process(64, 0, 0); // this thread renders from now on
    kernel.updates.clear();

    runOnAnotherThread([&] {
        kernel.send({0x90, 60, 100});
        kernel.setParameter(kMode, 3.0f);
        kernel.setParameter(kGate, 400.0f);
        kernel.requestClear();
    });
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_TRUE(kernel.updates.empty());
    EXPECT_EQ(kernel.clears, 0);
    EXPECT_FLOAT_EQ(kernel.getParameter(kGate), 50.0f);

    kernel.process(64, 0, 0);
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    EXPECT_EQ(modeUpdates(kernel), std::vector<float>{3.0f});
    EXPECT_EQ(kernel.clears, 1);
    EXPECT_FLOAT_EQ(kernel.getParameter(kGate), 400.0f);
    EXPECT_EQ(kernel.offThread.load(), 0);

    // On the audio thread itself changes apply at once.
    kernel.setParameter(kMode, 2.0f);
    EXPECT_EQ(modeUpdates(kernel).back(), 2.0f);
}

// One thread plays notes and sets a step parameter as fast as it can while
// another runs process: every hook runs on the audio thread, the values
// arrive in the order they were set (a full queue may only skip ahead to the
// latest one), the last one wins, and every released key is released.
TEST(KernelHandOverTest, NotesAndStepParametersFromAnotherThreadWhileProcessing)
{
    constexpr int kRounds = 20000;
    AudioThreadKernel kernel;
    kernel.init(2, 48000.0);
    kernel.send({0x90, 100, 100}); // held before playback starts; never released
    kernel.updates.clear();

    std::atomic<bool> audioReady{false};
    std::atomic<bool> producerDone{false};
    std::thread audio([&] {
        kernel.bindAudioThread();
        audioReady.store(true);
        while (!producerDone.load())
            kernel.process(64, 0, 0);
        kernel.process(64, 0, 0); // picks up what came last
    });

    std::thread producer([&] {
        while (!audioReady.load())
            std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i)
        {
            const auto pitch = static_cast<uint8_t>(36 + i % 48);
            const auto channel = static_cast<uint8_t>(i % 16);
            kernel.send({static_cast<uint8_t>(0x90 | channel), pitch, 100});
            // A step parameter hands the user value on unscaled, so the
            // rounds can be told apart.
            kernel.setParameter(kMode, static_cast<float>(i));
            kernel.send({static_cast<uint8_t>(0x80 | channel), pitch, 0});
            if (i % 64 == 0)
                std::this_thread::yield();
        }
        producerDone.store(true);
    });
    producer.join();
    audio.join();

    EXPECT_EQ(kernel.offThread.load(), 0);
    const std::vector<float> values = modeUpdates(kernel);
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "values arrived out of order";
    EXPECT_EQ(values.back(), static_cast<float>(kRounds - 1));
    EXPECT_FLOAT_EQ(kernel.getParameters()->getDSPParameter(kMode)->getDSPValue(), 4.0f);
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    EXPECT_EQ(kernel.notes.notes[0].pitch, 100);
}

// When the audio thread stops draining, the queue fills: later note-ons are
// dropped, but note-offs, the latest value of each parameter and a clear
// request survive and apply once the queue has been emptied.
TEST(KernelHandOverTest, FullQueueKeepsNoteOffsAndLatestValues)
{
    AudioThreadKernel kernel;
    kernel.init(2, 48000.0);
    kernel.send({0x90, 61, 100}); // held before playback
    kernel.process(64, 0, 0);
    kernel.updates.clear();

    constexpr int kQueued = static_cast<int>(KernelHandOver::kCapacity);
    runOnAnotherThread([&] {
        for (int i = 0; i < kQueued; ++i)
            kernel.setParameter(kMode, static_cast<float>(i));
        kernel.send({0x90, 60, 100}); // no room: dropped
        kernel.send({0x81, 61, 0});   // still released
        kernel.setParameter(kMode, 5000.0f);
        kernel.setParameter(kMode, 6000.0f);
        kernel.requestClear();
    });

    kernel.process(64, 0, 0);
    std::vector<float> expected;
    for (int i = 0; i < kQueued; ++i)
        expected.push_back(static_cast<float>(i));
    expected.push_back(6000.0f);
    EXPECT_EQ(modeUpdates(kernel), expected);
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.clears, 1);

    // Drained: the queue carries everything again.
    runOnAnotherThread([&] { kernel.send({0x90, 62, 100}); });
    kernel.process(64, 0, 0);
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    EXPECT_EQ(kernel.notes.notes[0].pitch, 62);
    EXPECT_EQ(kernel.offThread.load(), 0);
}
