#pragma once
#include <cstdint>
#include <optional>

#include "Instrument/NotesState.h"

namespace ZeloraDSP
{
// A generated or queued MIDI message of up to three bytes with its sample
// position inside the host block. The consumer takes the message length from
// the status byte; two-byte messages leave data2 unused.
struct MidiEvent
{
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    int64_t time = 0;

    // The note-on (or, for velocity 0, note-off as a note-on of velocity 0)
    // message of a note at the given time. A pitch outside 0..127 has no MIDI
    // byte and gives no event; a velocity above 127 is limited to 127.
    static std::optional<MidiEvent> forNote(const Note& note, int64_t time)
    {
        if (note.pitch < 0 || note.pitch > 127)
            return std::nullopt;
        MidiEvent event;
        event.status = static_cast<uint8_t>(0x90 | (note.channel & 0x0F));
        event.data1 = static_cast<uint8_t>(note.pitch);
        event.data2 = static_cast<uint8_t>(note.velocity > 127 ? 127 : note.velocity);
        event.time = time;
        return event;
    }
};
} // namespace ZeloraDSP
