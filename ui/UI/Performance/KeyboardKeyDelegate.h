#pragma once

// Told when a key of the on-screen keyboard is pressed or released with the
// mouse (message thread). The MIDI editor sends the notes into the kernel.
class KeyboardKeyDelegate
{
public:
    virtual ~KeyboardKeyDelegate() = default;
    virtual void noteOnUI(int note) = 0;
    virtual void noteOffUI(int note) = 0;
};
