#pragma once

#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/Performance/KeyboardKey.h"

// The on-screen keyboard: 128 keys, MIDI notes 0 to 127, 75 white keys side
// by side with the black keys over them, as wide as a white key, centred on
// the border between their white neighbours and 65 % as tall.
class KeyboardView : public juce::Component
{
public:
    explicit KeyboardView(KeyboardKeyDelegate* delegate);
    ~KeyboardView() override;

    // Editor timer: every key draws what changed.
    void update();
    // Clears every mark, then marks the listed notes (in red, or in their
    // set's colour, a later set winning); notes outside 0..127 are ignored.
    // Shown at the next update.
    void setSpecialKeys(const std::vector<int>& notes);
    void setSpecialKeys(const std::vector<std::pair<std::vector<int>, juce::Colour>>& sets);
    // Any thread; notes outside the keyboard are ignored.
    void noteOnMIDI(int note, bool isOutput);
    void noteOffMIDI(int note, bool isOutput);

    void resized() override;

    std::vector<KeyboardKey*> keys; // owned, index = note number
    float keyCount = 128.0f;
    float whiteKeyCount = 0.0f;

private:
    KeyboardKey* keyFor(int note) const;
    void clearSpecialKeys();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyboardView)
};
