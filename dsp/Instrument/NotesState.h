#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace ZeloraDSP
{
// One held or generated note. Pitch arithmetic is signed on purpose: octave
// offsets and the bass note may push a pitch below 0 or above 127, and such a
// note must stay recognisable as out of range instead of wrapping around.
// Whoever turns a note into MIDI bytes drops pitches outside 0..127
// (MidiEvent::forNote).
struct Note
{
    int pitch = 0;
    uint32_t velocity = 0; // 0 marks a note-off entry in an output state
    uint32_t channel = 0;  // 0..15
    float keyTracking = 0.0f;
    float noteValue = 0.0f;
    int64_t offset = 0;  // sample position inside the current block, 0..8192
    int64_t arrival = 0; // NotesState::noteIterator stamp; 0 is never a real note-on
    bool released = false;
};

// Ascending set of distinct pitches kept in a vector with reserved capacity,
// so that holding notes on the audio thread does not allocate.
class HeldPitchSet
{
public:
    HeldPitchSet() { pitches.reserve(256); }

    bool insert(int pitch)
    {
        auto it = std::lower_bound(pitches.begin(), pitches.end(), pitch);
        if (it != pitches.end() && *it == pitch)
            return false;
        pitches.insert(it, pitch);
        return true;
    }
    bool erase(int pitch)
    {
        auto it = std::lower_bound(pitches.begin(), pitches.end(), pitch);
        if (it == pitches.end() || *it != pitch)
            return false;
        pitches.erase(it);
        return true;
    }
    size_t count(int pitch) const { return std::binary_search(pitches.begin(), pitches.end(), pitch) ? 1 : 0; }
    bool contains(int pitch) const { return count(pitch) != 0; }
    void clear() { pitches.clear(); }
    size_t size() const { return pitches.size(); }
    bool empty() const { return pitches.empty(); }
    std::vector<int>::const_iterator begin() const { return pitches.begin(); }
    std::vector<int>::const_iterator end() const { return pitches.end(); }

private:
    std::vector<int> pitches;
};

// The ordered set of held notes (and, in its subclasses and other users, of
// generated notes). Notes are kept in arrival order, oldest first.
class NotesState
{
public:
    // Notes reserved at construction; more notes still work but allocate.
    static constexpr size_t kReservedNotes = 1024;

    // Process-wide arrival counter shared by every NotesState, starting at 1.
    // Atomic because several kernels may run on several audio threads.
    static inline std::atomic<int64_t> noteIterator{1};

    NotesState();
    virtual ~NotesState() = default;

    // Appends a note-on. A note-on entry with the same pitch and offset is
    // replaced (a repeated note-on of a held key); a note-off entry at that
    // position is kept, so that "off then on" at one sample still ends the
    // previous note.
    void addNote(int pitch, uint32_t velocity, uint32_t channel, long offset);
    // With sustain on and force false the notes of that pitch are only
    // marked released; otherwise they are erased.
    void removeNote(int pitch, bool force);
    // Releasing the pedal removes every note marked released.
    void setSustainState(bool on);
    void removeAll();
    std::vector<Note> notesForChannel(uint32_t channel) const;
    bool hasNotesForChannel(uint32_t channel) const;

    // Called by the consumer after it has read the notes.
    virtual void notesProcessed();

    int lastNote = 60;
    uint32_t lastChannel = 0;
    bool sustain = false;
    const float* keyTrackingCurve = nullptr; // owned elsewhere
    const float* valueCurve = nullptr;       // owned elsewhere
    std::function<float(int)> valueFunction; // called with the number of notes held
    std::vector<Note> notes;
    HeldPitchSet heldPitches;
    bool changed = false;

protected:
    static int64_t clampOffset(long offset);

private:
    std::vector<int> releasedScratch; // reused by setSustainState
};

// The arpeggiator's output notes of one block: note-ons and note-offs in the
// order they happen.
class NotesStateArpeggiatorOut : public NotesState
{
public:
    NotesStateArpeggiatorOut();

    // Appends a note-off entry (velocity 0) carrying the arrival stamp of the
    // last entry of that pitch.
    void addNoteOff(int pitch, uint32_t channel, long offset, float keyTracking, float noteValue);

    void notesProcessed() override;

    bool clearAll = true;
    std::vector<int> pendingNoteOffs;
};
} // namespace ZeloraDSP
