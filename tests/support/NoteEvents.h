#pragma once
// MIDI events at absolute sample times as the test hosts collect them, and
// the note balance every arpeggiator test checks.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace NoteEvents
{
struct Event
{
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    int64_t time = 0; // absolute sample

    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data2 > 0; }
    bool isNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0); }
    bool operator==(const Event&) const = default;
};

inline std::string describe(const std::vector<Event>& events)
{
    std::ostringstream s;
    for (const Event& e : events)
        s << '{' << std::hex << e.status << std::dec << ' ' << e.data1 << ' ' << e.data2 << " @" << e.time << "} ";
    return s.str();
}

inline std::vector<Event> noteOns(const std::vector<Event>& events)
{
    std::vector<Event> result;
    for (const Event& e : events)
        if (e.isNoteOn())
            result.push_back(e);
    return result;
}

// Sounding notes per channel and pitch after the events; also checks that no
// note-on restarts a sounding note and no note-off ends a silent one.
struct Balance
{
    int sounding = 0;
    int unmatchedOffs = 0;
    int doubleOns = 0;
};

inline Balance balanceOf(const std::vector<Event>& events)
{
    std::vector<int> on(16 * 128, 0);
    Balance b;
    for (const Event& e : events)
    {
        const int key = (e.status & 0x0F) * 128 + e.data1;
        if (e.isNoteOn())
        {
            if (on[key] > 0)
                ++b.doubleOns;
            ++on[key];
        }
        else if (e.isNoteOff())
        {
            if (on[key] == 0)
                ++b.unmatchedOffs;
            else
                --on[key];
        }
    }
    for (int n : on)
        b.sounding += n;
    return b;
}

} // namespace NoteEvents
