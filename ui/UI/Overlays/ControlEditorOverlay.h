#pragma once

#include <vector>

#include "UI/Controls/EditableParameter.h"
#include "UI/Overlays/ControlEditorParameter.h"
#include "UI/Overlays/Overlay.h"

// The control editor: a dark panel in the middle of the page area with one
// row per parameter of the right-clicked control (at most two). Confirming
// any row writes its value and closes the overlay.
class ControlEditorOverlay : public Overlay, public ControlEditorParameterDelegate
{
public:
    // `tree` (may be null): the parameter tree whose undo manager records the edits.
    explicit ControlEditorOverlay(juce::AudioProcessorValueTreeState* tree = nullptr);
    ~ControlEditorOverlay() override;

    // One row per entry, the first two entries only; unused rows hidden.
    void setControls(std::vector<EditableParameter> list);

    // ControlEditorParameterDelegate: hides the overlay.
    void onConfirm() override;

    // The panel, a rounded rectangle in blue darkened by 2.
    void paint(juce::Graphics& g) override;
    // Panel 0.3 of the height high in the middle, 0.2 of the width wide for
    // one entry and 0.6 for two; nothing while there are no entries.
    void resized() override;

    std::vector<ControlEditorParameter*> rows; // exactly two, owned
    std::vector<EditableParameter> items;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlEditorOverlay)
};
