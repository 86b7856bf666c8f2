#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Instrument/MusicalContext.h"
#include "Instrument/NotesState.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace ZeloraDSP
{
class ParameterBufferList;

// One voice of a polyphonic synthesiser: queued notes become its gate,
// velocity, pitch and trigger signals; a derived voice renders them.
class MonoSynth : public ProcessBlock
{
public:
    // Notes a voice can hold queued between two renders; every render empties
    // the due ones, so the bound is never reached in practice.
    static constexpr size_t kQueueCapacity = 256;

    MonoSynth();

    // Voice index and the per-voice parameter buffers the voice reads.
    virtual void initBuffers(unsigned long index, ParameterBufferList* buffers);
    // The voice has fallen silent.
    virtual bool isFinished() = 0;
    // Copies the voice's rendered output; the channel is ignored by mono voices.
    virtual void process(float* out, unsigned long frames, unsigned long channel) = 0;
    virtual void processContext(MusicalContextStruct /*context*/, TransportStateStruct /*transport*/) {}
    virtual void updateRetrigger() {}
    // Whether the voice renders in this block; sets `active`.
    virtual bool checkIsComputing() = 0;
    // Silences the voice quickly.
    virtual void releaseNow() {}

    // Appends a note (on or off) for the next render. With the queue full the
    // oldest entry is dropped.
    void queueNote(const Note& note);
    // Releases the sounding note (a note-off for the next render) and stamps
    // the release order; with `now` the voice also falls silent at once.
    void releaseNote(bool now);
    // Applies the due queued notes and renders gate, velocity, pitch and
    // trigger for the block.
    void preProcessNotesBuffer(unsigned long frames);

    // The next release stamp, shared by every voice of the process.
    static inline std::atomic<int64_t> releaseCounter{0};

    unsigned long voiceIndex = 0;
    ParameterBufferList* parameterBuffers = nullptr;
    std::vector<Note> pendingNotes;
    Note currentNote; // velocity 0: released
    uint32_t channel = 0;
    int64_t lastStartedStamp = 0;
    int64_t releaseStamp = 0;
    float lastVelocity = 0.0f; // 0..1, kept across the note-off
    bool computing = true;
    bool active = false;
    bool lastPlayed = false;
    float velocitySensitivity = 50.0f; // percent

    // A control signal of the block. A value held over the block is written
    // only when it differs from what the buffer already holds.
    class ControlSignal
    {
    public:
        ControlSignal() : values(kMaxFrames, 0.0f) {}
        void fill(float v, unsigned long from, unsigned long to);
        void fillConstant(float v, unsigned long frames);
        float* data() { return values.data(); }
        const float* data() const { return values.data(); }
        float operator[](unsigned long i) const { return values[i]; }

    private:
        std::vector<float> values;
        float heldValue = 0.0f;
        unsigned long heldFrames = kMaxFrames;
    };

    ControlSignal gateBuffer;
    ControlSignal velocityBuffer;
    ControlSignal pitchBuffer;
    std::vector<float> triggerBuffer;
    // True when no event fell inside the block: gate, velocity and pitch
    // hold one value from sample 0 on.
    bool controlsConstant = true;

    // Zeroes what the last block wrote into the trigger buffer.
    void clearTrigger();

protected:
    float gate = 0.0f;               // last gate value
    float pitch = 0.0f;              // last pitch, semitones
    unsigned long triggerExtent = 0; // trigger samples that may be non-zero
};
} // namespace ZeloraDSP
