#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"

namespace ZeloraDSP
{
class Parameter;
}

// Base of the library's look-and-feels (slider, button, combo box), and the
// home of the size model.
//
// Instance fields: the owning control writes them directly.
//
// Size model: every line width, font, margin and bar height of the editor is
// a fixed fraction of the window height. initValues stores the fractions for
// the height H0 the editor opened with; setCurrentWindowHeight stores the
// height now; the getters scale by r = current / H0. H0 cancels out of every
// getter (each is current height x constant), so only the current height and
// the two layout flags matter.
//
// The model is one set per process, read at paint time. An editor therefore
// calls setCurrentWindowHeight with its own height first thing in its
// resized() AND its paint(): JUCE paints a parent before its children, so its
// children then draw at that editor's scale even when another editor of the
// process was laid out last. Opaque children are painted without their
// parent where they cover the dirty area, so an opaque child must not read
// the size model in its paint (it takes what it needs in resized).
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel() = default;
    ~CommonLookAndFeel() override = default;

    // The colour the control is drawn in; the owning control copies its own here.
    juce::Colour mainColor = Zelora::blue;
    // The DSP parameter whose texts the control shows (not owned; may be null).
    ZeloraDSP::Parameter* parameter = nullptr;
    // The greyed state of the owning control: drawn at alpha 0.4.
    bool isGrey = false;

    // The parameter's text for `value`; "" while no parameter is set.
    std::string updateValueText(float value);

    // --- Size model (message thread only) ---
    // Stores every fraction for the initial height (everything but the
    // current height). A height that is not a positive number is ignored.
    static void initValues(float initialHeight, bool hasKeyboard, bool hasPageSelector);
    // The current window height; negative heights count as 0, non-numbers
    // are ignored.
    static void setCurrentWindowHeight(float height);
    // r = current / initial height.
    static float getCurrentRatio();
    // Oswald Light at r x 20 a x plugin ratio (a = H0 / 360).
    static juce::Font getValueFont();
    // The value font at 1.5 times its height.
    static juce::Font getTitleFont();
    // max(1, r x 1.5 a x plugin ratio).
    static float getLineWidth();
    // Half the line width: outlines of rectangles and separators.
    static float getRectLineWidth();
    // max(1, r x 2.2 a x plugin ratio).
    static float getHorizontalMargin();
    // Twice the horizontal margin.
    static float getVerticalMargin();
    // r x 35 a.
    static float getHeaderHeight();
    // r x 25 a with a page selector, else 0.
    static float getPageSelectorHeight();
    // r x 50 a with an on-screen keyboard, else 0.
    static float getKeyboardHeight();

    // The stored model; each holds 1 until the first initValues.
    static float initialWindowHeight;
    static float currentWindowHeight;
    static float initialLineWidth;
    static float initialFontHeight;
    static float initialMargin;
    static float initialHeaderHeight;
    static float initialPageSelectorHeight;
    static float initialKeyboardHeight;
    static float initialPluginRatio; // share of the window left to the pages
};
