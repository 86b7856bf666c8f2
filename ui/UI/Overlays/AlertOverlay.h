#pragma once

#include "UI/Overlays/Overlay.h"

// A message over the pages: white centred text filling the overlay; any
// press, on the text or beside it, hides it.
class AlertOverlay : public Overlay
{
public:
    AlertOverlay();
    ~AlertOverlay() override;

    // Shows the text and makes the overlay visible.
    void setMessage(juce::String text);

    // The Overlay layout; the label fills contentArea in Oswald Light at 0.08
    // x the overlay's height.
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;

    juce::Label* messageLabel = nullptr; // owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AlertOverlay)
};
