#pragma once

namespace ZeloraDSP
{
// The arpeggiator note engine. A per-sample trigger signal drives it; these are
// the values that signal carries (0 means nothing happens at that sample).
class Arpeggiator
{
public:
    // Play the next step.
    static constexpr float kNoteOnValue = 1.0f;
    // Advance to the next step without sounding it.
    static constexpr float kMuteValue = 0.5f;
    // End the sounding notes (MIDI-trigger mode only).
    static constexpr float kNoteOffValue = -1.0f;
};
} // namespace ZeloraDSP
