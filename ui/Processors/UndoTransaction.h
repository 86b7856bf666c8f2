#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Opens a new undo transaction on the tree's undo manager (when it has one)
// before an edit writes its parameters.
//
// The tree copies parameter values into its state, and so into the undo
// history, on its own timer, up to half a second after they changed. Without
// flushing first, an edit made just before would land in the transaction
// opened here, and one undo would revert both. copyState() flushes.
inline void beginUndoTransaction(juce::AudioProcessorValueTreeState& tree)
{
    if (tree.undoManager == nullptr)
        return;
    tree.copyState();
    tree.undoManager->beginNewTransaction();
}
