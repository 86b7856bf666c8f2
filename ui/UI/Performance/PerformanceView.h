#pragma once

#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Processors/MidiProcessor.h"
#include "UI/Performance/KeyboardView.h"
#include "UI/Performance/WheelView.h"

// The strip at the bottom of a MIDI product's editor: the pitch wheel, the
// modulation wheel and the on-screen keyboard, left to right.
//
// Playing: presses and wheel moves go to the two delegates (the MIDI editor,
// which sends them into the kernel). Showing: the MIDI processor reports
// incoming and generated notes and incoming wheel values from the audio
// thread; the reports store flags and values only, and update (the editor
// timer) turns them into repaints and wheel moves.
//
// Destroying the view ends what it holds: a key held with the mouse gets its
// note-off and a pitch wheel left bent is reported back at 0.5, so the two
// delegates must still work while the view is destroyed. Clear the
// processor's delegate before destroying the view.
class PerformanceView : public juce::Component, public InstrumentProcessorDelegate
{
public:
    PerformanceView(KeyboardKeyDelegate* keyDelegate, WheelViewDelegate* wheelDelegate);
    ~PerformanceView() override;

    // Editor timer.
    void update();
    // The keyboard's marked keys (see KeyboardView); shown at the next update.
    void setSpecialKeys(const std::vector<int>& notes);
    void setSpecialKeys(const std::vector<std::pair<std::vector<int>, juce::Colour>>& sets);

    // Audio thread (the MIDI processor).
    void noteOnMIDI(int note, bool isOutput) override;
    void noteOffMIDI(int note, bool isOutput) override;
    void pitchWheelMIDI(float value) override;
    void modWheelMIDI(float value) override;

    // The editor's background shows through.
    void paint(juce::Graphics&) override {}
    void resized() override;

    KeyboardView* keyboard = nullptr; // owned
    WheelView* pitchWheel = nullptr;  // owned
    WheelView* modWheel = nullptr;    // owned
    int margin = 2;                   // pixels
    int wheelWidth = 24;              // a wheel and its gaps, set by resized

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PerformanceView)
};
