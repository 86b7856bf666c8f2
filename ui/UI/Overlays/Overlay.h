#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the panels that lie over the pages (about, alert, preset browser,
// control editor): a translucent rounded panel over `contentArea` that hides
// itself when the user presses outside that area.
class Overlay : public juce::Component
{
public:
    Overlay() = default;
    ~Overlay() override = default;

    // Fills contentArea as a rounded rectangle (corner 0.015 x its height) in
    // the palette background at backgroundAlpha.
    void paint(juce::Graphics& g) override;
    // contentArea = the local bounds; derived overlays may set a smaller one.
    void resized() override;
    // A press outside contentArea hides the overlay.
    void mouseDown(const juce::MouseEvent& event) override;

    juce::Rectangle<int> contentArea;
    float backgroundAlpha = 0.85f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Overlay)
};
