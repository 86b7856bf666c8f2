#pragma once
#include "Common/Parameters/ParameterRamper.h"

#include <atomic>
#include <thread>

namespace ZeloraDSP
{
// The value holder of a parameter: a ramp for continuous parameters, a plain
// value for step parameters.
//
// Setters may run on any thread. The thread that renders the ramp (the one
// that last called prepare) applies its own changes at once; every other
// thread hands its value over through the ramp's change counter and the
// ramp starts at the renderer's next prepare.
class ParameterValue
{
public:
    ParameterValue(bool ramped, bool roundToInt);
    ~ParameterValue();
    ParameterValue(const ParameterValue&) = delete;
    ParameterValue& operator=(const ParameterValue&) = delete;

    // Ramped: ramps to v over `frames` samples (0 jumps). Step: value = v.
    void setValue(float v, unsigned long frames);
    // The value last set (for a ramp its target, also copied into `value`).
    float getDSPValue();
    // Start of a block, on the rendering thread: starts the ramp that another
    // thread asked for since the last prepare. `frames` is the length for
    // requests that did not give one.
    void prepare(unsigned long frames);
    void prepare(unsigned long frames, std::thread::id thread)
    {
        if (ramper == nullptr)
            return;
        if (renderingThread.load(std::memory_order_relaxed) != thread)
            renderingThread.store(thread, std::memory_order_relaxed);
        ramper->applyRequest(frames, roundToInt);
    }
    // The block's per-sample buffer (null without a ramp).
    float* checkoutValue(unsigned long frames, bool* changed)
    {
        return ramper != nullptr ? ramper->getAndStep(frames, *changed) : nullptr;
    }
    // After checkoutValue: the block's buffer holds one value throughout.
    bool checkedOutConstant(unsigned long frames) const { return ramper != nullptr && ramper->holdsConstant(frames); }
    // Jumps to the value last set, including one still waiting for prepare.
    // For construction and the rendering thread.
    void init();
    // Forgets the change history; only while nothing renders or sets.
    void reset();

    ParameterRamper* ramper = nullptr; // owned; null for a step parameter
    std::atomic<float> value{0.0f};
    bool roundToInt;

private:
    std::atomic<std::thread::id> renderingThread{};
    static_assert(std::atomic<std::thread::id>::is_always_lock_free, "the audio thread must not take a lock");
};
} // namespace ZeloraDSP
