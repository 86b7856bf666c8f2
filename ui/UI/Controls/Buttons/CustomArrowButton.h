#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The triangular arrow of a dropdown list: a square of the button's width
// less 10 pixels, centred vertically, with a soft shadow; it moves one
// pixel right and down while pressed. The right button never clicks it.
class CustomArrowButton : public juce::ArrowButton
{
public:
    // direction: turns of the right-pointing triangle (0 right, 0.5 left).
    CustomArrowButton(const juce::String& name, float direction, juce::Colour colour);

    void setColor(juce::Colour colour);

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    juce::Colour color;
    juce::Path path; // the triangle in the unit square, turned to its direction

private:
    // The arrow and its shadow for one pressed state, laid out for the
    // current size, so that painting allocates nothing.
    struct Drawn
    {
        juce::Path arrow;
        juce::Image shadow;
    };
    void layOut(Drawn& drawn, bool isDown) const;

    Drawn up, down;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomArrowButton)
};
