/*
 * Keeps the held notes as a vector in arrival order, plus a sorted set of held pitches. Sustain is
 * handled by marking notes released and erasing them when the pedal lifts. Each change sets the
 * changed flag for the consumer, which calls notesProcessed after reading. The arpeggiator output
 * variant also records velocity-0 note-off entries, and in notesProcessed removes them together
 * with the note-ons of their pitch.
 */
#include "Instrument/NotesState.h"

#include "Instrument/TensionCurve.h"

namespace ZeloraDSP
{
namespace
{
constexpr int64_t kMaxOffset = 8192;
}

NotesState::NotesState()
{
    notes.reserve(kReservedNotes);
    releasedScratch.reserve(kReservedNotes);
}

int64_t NotesState::clampOffset(long offset)
{
    // Negative offsets become 0, and anything past 8192 becomes 8192.
    return std::clamp<int64_t>(offset, 0, kMaxOffset);
}

void NotesState::addNote(int pitch, uint32_t velocity, uint32_t channel, long offset)
{
    const int64_t clampedOffset = clampOffset(offset);
    // Only note-on entries (velocity above 0) with the same pitch and offset are replaced.
    std::erase_if(notes,
                  [&](const Note& n) { return n.pitch == pitch && n.offset == clampedOffset && n.velocity > 0; });

    Note note;
    note.pitch = pitch;
    note.velocity = velocity;
    note.channel = channel;
    // Before the curve is applied, pitch 60 gives 0, 120 gives 1 and 0 gives -1.
    note.keyTracking = applyTensionCurve(static_cast<float>(pitch - 60) / 60.0f, keyTrackingCurve);
    if (valueFunction)
        note.noteValue = applyTensionCurve(valueFunction(static_cast<int>(notes.size()) + 1), valueCurve);
    // fetch_add returns the old value, so the first note ever gets 1.
    note.arrival = noteIterator.fetch_add(1, std::memory_order_relaxed);
    note.offset = clampedOffset;
    note.released = false;
    notes.push_back(note);

    heldPitches.insert(pitch);
    changed = true;
}

void NotesState::removeNote(int pitch, bool force)
{
    // A sustained release changes neither heldPitches nor the changed flag.
    if (sustain && !force)
    {
        for (auto& n : notes)
            if (n.pitch == pitch)
                n.released = true;
        return;
    }

    for (auto it = notes.begin(); it != notes.end();)
    {
        if (it->pitch != pitch)
        {
            ++it;
            continue;
        }
        const Note erased = *it;
        it = notes.erase(it);
        // lastNote and lastChannel are updated only by the removal that empties the list.
        if (notes.empty())
        {
            lastNote = erased.pitch;
            lastChannel = erased.channel;
        }
    }
    heldPitches.erase(pitch);
    changed = true;
}

void NotesState::setSustainState(bool on)
{
    sustain = on;
    if (on)
        return;
    // Pitches are copied out first because removeNote erases from notes. sustain is already false
    // here, so each call erases.
    releasedScratch.clear();
    for (const auto& n : notes)
        if (n.released)
            releasedScratch.push_back(n.pitch);
    for (int pitch : releasedScratch)
        removeNote(pitch, false);
}

void NotesState::removeAll()
{
    notes.clear();
    heldPitches.clear();
    changed = true;
    // Sustain is switched off as well.
    sustain = false;
}

std::vector<Note> NotesState::notesForChannel(uint32_t channel) const
{
    // Returns a copy, which allocates.
    std::vector<Note> result;
    for (const auto& n : notes)
        if (n.channel == channel)
            result.push_back(n);
    return result;
}

bool NotesState::hasNotesForChannel(uint32_t channel) const
{
    return std::any_of(notes.begin(), notes.end(), [channel](const Note& n) { return n.channel == channel; });
}

void NotesState::notesProcessed()
{
    changed = false;
}

NotesStateArpeggiatorOut::NotesStateArpeggiatorOut()
{
    pendingNoteOffs.reserve(kReservedNotes);
}

void NotesStateArpeggiatorOut::addNoteOff(int pitch, uint32_t channel, long offset, float keyTracking, float noteValue)
{
    int64_t arrival = 0;
    // Searches newest first; if no entry has that pitch, the arrival stays 0.
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
        if (it->pitch == pitch)
        {
            arrival = it->arrival;
            break;
        }

    Note note;
    note.pitch = pitch;
    note.velocity = 0;
    note.channel = channel;
    note.keyTracking = keyTracking;
    note.noteValue = noteValue;
    note.offset = clampOffset(offset);
    note.arrival = arrival;
    note.released = false;
    notes.push_back(note);
    changed = true;
    // With clearAll set, notesProcessed empties everything, so no pending list is kept.
    if (!clearAll)
        pendingNoteOffs.push_back(pitch);
}

void NotesStateArpeggiatorOut::notesProcessed()
{
    if (clearAll)
    {
        removeAll();
    }
    else
    {
        // removeNote erases both the note-on entries and the note-off entries of each pitch; with
        // sustain on it only marks them released.
        for (int pitch : pendingNoteOffs)
            removeNote(pitch, false);
        pendingNoteOffs.clear();
    }
    changed = false;
}
} // namespace ZeloraDSP
