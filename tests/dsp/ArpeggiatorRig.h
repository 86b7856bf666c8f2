#pragma once

// A small harness around the arpeggiator: held notes in, note events out with
// absolute sample times, blocks driven by trigger and reset pulses.

#include "Instrument/Arpeggiator/Arpeggiator.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ArpTest
{
using ZeloraDSP::Arpeggiator;
using ZeloraDSP::ArpeggiatorPlayMode;
using ZeloraDSP::ArpeggiatorPlayModeList;
using ZeloraDSP::ArpeggiatorPlayModes;

inline ArpeggiatorPlayModeList allPlayModes()
{
    using P = ArpeggiatorPlayModes;
    return {P::Normal,  P::Reversed, P::Up,      P::Down,       P::UpAndDown, P::DownAndUp,   P::Walk,
            P::Climb,   P::Converge, P::Diverge, P::ConDiverge, P::Random,    P::RandomOther, P::RandomOnce,
            P::Pinky,   P::Thumb,    P::Trance3, P::Trance4,    P::Trance3Up, P::Trance4Up,   P::Vastrello,
            P::Brakkon, P::Continue, P::Lunerai, P::Gratitude,  P::Ternarium};
}

inline int modeIndex(const std::string& name)
{
    const ArpeggiatorPlayModeList modes = allPlayModes();
    for (std::size_t i = 0; i < modes.size(); ++i)
        if (modes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

struct Event
{
    bool on = false;
    int pitch = 0;
    uint32_t velocity = 0;
    uint32_t channel = 0;
    int64_t time = 0; // absolute sample position
};

class Rig
{
public:
    explicit Rig(double sampleRate = 48000.0) : arp(allPlayModes())
    {
        arp.init(1, sampleRate);
        arp.setNotesState(&held);
    }

    void setMode(const std::string& name)
    {
        arp.setPlayMode(modeIndex(name));
        arp.computeArpNotes();
    }

    void hold(const std::vector<int>& pitches, uint32_t velocity = 100, uint32_t channel = 0)
    {
        for (int p : pitches)
            held.addNote(p, velocity, channel, 0);
        arp.setNotesState(&held);
    }

    void release(const std::vector<int>& pitches)
    {
        for (int p : pitches)
            held.removeNote(p, false);
        arp.setNotesState(&held);
    }

    void releaseAll()
    {
        held.removeAll();
        arp.setNotesState(&held);
    }

    void sustain(bool on)
    {
        held.setSustainState(on);
        arp.setNotesState(&held);
    }

    // The first pitch of every step of the current step list.
    std::vector<int> stepPitches() const
    {
        std::vector<int> pitches;
        for (std::size_t i = 0; i < arp.getGroupCount(); ++i)
            pitches.push_back(arp.getGroup(i).front().pitch);
        return pitches;
    }

    // Renders one block; pulses are (sample, value) pairs inside it.
    void block(unsigned long frames, const std::vector<std::pair<unsigned long, float>>& triggers = {},
               const std::vector<unsigned long>& resets = {})
    {
        trigger.fill(0.0f);
        reset.fill(0.0f);
        for (const auto& [at, value] : triggers)
            trigger[at] = value;
        for (unsigned long at : resets)
            reset[at] = 1.0f;
        arp.process(trigger.data(), frames, 0, resets.empty() ? nullptr : reset.data());
        collect();
        now += static_cast<int64_t>(frames);
    }

    // One trigger of the given value in a block of one sample; returns the
    // pitches started by it.
    std::vector<int> step(float value = Arpeggiator::kNoteOnValue)
    {
        const std::size_t before = events.size();
        block(1, {{0, value}});
        std::vector<int> started;
        for (std::size_t i = before; i < events.size(); ++i)
            if (events[i].on)
                started.push_back(events[i].pitch);
        return started;
    }

    // Ends every note and collects the note-offs.
    void allNotesOff()
    {
        arp.allNotesOff(0);
        collect();
    }

    std::vector<Event> noteOns() const
    {
        std::vector<Event> ons;
        for (const Event& e : events)
            if (e.on)
                ons.push_back(e);
        return ons;
    }

    ZeloraDSP::NotesState held;
    Arpeggiator arp;
    std::vector<Event> events;
    std::array<float, 4096> trigger{};
    std::array<float, 4096> reset{};
    int64_t now = 0;

private:
    void collect()
    {
        for (const ZeloraDSP::Note& n : arp.getOutputNotes().notes)
            events.push_back({n.velocity > 0, n.pitch, n.velocity, n.channel, now + n.offset});
        arp.getOutputNotes().notesProcessed();
    }
};

// Checks that every note-on is ended by one note-off of the same pitch and
// channel before that pitch starts again. Note-offs of pitches that are not
// sounding are harmless and pass. Returns an empty text when the events
// balance, else the first fault.
inline std::string noteBalanceFault(const std::vector<Event>& events, bool requireAllEnded)
{
    std::map<std::pair<int, uint32_t>, int64_t> sounding; // -> start time
    for (const Event& e : events)
    {
        const auto key = std::make_pair(e.pitch, e.channel);
        if (e.on)
        {
            if (sounding.count(key) != 0)
                return "pitch " + std::to_string(e.pitch) + " restarted at " + std::to_string(e.time)
                       + " without a note-off since " + std::to_string(sounding[key]);
            sounding[key] = e.time;
        }
        else
        {
            sounding.erase(key);
        }
    }
    if (requireAllEnded && !sounding.empty())
        return "pitch " + std::to_string(sounding.begin()->first.first) + " started at "
               + std::to_string(sounding.begin()->second) + " never ended";
    return {};
}
} // namespace ArpTest
