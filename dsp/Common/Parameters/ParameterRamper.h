#pragma once
#include <atomic>
#include <cstdint>

namespace ZeloraDSP
{
// A linear ramp rendered once per block into its own per-sample buffer.
//
// The ramp state (current, step, remaining, the buffer) belongs to the thread
// that renders it. Other threads never touch it: they post a request
// (requestRamp), which stores the target and raises changeCount; the
// rendering thread starts the ramp in applyRequest at the start of its next
// block.
class ParameterRamper
{
public:
    // Frame count of a request that takes the length given to applyRequest.
    static constexpr unsigned long kDefaultLength = 0xffffffffUL;

    ParameterRamper();
    ~ParameterRamper();
    ParameterRamper(const ParameterRamper&) = delete;
    ParameterRamper& operator=(const ParameterRamper&) = delete;

    // Rendering thread only. Starts a ramp from the present value to x over
    // `frames` samples; frames 0 jumps. With roundToInt the ramp heads for x
    // rounded to an index while `target` keeps x. A NaN x is ignored.
    void startRamp(float x, unsigned long frames, bool roundToInt);

    // Rendering thread only. Renders min(frames, bufferSize) samples and
    // returns the buffer. `changed` is set when the buffer was rewritten and
    // left alone when it already held this block's constant value (a
    // constant fill of the same length).
    float* getAndStep(unsigned long frames, bool& changed)
    {
        if (holdsConstant(frames))
            return buffer; // still holds this block's constant value
        return render(frames, changed);
    }

    // Rendering thread: whether the buffer already holds this block: one
    // value, filled for a block of exactly `frames` samples (the block just
    // rendered does when it is not ramping). A block of another length is
    // filled again.
    bool holdsConstant(unsigned long frames) const
    {
        return remaining == 0 && bufferIsConstant && constantFrames == (frames < bufferSize ? frames : bufferSize);
    }

    // Rendering thread: moves on by a block as getAndStep would, without
    // rendering it, for a block whose values nobody reads. The buffer stops
    // holding anything valid; the next getAndStep renders again.
    void skip(unsigned long frames);

    // Any thread: asks for a ramp to x over `frames` samples (kDefaultLength:
    // the length the renderer passes to applyRequest).
    void requestRamp(float x, unsigned long frames = kDefaultLength);

    // Rendering thread: starts the ramp last requested, if a request came in
    // since the previous call. Returns whether it did.
    bool applyRequest(unsigned long defaultFrames, bool roundToInt)
    {
        const int count = changeCount.load(std::memory_order_acquire);
        if (count == seenCount)
            return false;
        seenCount = count;
        startRequested(defaultFrames, roundToInt);
        return true;
    }

    // Rendering thread: drops requests posted so far (a direct startRamp on
    // the rendering thread supersedes them).
    void discardRequests();

    // Rendering thread: the value the next rendered sample starts from.
    float presentValue() const { return current + static_cast<float>(remaining) * step; }

    std::atomic<float> target{0.0f}; // the value last asked for (any thread may read it)
    float current = 0.0f;            // end value of the running ramp, after rounding
    float step = 0.0f;               // present value - current, per remaining sample
    unsigned long remaining = 0;     // samples left in the running ramp
    std::atomic<int> changeCount{0}; // raised by every requestRamp
    int seenCount = 0;               // the changeCount the last applyRequest acted on
    bool bufferIsConstant = false;   // buffer holds `current` for constantFrames samples
    unsigned long constantFrames = 0;
    float* buffer = nullptr; // owned, bufferSize floats
    unsigned long bufferSize = 4096;

private:
    float* render(unsigned long frames, bool& changed);
    void startRequested(unsigned long defaultFrames, bool roundToInt);

    // Value bits and frame count of the last request in one word, so a
    // request is never read half-written.
    std::atomic<std::uint64_t> request{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
                  "the audio thread must not take a lock");
};
} // namespace ZeloraDSP
