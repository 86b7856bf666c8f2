#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace ZeloraDSP
{
// The one way in which other threads change a kernel while the audio thread
// may be inside process.
//
// The audio thread is the thread that last ran process (or that the processor
// named with bindAudioThread). Until one is known, every thread counts as the
// audio thread, so constructors, init and preset loading before playback apply
// their changes at once.
//
// Changes from any other thread are submitted here: a bounded lock-free queue
// (many producers, one consumer) of kCapacity items that submitting never
// allocates or locks for. The audio thread drains it at the start of process
// and applies the items in arrival order.
//
// When the queue is full (the audio thread has stopped calling process while
// changes keep coming), the hand-over switches to overflow mode until the
// audio thread has caught up. In overflow mode, and for the item that found the
// queue full:
//   - a note-off (0x8n, or 0x9n with velocity 0) is recorded per channel and
//     pitch, so that no note-off is ever lost;
//   - a parameter change is recorded as the latest value of that parameter;
//   - clear and panic requests are recorded as flags;
//   - every other message (note-ons, controllers, pitch bend, ...) is dropped.
// Once the queue has been drained empty, the recorded state is applied in this
// order: parameters by ascending index, note-offs by channel and pitch, the
// panic, the clear. Everything submitted after that goes through the queue
// again. A note-on that was dropped therefore never sounds, and a key released
// during the overflow is released.
//
// The recorded state must never be applied ahead of items queued before it,
// nor take in a record made after such items. So the audio thread applies it
// only while no producer is recording, and only if the queue is still empty
// once it has shut producers out; otherwise it tries again next block and
// never waits. A producer that submits while the recorded state is being
// applied waits for that to finish (a short, bounded time); it never waits
// otherwise.
class KernelHandOver
{
public:
    static constexpr size_t kCapacity = 1024; // power of two

    enum class Kind : uint8_t
    {
        Midi,      // bytes, timeStamp, samplePosition
        Parameter, // index, value
        Clear,
        Panic,
    };

    struct Item
    {
        Kind kind = Kind::Midi;
        uint8_t bytes[3] = {0, 0, 0};
        uint32_t index = 0;
        float value = 0.0f;
        int64_t timeStamp = 0;
        int64_t samplePosition = 0;
    };

    KernelHandOver();
    KernelHandOver(const KernelHandOver&) = delete;
    KernelHandOver& operator=(const KernelHandOver&) = delete;

    // Sizes the latest-value table of the overflow mode; call at construction.
    void setParameterCount(size_t count);

    // Marks the calling thread as the audio thread.
    void bindAudioThread();
    // True on the audio thread, and on every thread while none is known.
    bool isAudioThread() const;

    // Any thread but the audio thread. Never allocates or locks; waits only
    // while the audio thread applies the recorded overflow state.
    void submit(const Item& item);

    // Audio thread: applies every queued item, then the overflow state once
    // the queue is empty. apply is called as apply(const Item&).
    template <typename Apply>
    void drain(Apply&& apply)
    {
        Item item;
        while (tryPop(item))
            apply(item);
        // Only with state recorded and no producer inside a record; else
        // next block.
        uint32_t expected = kOverflowPending;
        if (!overflowState.compare_exchange_strong(expected, kOverflowApplying, std::memory_order_acquire,
                                                   std::memory_order_relaxed))
            return;
        // Producers are shut out now. Items that got into the queue before
        // (or that a submit begun before the overflow is still pushing) come
        // first; the recorded state waits for a queue seen empty.
        while (tryPop(item))
            apply(item);
        if (dequeuePos.load(std::memory_order_relaxed) != enqueuePos.load(std::memory_order_acquire))
        {
            overflowState.store(kOverflowPending, std::memory_order_release); // an item is still being written
            return;
        }
        drainOverflow(apply);
        overflowState.store(0, std::memory_order_release);
    }

    // True while some change waits in the queue or in the overflow state.
    bool hasPending() const;

private:
    struct Cell
    {
        std::atomic<size_t> sequence{0};
        Item item;
    };

    static constexpr size_t kMask = kCapacity - 1;
    static constexpr int kKeys = 16 * 128;
    static constexpr int kKeyWords = kKeys / 64;

    bool tryPush(const Item& item);
    bool tryPop(Item& item);
    void recordOverflow(const Item& item);
    uint32_t waitWhileApplying() const;

    template <typename Apply>
    void drainOverflow(Apply& apply);

    std::unique_ptr<Cell[]> cells;
    alignas(64) std::atomic<size_t> enqueuePos{0};
    alignas(64) std::atomic<size_t> dequeuePos{0}; // written by the audio thread only

    std::atomic<std::thread::id> audioThread{};

    // Overflow mode: pending (state recorded, not yet applied), applying (the
    // audio thread is applying it) and the number of producers recording.
    static constexpr uint32_t kOverflowPending = 1;
    static constexpr uint32_t kOverflowApplying = 2;
    static constexpr uint32_t kOverflowWriter = 4;
    std::atomic<uint32_t> overflowState{0};
    std::atomic<bool> overflowClear{false};
    std::atomic<bool> overflowPanic{false};
    // Note-offs per key (channel * 128 + pitch): status << 8 | velocity.
    std::array<std::atomic<uint64_t>, kKeyWords> noteOffBits{};
    std::unique_ptr<std::atomic<uint16_t>[]> noteOffMessages;
    std::unique_ptr<std::atomic<int64_t>[]> noteOffStamps;
    // Latest parameter values by index.
    size_t parameterCount = 0;
    std::unique_ptr<std::atomic<uint64_t>[]> parameterBits;
    std::unique_ptr<std::atomic<float>[]> parameterValues;
};

template <typename Apply>
void KernelHandOver::drainOverflow(Apply& apply)
{
    const size_t words = (parameterCount + 63) / 64;
    for (size_t w = 0; w < words; ++w)
    {
        uint64_t bits = parameterBits[w].exchange(0, std::memory_order_acq_rel);
        while (bits != 0)
        {
            const int bit = __builtin_ctzll(bits);
            bits &= bits - 1;
            Item item;
            item.kind = Kind::Parameter;
            item.index = static_cast<uint32_t>(w * 64 + static_cast<size_t>(bit));
            item.value = parameterValues[item.index].load(std::memory_order_relaxed);
            apply(item);
        }
    }
    for (int w = 0; w < kKeyWords; ++w)
    {
        uint64_t bits = noteOffBits[static_cast<size_t>(w)].exchange(0, std::memory_order_acq_rel);
        while (bits != 0)
        {
            const int key = w * 64 + __builtin_ctzll(bits);
            bits &= bits - 1;
            const uint16_t message = noteOffMessages[key].load(std::memory_order_relaxed);
            Item item;
            item.kind = Kind::Midi;
            item.bytes[0] = static_cast<uint8_t>(message >> 8);
            item.bytes[1] = static_cast<uint8_t>(key % 128);
            item.bytes[2] = static_cast<uint8_t>(message & 0x7F);
            item.timeStamp = noteOffStamps[key].load(std::memory_order_relaxed);
            apply(item);
        }
    }
    if (overflowPanic.exchange(false, std::memory_order_acq_rel))
    {
        Item item;
        item.kind = Kind::Panic;
        apply(item);
    }
    if (overflowClear.exchange(false, std::memory_order_acq_rel))
    {
        Item item;
        item.kind = Kind::Clear;
        apply(item);
    }
}
} // namespace ZeloraDSP
