#pragma once
#include <cstdint>
#include <vector>

#include "Instrument/DSPKernel.h"
#include "Instrument/MidiEvent.h"
#include "Instrument/NotesState.h"

namespace ZeloraDSP
{
// The kernel of instrument-like engines: parses MIDI into the held notes,
// the per-channel expression values and the instrument's global controllers,
// and calls a hook for each kind of change. MIDI reaches it through
// DSPKernel::sendMIDIEvent, so the hooks always run on the audio thread once
// playback has started.
class MidiKernel : public DSPKernel
{
public:
    static constexpr int kChannels = 16;
    // Output events reserved at construction.
    static constexpr size_t kReservedEvents = 4096;

    MidiKernel();

    // Host preparation: forgets the held notes.
    void setup() override;
    void process(unsigned long frames, unsigned long offset, long voice) override;
    // A kernel that does not accept MIDI ignores all of it.
    virtual bool acceptsMidi() { return true; }

    void updateNotesState() { notesChanged = true; }
    // The output channels of the next blocks (one float pointer per channel,
    // owned by the caller).
    void setBuffers(BufferList* channels) { outputChannels = channels; }

    NotesState notes;
    float pitchBend = 0.0f; // -1..1, channel 1 only
    float modWheel = 0.0f;  // 0..1
    float xAxis = 0.0f;     // -1..1
    float yAxis = 0.0f;     // -1..1
    bool notesChanged = false;
    float noteOffVelocity[kChannels] = {};  // 0..1
    float channelPitchBend[kChannels] = {}; // semitones, -48..48
    float pressure[kChannels] = {};         // 0..1, squared
    float timbre[kChannels] = {};           // 0..1, or -1..1 in relative mode
    float extraModulation[kChannels] = {};  // -1..1
    float modWheelCurve = 0.0f;
    float keyTrackingCurve = 0.0f;
    float velocityCurve = 0.0f;
    float valueCurve = 0.0f;
    bool relativeTimbre = false;
    float timbreReference[kChannels] = {};
    float rawTimbre[kChannels] = {};
    // Filled by the product kernel during process, emptied by the processor.
    std::vector<MidiEvent> outputEvents;

protected:
    void midiPanic() override;
    void handleMIDIEvent(unsigned char* bytes, long long timeStamp, long long samplePosition) override;

    virtual void didAddNote(long long) {}
    virtual void didRemoveNote(long long) {}
    virtual void updateNoteOffVelocity() {}
    virtual void updatePitchBendState() {}
    virtual void updateChannelPitchBendState() {}
    virtual void updateMPETimbreState() {}
    virtual void updateChannelPressureState() {}
    virtual void updateChannelExtraModulationState() {}
    virtual void updateModWheelState() {}
    virtual void updateXAxisState() {}
    virtual void updateYAxisState() {}
    virtual void checkNotesStateUpdate() {}

private:
    void handleNoteOn(int channel, uint8_t pitch, uint8_t velocity, bool valid, long long timeStamp);
    void handleController(int channel, uint8_t controller, uint8_t value);
};
} // namespace ZeloraDSP
