/*
 * Passes items from any thread to the audio thread without locks. Items go into a ring of
 * sequence-numbered cells that many producers fill and one consumer empties. When the ring is
 * full, an overflow store keeps the last note-off per channel and key, the last value per
 * parameter, and one pending clear and one pending panic. overflowState counts writers and holds
 * the pending and applying bits, so writers and the applying thread exclude each other and new
 * items queue behind a pending store. Until bindAudioThread records a thread, every thread counts
 * as the audio thread.
 */
#include "Instrument/KernelHandOver.h"

namespace ZeloraDSP
{
KernelHandOver::KernelHandOver()
    : cells(new Cell[kCapacity]),
      noteOffMessages(new std::atomic<uint16_t>[kKeys]),
      noteOffStamps(new std::atomic<int64_t>[kKeys])
{
    // Each cell's sequence says whose turn it is: equal to the position for a
    // producer, position + 1 for the consumer.
    for (size_t i = 0; i < kCapacity; ++i)
        cells[i].sequence.store(i, std::memory_order_relaxed);
    // Stored note-off messages and stamps start at zero.
    for (int i = 0; i < kKeys; ++i)
    {
        noteOffMessages[i].store(0, std::memory_order_relaxed);
        noteOffStamps[i].store(0, std::memory_order_relaxed);
    }
}

void KernelHandOver::setParameterCount(size_t count)
{
    // One bit per parameter, rounded up to whole 64-bit words: 70 parameters need 2 words. The
    // arrays are replaced and any earlier ones freed, so this runs before any item is submitted.
    const size_t words = (count + 63) / 64;
    parameterBits.reset(new std::atomic<uint64_t>[words]);
    parameterValues.reset(new std::atomic<float>[count]);
    for (size_t w = 0; w < words; ++w)
        parameterBits[w].store(0, std::memory_order_relaxed);
    for (size_t i = 0; i < count; ++i)
        parameterValues[i].store(0.0f, std::memory_order_relaxed);
    parameterCount = count;
}

void KernelHandOver::bindAudioThread()
{
    const auto self = std::this_thread::get_id();
    // The id is stored only on change, so the per-block call does not write the shared value every
    // time.
    if (audioThread.load(std::memory_order_relaxed) != self)
        audioThread.store(self, std::memory_order_release);
}

bool KernelHandOver::isAudioThread() const
{
    const auto bound = audioThread.load(std::memory_order_acquire);
    // A default id means no thread is bound yet, so every thread counts as the audio thread.
    return bound == std::thread::id() || bound == std::this_thread::get_id();
}

void KernelHandOver::submit(const Item& item)
{
    // While overflow state waits, new items must not overtake it through the
    // queue.
    if ((waitWhileApplying() & kOverflowPending) != 0 || !tryPush(item))
        recordOverflow(item);
}

bool KernelHandOver::hasPending() const
{
    // Work is pending when the ring positions differ or any overflow bit or writer is present.
    return dequeuePos.load(std::memory_order_relaxed) != enqueuePos.load(std::memory_order_acquire)
           || overflowState.load(std::memory_order_acquire) != 0;
}

uint32_t KernelHandOver::waitWhileApplying() const
{
    uint32_t state = overflowState.load(std::memory_order_acquire);
    while ((state & kOverflowApplying) != 0)
    {
        std::this_thread::yield();
        state = overflowState.load(std::memory_order_acquire);
    }
    return state;
}

bool KernelHandOver::tryPush(const Item& item)
{
    size_t pos = enqueuePos.load(std::memory_order_relaxed);
    Cell* cell = nullptr;
    for (;;)
    {
        cell = &cells[pos & kMask];
        const size_t sequence = cell->sequence.load(std::memory_order_acquire);
        // A difference of 0 means the cell is free for this position. A negative one means it
        // still holds an item a lap behind. A positive one means another producer claimed the
        // position first.
        const auto difference = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(pos);
        if (difference == 0)
        {
            // On failure compare_exchange_weak reloads pos, and the loop retries with the new
            // position.
            if (enqueuePos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
                break;
        }
        else if (difference < 0)
        {
            return false; // the consumer has not freed this cell yet: full
        }
        else
        {
            pos = enqueuePos.load(std::memory_order_relaxed);
        }
    }
    cell->item = item;
    // The item is written before the release store of pos + 1, so a consumer that sees the new
    // sequence also sees the item.
    cell->sequence.store(pos + 1, std::memory_order_release);
    return true;
}

bool KernelHandOver::tryPop(Item& item)
{
    // Only one thread may pop, because the position advances with a plain store, not a
    // compare-exchange.
    const size_t pos = dequeuePos.load(std::memory_order_relaxed);
    Cell& cell = cells[pos & kMask];
    if (cell.sequence.load(std::memory_order_acquire) != pos + 1)
        return false; // empty, or the next item is still being written
    item = cell.item;
    // pos + kCapacity hands the cell to the producer that reaches it one lap later.
    cell.sequence.store(pos + kCapacity, std::memory_order_release);
    dequeuePos.store(pos + 1, std::memory_order_relaxed);
    return true;
}

void KernelHandOver::recordOverflow(const Item& item)
{
    bool kept = true;
    switch (item.kind)
    {
    case Kind::Midi:
    {
        const uint8_t type = item.bytes[0] & 0xF0;
        // MIDI is kept only as a note-off (0x80, or 0x90 with velocity 0) with data bytes of 127
        // or less; other messages are lost. Parameters are kept only for known indices; clear and
        // panic always are.
        kept = (type == 0x80 || (type == 0x90 && item.bytes[2] == 0)) && item.bytes[1] <= 127 && item.bytes[2] <= 127;
        break;
    }
    case Kind::Parameter:
        kept = item.index < parameterCount;
        break;
    case Kind::Clear:
    case Kind::Panic:
        break;
    }
    if (!kept)
        return; // dropped

    // Enter as a writer, which also marks the state pending: the audio thread
    // does not start applying while a writer is inside, and a writer does not
    // start while it applies.
    uint32_t state = overflowState.load(std::memory_order_relaxed);
    // Adds one writer and sets pending in a single step, waiting first while the audio thread
    // applies.
    for (;;)
    {
        if ((state & kOverflowApplying) != 0)
            state = waitWhileApplying();
        else if (overflowState.compare_exchange_weak(state, (state | kOverflowPending) + kOverflowWriter,
                                                     std::memory_order_acquire, std::memory_order_relaxed))
            break;
    }

    switch (item.kind)
    {
    case Kind::Midi:
    {
        // One slot per channel and note: channel 2, note 60 is slot 316. A later note-off for the
        // same slot overwrites the earlier one, with status in the high byte and velocity in the
        // low byte.
        const int key = (item.bytes[0] & 0x0F) * 128 + item.bytes[1];
        noteOffMessages[key].store(static_cast<uint16_t>(item.bytes[0] << 8 | item.bytes[2]),
                                   std::memory_order_relaxed);
        noteOffStamps[key].store(item.timeStamp, std::memory_order_relaxed);
        // The bit is set with release after the message and stamp are stored, so a reader that
        // sees the bit also sees them.
        noteOffBits[static_cast<size_t>(key / 64)].fetch_or(uint64_t{1} << (key % 64), std::memory_order_release);
        break;
    }
    case Kind::Parameter:
        // Only the latest value for each index survives.
        parameterValues[item.index].store(item.value, std::memory_order_relaxed);
        parameterBits[item.index / 64].fetch_or(uint64_t{1} << (item.index % 64), std::memory_order_release);
        break;
    case Kind::Clear:
        overflowClear.store(true, std::memory_order_release);
        break;
    case Kind::Panic:
        overflowPanic.store(true, std::memory_order_release);
        break;
    }
    // Leaving lowers the writer count, while pending stays set for the audio thread.
    overflowState.fetch_sub(kOverflowWriter, std::memory_order_release);
}
} // namespace ZeloraDSP
