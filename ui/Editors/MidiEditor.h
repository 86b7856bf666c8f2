#pragma once

#include <utility>
#include <vector>

#include "Editors/Editor.h"
#include "UI/Performance/KeyboardKeyDelegate.h"
#include "UI/Performance/WheelViewDelegate.h"

class MidiProcessor;
class PerformanceView;

// The editor of a MIDI product: the editor frame with an on-screen keyboard
// and pitch and modulation wheels along the bottom. What is played on them
// goes into the kernel's MIDI input as channel-1 messages.
//
// Threads: the keyboard and wheels play on the message thread; the kernel
// takes their messages through its hand-over, so the audio thread applies
// them at the start of its next block. The processor mirrors MIDI to the
// performance view from the audio thread; the view stores it and the timer
// shows it.
class MidiEditor : public Editor, public KeyboardKeyDelegate, public WheelViewDelegate
{
public:
    // Takes ownership of the design; deletes the builder before returning.
    MidiEditor(MidiProcessor& processor, PluginDesign* design, ContainerBuilder* builder);
    ~MidiEditor() override;

    // Note-on, velocity 100 (notes outside 0..127 send nothing).
    void noteOnUI(int note) override;
    // Note-off, velocity 0.
    void noteOffUI(int note) override;
    // Pitch wheel: value x 16383; modulation wheel: controller 1, value x
    // 127; rounded, halves away from zero. Values are held to 0..1; a value
    // that is not a number sends nothing.
    void onWheelValueChanged(WheelViewDelegate::WheelType type, float value) override;

    void timerCallback() override;
    void resized() override;

    // The keyboard's marked keys (see PerformanceView).
    void setSpecialKeys(const std::vector<int>& keys);
    void setSpecialKeys(const std::vector<std::pair<std::vector<int>, juce::Colour>>& keys);

    MidiProcessor* midiProcessor = nullptr;     // not owned
    PerformanceView* performanceView = nullptr; // owned
    double timeOrigin = 0.0;                    // the millisecond counter x 10 at the end of construction

private:
    // One message into the kernel, stamped in tenths of a millisecond since
    // the editor opened, at sample 0.
    void send(uint8_t status, uint8_t data1, uint8_t data2);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiEditor)
};
