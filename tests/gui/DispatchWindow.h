#pragma once
// A real top-level window for tests that need the framework's own mouse
// dispatch: events enter at the window's peer, and the framework decides
// which component gets the press, the drags and the release. Needs a display
// (CI runs such tests under Xvfb); tests check hasDisplay() and skip without.

#include <juce_gui_basics/juce_gui_basics.h>

class DispatchWindow
{
public:
    static bool hasDisplay();

    // Shows `content` at the window's top left, at the content's size.
    explicit DispatchWindow(juce::Component& content);
    // Releases a held button and moves the pointer away, so that no press or
    // hover outlives the window in the shared mouse source.
    ~DispatchWindow();

    bool isOpen();

    // Positions within the window, as the peer receives them.
    void move(juce::Point<float> position);
    void press(juce::Point<float> position); // moves there first, as a hand would
    void drag(juce::Point<float> position);
    void release(juce::Point<float> position);
    // A press and release of `buttons` at `position`, the pointer arriving
    // `gap` milliseconds after the last event: a short gap after a click
    // makes a double click. Runs the message loop briefly afterwards.
    void click(juce::Point<float> position, juce::ModifierKeys buttons, int gap = 500);

private:
    // One event, `milliseconds` after the last (a second by default: no two
    // presses make a double click).
    void send(juce::Point<float> position, juce::ModifierKeys buttons, int milliseconds = 1000);

    // Notes its first paint, content included: some controls lay their
    // children out while painting.
    class Top : public juce::Component
    {
    public:
        void paintOverChildren(juce::Graphics&) override { painted = true; }
        bool painted = false;
    };

    Top top;
    juce::int64 time = 0;
    juce::Point<float> lastPosition;
    bool buttonDown = false;

    JUCE_DECLARE_NON_COPYABLE(DispatchWindow)
};
