#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterList.h"
#include "Instrument/KernelHandOver.h"
#include "Instrument/MusicalContext.h"

namespace ZeloraDSP
{
// One float pointer per output channel.
using BufferList = float*;

// Abstract base of every DSP engine: owns the parameter list, turns parameter
// changes into ramps or immediate updates, runs one block at a time and
// publishes feedback values for the editor.
//
// Threads. The audio thread is the thread that runs process (the processor
// may name it earlier with bindAudioThread at the start of each host block).
// The public entry points below may be called from any thread:
//   setParameter, sendMIDIEvent, sendMidiPanic, requestClear.
// On the audio thread, and on any thread before the audio thread is known
// (constructors, init, presets loaded before playback), they apply at once.
// From every other thread they are handed over without lock or allocation
// (KernelHandOver) and applied on the audio thread at the start of the next
// process, in arrival order. A derived kernel therefore only overrides the
// protected hooks (updateParameter, handleMIDIEvent, midiPanic, clear) and
// never sees a call from a thread other than the audio thread once playback
// has started; derived kernels call DSPKernel::process first in their own
// process.
//
// Construction contract: a derived constructor calls allocParameters first,
// with a fully populated list, and initParameters as its last statement;
// init stops the program when either is missing.
class DSPKernel
{
public:
    DSPKernel();
    virtual ~DSPKernel();
    DSPKernel(const DSPKernel&) = delete;
    DSPKernel& operator=(const DSPKernel&) = delete;

    // The per-parameter randomise rule; `drawn` holds the values drawn so far
    // in this pass by parameter id.
    virtual float getFineTunedRandomize(std::map<int, float> drawn, int id, float value);
    // Name of the parameter that a modulation destination of this name drives.
    virtual std::string destinationNameToParameter(std::string name);
    // Called by the processor after init, while no block runs.
    virtual void setup() {}
    // Audio thread. Applies what other threads handed over, performs a
    // requested clear and, for voice 0, starts the parameter ramps.
    virtual void process(unsigned long frames, unsigned long offset, long voice);
    virtual int getLatency() { return 0; }

    // Host preparation (no block runs meanwhile): channel count, sample rate
    // and the ramp length floor(rate x 0.02) in single precision.
    void init(int channels, double sampleRate);

    // Sets a parameter in user units (any thread): ramps it, or for a step
    // parameter applies it and calls updateParameter. An index beyond the
    // parameter table throws std::out_of_range on the calling thread.
    void setParameter(unsigned long index, float value);
    // Hands one MIDI message of `size` bytes to handleMIDIEvent (any thread).
    // Messages without a status byte, system exclusive and messages shorter
    // than their status requires are ignored; the hook always receives three
    // readable bytes.
    void sendMIDIEvent(const uint8_t* bytes, size_t size, long long timeStamp, long long samplePosition);
    // Runs midiPanic (any thread).
    void sendMidiPanic();
    // Any thread: the next process clears the running DSP state.
    void requestClear();

    void bindAudioThread() { handOver.bindAudioThread(); }
    bool isOnAudioThread() const { return handOver.isAudioThread(); }

    // The parameter's current value in user units.
    float getParameter(unsigned long index);
    ParameterList* getParameters() { return parameters; }
    void reset();
    // Draws a random value for every parameter that may be randomised and
    // requests a clear; the caller applies the values.
    std::vector<std::pair<Parameter*, float>> randomize();
    // Audio thread: publishes modulated values and modulation flags.
    void fillModulationFeedbacks(ParameterBufferList* buffers, const std::vector<ParameterElement>& modulated);

    // Reads and writes of feedback cells and modulation flags across threads.
    static float readFeedback(const float* cell)
    {
        return std::atomic_ref<const float>(*cell).load(std::memory_order_relaxed);
    }
    static void writeFeedback(float* cell, float v)
    {
        std::atomic_ref<float>(*cell).store(v, std::memory_order_relaxed);
    }
    static bool readFlag(const bool* flag)
    {
        return std::atomic_ref<const bool>(*flag).load(std::memory_order_relaxed);
    }
    static void writeFlag(bool* flag, bool v) { std::atomic_ref<bool>(*flag).store(v, std::memory_order_relaxed); }
    // A reader's take of an event cell: the value when it is above 0, leaving
    // 0 in its place in the same atomic step, so that an event the audio
    // thread writes meanwhile is neither lost nor seen twice. Any other value
    // is returned and left as it is.
    static float takeFeedbackEvent(float* cell)
    {
        std::atomic_ref<float> ref(*cell);
        float v = ref.load(std::memory_order_relaxed);
        while (v > 0.0f && !ref.compare_exchange_weak(v, 0.0f, std::memory_order_relaxed))
        {
        }
        return v;
    }

    MusicalContextStruct musicalContext;
    TransportStateStruct transportState;
    BufferList* outputChannels = nullptr; // not owned
    float inverseNyquist = 1.0f / 22050.0f;
    float nyquist = 22050.0f;
    uint64_t rampLength = 0;
    double sampleRate = 44100.0;
    int channelCount = 2;
    // Per parameter id: null or feedbackSize floats; read with readFeedback.
    std::vector<float*> feedbackCells;
    // Per parameter id: whether the parameter is modulated now; read with readFlag.
    std::vector<bool*> modulationFlags;
    std::atomic<bool> editorOpen{true};
    bool parametersAlloc = false;
    bool parametersInit = false;
    bool clearRequested = false; // audio thread

protected:
    // Resets the running DSP state (voices, delays, phases). Audio thread.
    virtual void clear() = 0;
    virtual void midiPanic() {}
    // One MIDI message of up to three bytes (bytes[0..2] are always readable).
    virtual void handleMIDIEvent(unsigned char* bytes, long long timeStamp, long long samplePosition);
    // Applies a step parameter at once.
    virtual void updateParameter(unsigned long index, float value) = 0;
    // Applies a user value: the immediate path of setParameter.
    virtual void startRamp(unsigned long index, float value, unsigned long rampSamples);

    void allocParameters(ParameterList* list);
    void initParameters();

    ParameterList* parameters = nullptr; // owned

private:
    void applyHandOver(const KernelHandOver::Item& item);

    KernelHandOver handOver;
};
} // namespace ZeloraDSP
