// Changes from other threads reach the kernel only on the audio thread, at
// the start of its next process, in arrival order; run under ThreadSanitizer
// too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "dsp/KernelRig.h"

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

namespace
{
KernelHandOver::Item parameterItem(uint32_t index, float value)
{
    KernelHandOver::Item item;
    item.kind = KernelHandOver::Kind::Parameter;
    item.index = index;
    item.value = value;
    return item;
}

KernelHandOver::Item noteItem(uint8_t status, uint8_t pitch, uint8_t velocity, int64_t timeStamp)
{
    KernelHandOver::Item item;
    item.kind = KernelHandOver::Kind::Midi;
    item.bytes[0] = status;
    item.bytes[1] = pitch;
    item.bytes[2] = velocity;
    item.timeStamp = timeStamp;
    return item;
}

std::vector<float> valuesOf(const std::vector<KernelHandOver::Item>& items, uint32_t index)
{
    std::vector<float> values;
    for (const auto& item : items)
        if (item.kind == KernelHandOver::Kind::Parameter && item.index == index)
            values.push_back(item.value);
    return values;
}
} // namespace

// A producer that submits while the audio thread is applying the recorded
// overflow state must not have a newer value applied ahead of the items it
// queued meanwhile. The producer runs inside the apply callback, so the
// interleaving is fixed; it gets time to finish, but need not.
TEST(KernelHandOverTest, SubmitsWhileTheOverflowAppliesDoNotOvertakeQueuedItems)
{
    constexpr auto kQueued = static_cast<float>(KernelHandOver::kCapacity);
    KernelHandOver handOver;
    handOver.setParameterCount(2);
    handOver.bindAudioThread();
    std::thread([&] {
        for (size_t i = 0; i < KernelHandOver::kCapacity; ++i)
            handOver.submit(parameterItem(0, static_cast<float>(i)));
        handOver.submit(parameterItem(0, kQueued)); // no room: recorded
        handOver.submit(parameterItem(1, 0.0f));    // recorded
    }).join();

    std::vector<KernelHandOver::Item> applied;
    std::thread producer;
    std::atomic<bool> producerDone{false};
    handOver.drain([&](const KernelHandOver::Item& item) {
        applied.push_back(item);
        if (producer.joinable() || item.kind != KernelHandOver::Kind::Parameter || item.value != kQueued)
            return;
        // The first recorded value is being applied: fill the queue again and
        // record one more value of the parameter that waits next.
        producer = std::thread([&] {
            for (size_t i = 1; i <= KernelHandOver::kCapacity + 1; ++i)
                handOver.submit(parameterItem(1, static_cast<float>(i)));
            producerDone.store(true);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (!producerDone.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(producer.joinable());
    producer.join();
    handOver.drain([&](const KernelHandOver::Item& item) { applied.push_back(item); });
    EXPECT_FALSE(handOver.hasPending());

    std::vector<float> expected0;
    for (size_t i = 0; i <= KernelHandOver::kCapacity; ++i)
        expected0.push_back(static_cast<float>(i));
    EXPECT_EQ(valuesOf(applied, 0), expected0);
    const std::vector<float> values1 = valuesOf(applied, 1);
    EXPECT_TRUE(std::is_sorted(values1.begin(), values1.end())) << "values arrived out of order";
    ASSERT_FALSE(values1.empty());
    EXPECT_EQ(values1.front(), 0.0f);
    EXPECT_EQ(values1.back(), kQueued + 1.0f);
}

// Several producers, each with its own parameter and MIDI channel, against an
// audio thread that now and then stalls so that the queue overflows again and
// again: each producer's values arrive in its order and its last one wins, and
// no note-off overtakes its note-on.
TEST(KernelHandOverTest, ManyProducersKeepTheirOwnOrderThroughOverflows)
{
    constexpr int kProducers = 3;
    constexpr int kRounds = 10000;
    KernelHandOver handOver;
    handOver.setParameterCount(kProducers);

    std::vector<std::vector<float>> values(kProducers);
    // Per key, the note events in the order applied: round * 2, + 1 for the
    // note-off, which the same round sends after its note-on.
    std::vector<std::vector<int64_t>> keyEvents(16 * 128);
    const auto apply = [&](const KernelHandOver::Item& item) {
        if (item.kind == KernelHandOver::Kind::Parameter)
        {
            values[item.index].push_back(item.value);
            return;
        }
        const int key = (item.bytes[0] & 0x0F) * 128 + item.bytes[1];
        const bool off = (item.bytes[0] & 0xF0) == 0x80 || item.bytes[2] == 0;
        keyEvents[static_cast<size_t>(key)].push_back(item.timeStamp * 2 + (off ? 1 : 0));
    };

    std::atomic<bool> audioReady{false};
    std::atomic<int> producersDone{0};
    std::thread audio([&] {
        handOver.bindAudioThread();
        audioReady.store(true);
        for (int block = 0; producersDone.load() < kProducers; ++block)
        {
            handOver.drain(apply);
            if (block % 16 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200)); // a stalled block
        }
        handOver.drain(apply);
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            while (!audioReady.load())
                std::this_thread::yield();
            for (int i = 0; i < kRounds; ++i)
            {
                const auto pitch = static_cast<uint8_t>(i % 128);
                handOver.submit(noteItem(static_cast<uint8_t>(0x90 | p), pitch, 100, i));
                handOver.submit(parameterItem(static_cast<uint32_t>(p), static_cast<float>(i)));
                handOver.submit(noteItem(static_cast<uint8_t>(0x80 | p), pitch, 0, i));
            }
            producersDone.fetch_add(1);
        });
    for (auto& producer : producers)
        producer.join();
    audio.join();

    EXPECT_FALSE(handOver.hasPending());
    for (int p = 0; p < kProducers; ++p)
    {
        SCOPED_TRACE(p);
        EXPECT_TRUE(std::is_sorted(values[p].begin(), values[p].end())) << "values arrived out of order";
        ASSERT_FALSE(values[p].empty());
        EXPECT_EQ(values[p].back(), static_cast<float>(kRounds - 1));
    }
    int misorderedKeys = 0;
    int heldKeys = 0;
    for (const auto& events : keyEvents)
    {
        misorderedKeys += std::is_sorted(events.begin(), events.end()) ? 0 : 1;
        heldKeys += !events.empty() && events.back() % 2 == 0 ? 1 : 0;
    }
    EXPECT_EQ(misorderedKeys, 0);
    EXPECT_EQ(heldKeys, 0);
}
