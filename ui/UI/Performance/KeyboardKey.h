#pragma once

#include <atomic>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/Palette.h"
#include "UI/Performance/KeyboardKeyDelegate.h"

// One key of the on-screen keyboard. A press with the mouse plays the key's
// note through the delegate; the MIDI processor lights the key for incoming
// notes (blue) and for the notes the kernel plays (orange); a product marks
// special keys (trigger and reset notes) in their own colour.
//
// Threads: noteOn and noteOff may come from the audio thread; they store
// flags only. Everything else, and every repaint, is on the message thread:
// update (the editor's timer) draws what changed since the last tick.
class KeyboardKey : public juce::Component
{
public:
    explicit KeyboardKey(int note);
    // Ends a note still held with the mouse: the release that would have
    // ended it never comes once the key is gone.
    ~KeyboardKey() override;

    // Marks or unmarks the key; shown at the next update.
    void setIsSpecialKey(bool special, juce::Colour colour);
    // Any thread: the note is on or off at the input (isOutput false) or at
    // the kernel's output (isOutput true); shown at the next update.
    void noteOn(bool isOutput);
    void noteOff(bool isOutput);
    // Editor timer: repaints when the shown state changed.
    void update();

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    // Builds the key's outline once per size, so paint builds no path.
    void resized() override;

    KeyboardKeyDelegate* delegate = nullptr; // set by the keyboard
    const int noteNumber;
    const bool isAccidental; // a black key
    bool isHovered = false;
    std::atomic<bool> isInputOn{false};  // held on screen or by incoming MIDI
    std::atomic<bool> isOutputOn{false}; // the kernel plays this note
    bool isSpecialKey = false;
    juce::Colour specialColor = Zelora::red;
    std::atomic<bool> needsRepaint{false}; // state changed outside paint's sight

private:
    // What paint draws: taken by update and by the mouse, so that a change
    // made elsewhere shows at the editor's next tick and not before.
    struct Shown
    {
        bool input = false;
        bool output = false;
        bool special = false;
        juce::Colour colour = Zelora::red;
        // The colour of an unmarked key is never drawn.
        bool operator==(const Shown& o) const
        {
            return input == o.input && output == o.output && special == o.special && (!special || colour == o.colour);
        }
    };
    Shown current() const;
    void show();
    // The colour the key is filled with now.
    juce::Colour getKeyColour() const;

    Shown shown;
    bool heldByMouse = false; // between a press on this key and its release
    juce::Path outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyboardKey)
};
