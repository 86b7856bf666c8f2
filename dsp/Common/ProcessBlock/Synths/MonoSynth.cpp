/*
 * Turns a voice's queue of note events into per-sample control signals for one block.
 * preProcessNotesBuffer walks the due notes in queue order: it writes gate, velocity and pitch up
 * to each event, marks each note start in the trigger buffer, then carries the last values to the
 * block's end. queueNote and releaseNote feed the queue, and clearTrigger zeroes the previous
 * block's marks.
 */
#include "Common/ProcessBlock/Synths/MonoSynth.h"

#include <algorithm>

namespace ZeloraDSP
{
void MonoSynth::ControlSignal::fill(float v, unsigned long from, unsigned long to)
{
    std::fill(values.begin() + static_cast<long>(from), values.begin() + static_cast<long>(to), v);
    heldFrames = 0; // no longer one value throughout
}

void MonoSynth::ControlSignal::fillConstant(float v, unsigned long frames)
{
    // fill sets heldFrames to 0, so after any partial write this test fails and the whole range is
    // rewritten; two blocks of 256 frames holding 1.0 write only once.
    if (heldFrames >= frames && heldValue == v)
        return;
    std::fill(values.begin(), values.begin() + static_cast<long>(frames), v);
    heldValue = v;
    heldFrames = frames;
}

MonoSynth::MonoSynth() : triggerBuffer(kMaxFrames, 0.0f)
{
    // queueNote keeps the size at most kQueueCapacity, so after this reserve the queue never
    // reallocates.
    pendingNotes.reserve(kQueueCapacity);
    currentNote.pitch = 60;
    currentNote.velocity = 0;
}

void MonoSynth::initBuffers(unsigned long index, ParameterBufferList* buffers)
{
    voiceIndex = index;
    parameterBuffers = buffers;
}

void MonoSynth::queueNote(const Note& note)
{
    if (pendingNotes.size() >= kQueueCapacity)
        pendingNotes.erase(pendingNotes.begin());
    pendingNotes.push_back(note);
}

void MonoSynth::releaseNote(bool now)
{
    // Only a sounding note is released, so a repeated call queues no second note-off and takes no
    // new stamp.
    if (currentNote.velocity > 0)
    {
        currentNote.velocity = 0;
        queueNote(currentNote);
        releaseStamp = releaseCounter.fetch_add(1, std::memory_order_relaxed);
    }
    if (now)
        releaseNow();
}

void MonoSynth::clearTrigger()
{
    std::fill(triggerBuffer.begin(), triggerBuffer.begin() + static_cast<long>(triggerExtent), 0.0f);
    triggerExtent = 0;
}

void MonoSynth::preProcessNotesBuffer(unsigned long frames)
{
    frames = std::min(frames, kMaxFrames);
    unsigned long position = 0; // samples rendered so far
    size_t due = 0;
    for (; due < pendingNotes.size(); ++due)
    {
        const Note& note = pendingNotes[due];
        // Stops at the first note past the block; later entries stay queued even if their offsets
        // are smaller.
        if (note.offset >= static_cast<int64_t>(frames))
            break;
        // Events never move backwards inside a block.
        const unsigned long at = std::max(position, static_cast<unsigned long>(std::max<int64_t>(note.offset, 0)));
        if (at > position)
        {
            gateBuffer.fill(gate, position, at);
            velocityBuffer.fill(lastVelocity, position, at);
            pitchBuffer.fill(pitch, position, at);
            position = at;
        }
        const float velocity = std::min(static_cast<float>(note.velocity) / 127.0f, 1.0f);
        if (velocity > 0.0f)
        {
            lastVelocity = velocity;
            // A note whose arrival stamp equals the last started one marks no trigger, so the same
            // note applied twice starts only once.
            if (note.arrival != lastStartedStamp)
            {
                triggerBuffer[at] = 1.0f;
                triggerExtent = std::max(triggerExtent, at + 1);
                lastStartedStamp = note.arrival;
            }
        }
        gate = velocity > 0.0f ? 1.0f : 0.0f;
        pitch = static_cast<float>(note.pitch);
    }
    pendingNotes.erase(pendingNotes.begin(), pendingNotes.begin() + static_cast<long>(due));
    // What lies beyond this block moves one block closer.
    for (Note& note : pendingNotes)
        note.offset = std::max<int64_t>(note.offset - static_cast<int64_t>(frames), 0);

    // Example: with 256 frames and a note-on at offset 100, samples 0..99 keep the old gate,
    // trigger[100] is set, and the fill below writes 100..255; an event at offset 0 leaves
    // position at 0.
    controlsConstant = position == 0;
    if (controlsConstant)
    {
        gateBuffer.fillConstant(gate, frames);
        velocityBuffer.fillConstant(lastVelocity, frames);
        pitchBuffer.fillConstant(pitch, frames);
    }
    else
    {
        gateBuffer.fill(gate, position, frames);
        velocityBuffer.fill(lastVelocity, position, frames);
        pitchBuffer.fill(pitch, position, frames);
    }
}
} // namespace ZeloraDSP
