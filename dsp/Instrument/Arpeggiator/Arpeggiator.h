#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Instrument/Arpeggiator/ArpeggiatorPlayModes.h"
#include "Instrument/MusicalContext.h"
#include "Instrument/NotesState.h"

namespace ZeloraDSP
{
// The arpeggiator note engine. It orders the held notes into a list of steps
// (each a group of notes played together) and walks that list on a per-sample
// trigger signal, writing timed note-ons and note-offs into its output notes.
//
// Everything here runs on the audio thread. The step list is rebuilt only by
// computeArpNotes, into storage reserved at construction, so neither a rebuild
// nor the stepping allocates.
class Arpeggiator : public ProcessBlock
{
public:
    // Values of the trigger signal; 0 means nothing happens at that sample.
    // Play the next step.
    static constexpr float kNoteOnValue = 1.0f;
    // Advance to the next step without sounding it.
    static constexpr float kMuteValue = 0.5f;
    // End the sounding notes (MIDI-trigger mode only).
    static constexpr float kNoteOffValue = -1.0f;

    // Capacity limits of the reserved storage. Held notes past the first
    // kMaxHeldNotes are not arpeggiated, and a larger octave range counts as
    // kMaxOctaveRange (its copies could not reach MIDI anyway).
    static constexpr std::size_t kMaxHeldNotes = 128;
    static constexpr int64_t kMaxOctaveRange = 10;
    // Octave shifts (offset, bass) are limited to this; any further shift
    // takes every MIDI pitch out of 0..127 already.
    static constexpr int64_t kMaxOctaveShift = 20;
    // Output note entries of one block held without allocating.
    static constexpr std::size_t kReservedOutputNotes = 4096;
    // Most groups a step list is built from, and most voices a step plays.
    static constexpr std::size_t kMaxGroups = kMaxHeldNotes * static_cast<std::size_t>(kMaxOctaveRange + 1);

    // The notes of one step, viewed in the step list's storage.
    using ArpNoteGroup = std::span<const Note>;

    // A sounding or scheduled note.
    struct ArpNote
    {
        Note note;
        int outputPitch = 0;
        uint64_t elapsed = 0;
        bool active = true;
    };

    explicit Arpeggiator(ArpeggiatorPlayModeList modes);
    // Builds its own list: the five basic modes, or sixteen modes.
    explicit Arpeggiator(bool basicModes);
    ~Arpeggiator() override = default;

    Arpeggiator(const Arpeggiator&) = delete;
    Arpeggiator& operator=(const Arpeggiator&) = delete;

    // Input and ordering ----------------------------------------------------

    // Stores the held notes (not owned), gives the output notes the input's
    // shaping curves and rebuilds the step list.
    void setNotesState(NotesState* notes);
    // Rebuilds the step list and the bass group from the held notes and the
    // ordering settings. Callers invoke it after changing play mode, reversed,
    // forward-and-backward, chord mode, bass mode, octave range or offset.
    void computeArpNotes();
    // Maps a step index onto 0..count-1: wrapped, or walked back and forth
    // when `mirror` is set and the polyphony note lookup is mirrored.
    int clampIndex(int index, int count, bool mirror) const;

    std::size_t getGroupCount() const { return order.size(); }
    ArpNoteGroup getGroup(std::size_t index) const;
    ArpNoteGroup getBassGroup() const { return {bassGroup.data(), bassGroup.size()}; }
    const ArpeggiatorPlayModeList& getPlayModes() const { return playModes; }

    // Stepping --------------------------------------------------------------

    // Renders one block of the trigger signal: steps, gates and resets. Note
    // times are sample indices inside this block. `trigger` is rewritten where
    // a step fails its chance test; `reset` may be null; `offset` is unused.
    void process(float* trigger, unsigned long frames, unsigned long offset, float* reset);
    // Plays the next step at sample `time`, silently when `muted`.
    void trigNextNoteOn(unsigned long time, bool muted);
    void trigNoteOff(ArpNote* note, unsigned long time);
    // Ends every sounding note at `time`.
    void allNotesOff(unsigned long time);
    // The chance test of one step.
    bool testChance();
    void updateContext(MusicalContextStruct context, TransportStateStruct transport);
    // Starts the sequence over: the next trigger plays the first step.
    void restart();

    NotesStateArpeggiatorOut& getOutputNotes() { return outputNotes; }
    const std::vector<ArpNote>& getSoundingNotes() const { return soundingNotes; }
    const std::vector<ArpNote>& getStepNotes() const { return stepNotes; }
    int getStepIndex() const { return stepIndex; }
    int getRepeatCount() const { return repeatCount; }
    bool isSequenceFinished() const { return sequenceFinished; }
    int getNoteRepeatCount() const { return noteRepeatCount; }
    uint64_t getSamplesPerStep() const { return samplesPerStep; }
    double getTempo() const { return tempo; }

