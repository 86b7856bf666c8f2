#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

// The tree side of a control that listens to its host parameter.
//
// attach() registers the control as the tree's listener of its parameter id
// and keeps the tree (for its undo manager) and the host parameter; the
// control then seeds itself with plainValue(). The listener call may come on
// any thread: the control only posts the value into a PendingValue, and its
// update() (editor timer, message thread) takes it and shows it with
// juce::dontSendNotification, so that showing a value never writes it back.
//
// A mouse edit calls beginEdit() once per click, or per press that starts a
// drag, then write() for every value it sets.
//
// The owning control calls detach() first thing in its destructor: the
// audio thread must not reach a half-destroyed listener.
class ListenerBinding
{
public:
    ListenerBinding() = default;
    ~ListenerBinding() { detach(); }

    // Registers `listener` for `id` and keeps tree and host parameter. A tree
    // without that parameter binds nothing and returns false.
    bool attach(juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                juce::AudioProcessorValueTreeState::Listener& listener);
    // Removes the listener; later edits write nothing.
    void detach();
    bool isAttached() const { return hostParameter != nullptr; }

    // The host parameter's current plain value; 0 while unbound.
    float plainValue() const;
    // A new undo transaction for the edit about to be written, after
    // flushing the tree's pending values so that earlier edits keep theirs.
    void beginEdit();
    // Writes a plain value: nothing when unchanged (see writePlainValue) or
    // unbound.
    void write(float plainValue);

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // not owned
    juce::RangedAudioParameter* hostParameter = nullptr;          // the tree's; not owned

private:
    juce::String parameterId;
    juce::AudioProcessorValueTreeState::Listener* registered = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ListenerBinding)
};

// A value handed from the listener call (any thread) to the editor timer:
// the value and its pending flag, each one lock-free atomic. A value posted
// twice before a tick is shown once, the later one.
template <typename T>
class PendingValue
{
public:
    explicit PendingValue(T initial = T()) : value(initial) {}

    // Any thread: stores the value and marks it pending.
    void post(T newValue) noexcept
    {
        value.store(newValue, std::memory_order_relaxed);
        pending.store(true, std::memory_order_release);
    }
    // Stores the value without marking it (a control's own edits).
    void set(T newValue) noexcept { value.store(newValue, std::memory_order_relaxed); }
    // Message thread: true, with the value, when one was posted since the last take.
    bool take(T& out) noexcept
    {
        if (!pending.exchange(false, std::memory_order_acquire))
            return false;
        out = value.load(std::memory_order_relaxed);
        return true;
    }
    T latest() const noexcept { return value.load(std::memory_order_relaxed); }
    bool isPending() const noexcept { return pending.load(std::memory_order_relaxed); }

private:
    std::atomic<T> value;
    std::atomic<bool> pending{false};

    static_assert(std::atomic<T>::is_always_lock_free, "the audio thread may post: no lock");
};
