#pragma once

#include <array>
#include <atomic>
#include <utility>
#include <vector>

#include "Editors/MidiEditor.h"
#include "UI/Controls/Buttons/SimpleButtonContainerDelegate.h"

class CurveSequencerContainer;
namespace ZeloraDSP
{
class DSPKernel;
}

// The arpeggiator's editor: the MIDI editor frame built from ArpDesign, plus
// three reactions of its own. It forwards the motion sequencer's length,
// resolution, randomness and grid snap to the sequencer view, keeps the
// keyboard's marks of the MIDI trigger note (red) and reset note (green) in
// step with their parameters, and resets the sequencer's steps when its
// "Reset" button is pressed.
//
// ArpProcessor::createEditor builds it and then wires it up (tuning of single
// controls, the sequencer view, the pattern knob, the first marks).
//
// Threads: parameterChanged runs on whatever thread changed a parameter,
// the audio thread under host automation. It only stores values and dirty
// flags in atomics; the timer (message thread) applies them. The marks and
// the snap are rebuilt on the next tick from the parameters' values then
// (always the latest: the tree holds a value before it tells listeners);
// the sequencer's three values go one per tick, in the order length,
// resolution, randomness.
class ArpEditor : public MidiEditor, public SimpleButtonContainerDelegate
{
public:
    // A sequencer parameter handed from the listener to the timer.
    struct UpdatedParameter
    {
        int index = -1;
        std::atomic<float> value{0.0f};   // the last plain value
        std::atomic<bool> pending{false}; // set after `value` is stored
    };

    // Takes ownership of the design; deletes the builder before returning.
    ArpEditor(MidiProcessor& processor, PluginDesign* design, ContainerBuilder* builder);
    ~ArpEditor() override;

    void timerCallback() override;
    // Any thread: stores what changed; the timer shows it.
    void parameterChanged(const juce::String& id, float value) override;
    // The sequencer's "Reset": every step to the reference value.
    void onButtonClicked(UIContainer* sender) override;
    // Message thread: marks the reset note green, then the trigger note red
    // (so red wins on a shared key); clears every other mark.
    void setExternalKeys(bool triggerOn, int triggerNote, bool resetOn, int resetNote);

    // x to the nearest integer, halves away from zero.
    static int nearest(float x);

    CurveSequencerContainer* sequencerContainer = nullptr; // the container of Step01Value; not owned
    ZeloraDSP::DSPKernel* kernel = nullptr;                // the processor's; not owned
    // SequencerLength, SequencerStepsPerBeat, SequencerRandomness.
    std::array<UpdatedParameter, 3> updatedParameters;
    // The marks shown (message thread).
    bool triggerKeyEnabled = false;
    int triggerKeyNote = 0;
    bool resetKeyEnabled = false;
    int resetKeyNote = 0;

private:
    // Rebuilds the marks and applies the snap when parameterChanged asked.
    void applyDeferredChanges();
    // Applies the first pending sequencer value, if any.
    void applyOneSequencerUpdate();

    std::atomic<bool> keysDirty{false};
    std::atomic<bool> snapDirty{false};
    bool firstTickDone = false;
    // Per sequencer record: apply the tree's value instead of the stored one
    // (the values stored while the editor was wired up may be stale).
    std::array<bool, 3> readFromTree{};

    // The keyboard's mark lists, built once so that a tick allocates nothing:
    // nothing, the reset note, the trigger note, both.
    using MarkList = std::vector<std::pair<std::vector<int>, juce::Colour>>;
    MarkList noMarks;
    MarkList resetMark;
    MarkList triggerMark;
    MarkList bothMarks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ArpEditor)
};
