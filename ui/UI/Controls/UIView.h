#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/Palette.h"

// Base of the custom-drawn views inside controls. The owning container sets
// the two fields when it is greyed or recoloured; the view's own paint reads
// them. The base draws and lays out nothing.
//
// Views stay non-opaque when their paint reads the size model: the editor
// sets the model's current height in its own paint, and JUCE skips a
// parent's paint where opaque children cover the area.
class UIView : public juce::Component
{
public:
    UIView() = default;
    ~UIView() override = default;

    void paint(juce::Graphics&) override {}
    void resized() override {}

    bool isGrey = false;                   // draw greyed (alpha 0.4)
    juce::Colour mainColor = Zelora::blue; // the colour to draw in
};
