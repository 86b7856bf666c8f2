#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ZeloraDSP
{
class DSPKernel;
}

// What the kernel publishes for one parameter index: its feedback cell (the
// modulated value, a meter level, an event, a display buffer; `size`
// consecutive floats) and its modulation flag. The road is the tree's
// processor, its kernel and the kernel's two tables; attach() walks it once,
// since the kernel and its tables outlive every editor.
//
// The audio thread writes cells and flags without locks; every read here is
// one relaxed atomic load, and the only write is takeEvent's 0.
class FeedbackBinding
{
public:
    // The kernel of the tree's processor; null when the processor is not a
    // PluginProcessor.
    static ZeloraDSP::DSPKernel* kernelOf(juce::AudioProcessorValueTreeState& tree);

    // Finds the cell and flag of `index`. Both stay null for an index outside
    // the tables or a tree without kernel; the cell is null for a parameter
    // that publishes nothing.
    void attach(juce::AudioProcessorValueTreeState& tree, int index);

    bool hasCell() const { return cell != nullptr; }
    // Float `i` of the cell; 0 without a cell or past its end.
    float read(int i = 0) const;
    // Whether the kernel modulates the parameter now; false without a flag.
    bool isModulated() const;
    // Consumes an event: the value above 0 found in float `i`, leaving 0 in
    // its place; 0 when there is none (nothing is written then).
    float takeEvent(int i = 0);

    float* cell = nullptr;      // the kernel's; not owned
    const bool* flag = nullptr; // the kernel's; not owned
    int size = 0;               // floats in the cell
};