    // Settings (plain values; the rebuild is the caller's, see computeArpNotes)
    void setMidiTriggerMode(bool on) { midiTriggerMode = on; }
    void setSynced(bool on) { synced = on; }
    void setGate(double fraction) { gate = fraction; }
    void setSequenceRepeats(int count) { sequenceRepeats = count; }
    void setNoteRepeat(int count) { noteRepeat = count; }
    void setStepsPerBeat(double steps) { stepsPerBeat = steps; }
    void setStepPeriod(float milliseconds) { stepPeriod = milliseconds; }
    void setVelocityRandomness(double percent) { velocityRandomness = percent; }
    void setVelocityRandomnessBuffer(const float* percent) { velocityRandomnessBuffer = percent; }
    void setUseFixedVelocity(bool on) { useFixedVelocity = on; }
    void setFixedVelocity(double percent) { fixedVelocity = percent; }
    void setFixedVelocityBuffer(const float* percent) { fixedVelocityBuffer = percent; }
    void setChance(double percent) { chance = percent; }
    void setStepJump(int jump) { stepJump = jump; }
    void setSequenceOffset(int steps) { sequenceOffset = steps; }
    void setPolyphonyCount(int count) { polyphonyCount = count; }
    void setPolyphonyGap(int gap) { polyphonyGap = gap; }
    void setPolyphonyVelocitySpread(float percent) { polyphonyVelocitySpread = percent; }
    void setPolyphonyNoteLookup(int lookup) { polyphonyNoteLookup = lookup; }
    void setMuteFailedSteps(bool on) { muteFailedSteps = on; }
    void setReversed(bool on) { reversed = on; }
    void setForwardAndBackward(bool on) { forwardAndBackward = on; }
    void setPlayMode(int index) { playMode = index; }
    void setOctaveOffset(int64_t octaves) { octaveOffset = octaves; }
    void setOctaveRange(int64_t octaves) { octaveRange = octaves; }
    void setChordMode(bool on) { chordMode = on; }
    void setBassMode(int octavesBelow) { bassMode = octavesBelow; }

    bool getMidiTriggerMode() const { return midiTriggerMode; }
    bool getSynced() const { return synced; }
    double getGate() const { return gate; }
    bool getReversed() const { return reversed; }
    bool getForwardAndBackward() const { return forwardAndBackward; }
    int getPlayMode() const { return playMode; }
    int64_t getOctaveOffset() const { return octaveOffset; }
    int64_t getOctaveRange() const { return octaveRange; }
    bool getChordMode() const { return chordMode; }
    int getBassMode() const { return bassMode; }

private:
    // First sample from `from` on where a trigger or reset acts; `frames` if none.
    unsigned long findEvent(const float* trigger, const float* reset, unsigned long from, unsigned long frames) const;
    // Samples, up to `limit`, that no sounding note needs to reach its gate.
    unsigned long quietSamples(unsigned long limit, double gateSamples) const;
    // A small lock-free generator for the per-step draws (chance, velocity,
    // random group) and the shuffles; rand() would take a lock on the audio
    // thread. Yields 31 bits like rand() on this platform.
    class Random
    {
    public:
        using result_type = uint32_t;
        Random();
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return 0x7FFFFFFF; }
        result_type operator()();

    private:
        uint64_t state;
    };

    // A step group as a slice of the group storage.
    struct GroupSpan
    {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    const ArpeggiatorPlayMode& currentPlayMode() const;
    void reserveStorage();
    void emitNoteOff(const ArpNote& note, unsigned long time);
    void startStepNotes(unsigned long time, bool muted);
    int stepVelocity(const ArpNote& stepNote, std::size_t j, std::size_t m, unsigned long time);
    bool isDuplicateInStep(std::size_t j) const;

    bool midiTriggerMode = false;
    bool synced = false;
    double gate = 0.5;
    int sequenceRepeats = 0;
    int noteRepeat = 1;
    double stepsPerBeat = 4.0;
    float stepPeriod = 250.0f;
    double velocityRandomness = 0.0;
    const float* velocityRandomnessBuffer = nullptr;
    bool useFixedVelocity = false;
    double fixedVelocity = 100.0;
    const float* fixedVelocityBuffer = nullptr;
    double chance = 100.0;
    int stepJump = 1;
    int sequenceOffset = 0;
    int polyphonyCount = 1;
    int polyphonyGap = 1;
    float polyphonyVelocitySpread = 0.0f;
    int polyphonyNoteLookup = 0;
    bool muteFailedSteps = false;
    bool reversed = false;
    bool forwardAndBackward = false;
    int playMode = 0;
    int64_t octaveOffset = 0;
    int64_t octaveRange = 0;
    bool chordMode = false;
    int bassMode = 0;
    ArpeggiatorPlayModeList playModes;
    NotesState* inputNotes = nullptr;
    NotesStateArpeggiatorOut outputNotes;
    int stepIndex = 0;
    uint64_t samplesPerStep = 0;
    int repeatCount = 0;
    bool sequenceFinished = false;
    int noteRepeatCount = 0;
    double tempo = 120.0;
    bool pendingReset = false;

    // The step list: `order` names, for every step, a group of `groupSpans`,
    // whose notes live in `groupNotes`. Reordering only permutes indices.
    std::vector<Note> heldNotes;
    std::vector<Note> groupNotes;
    std::vector<GroupSpan> groupSpans;
    std::vector<int> order;
    std::vector<Note> bassGroup;

    std::vector<ArpNote> stepNotes;
    std::vector<ArpNote> soundingNotes;
    std::vector<int> stepGroupIndices;
    // Trigger mode seen by the last block; a change ends the sounding notes.
    bool lastMidiTriggerMode = false;
    Random random;
};
} // namespace ZeloraDSP
