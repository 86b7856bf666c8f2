/*
 * Builds the performance strip's three children, passes the processor's reports on to the keyboard
 * and the wheels, and forwards the editor's timer tick to them. The view owns the children and
 * deletes them in its destructor; beyond the layout values it keeps no state of its own.
 */
#include "UI/Performance/PerformanceView.h"

PerformanceView::PerformanceView(KeyboardKeyDelegate* keyDelegate, WheelViewDelegate* wheelDelegate)
{
    keyboard = new KeyboardView(keyDelegate);
    pitchWheel = new WheelView(wheelDelegate, WheelViewDelegate::kPitchWheel);
    modWheel = new WheelView(wheelDelegate, WheelViewDelegate::kModulationWheel);
    addAndMakeVisible(keyboard);
    addAndMakeVisible(pitchWheel);
    addAndMakeVisible(modWheel);
}

PerformanceView::~PerformanceView()
{
    delete modWheel;
    delete pitchWheel;
    delete keyboard;
}

// Keyboard first, then the wheels; each key repaints only when its shown state changed since the
// last tick.
void PerformanceView::update()
{
    keyboard->update();
    pitchWheel->update();
    modWheel->update();
}

void PerformanceView::setSpecialKeys(const std::vector<int>& notes)
{
    keyboard->setSpecialKeys(notes);
}

void PerformanceView::setSpecialKeys(const std::vector<std::pair<std::vector<int>, juce::Colour>>& sets)
{
    keyboard->setSpecialKeys(sets);
}

void PerformanceView::noteOnMIDI(int note, bool isOutput)
{
    keyboard->noteOnMIDI(note, isOutput);
}

void PerformanceView::noteOffMIDI(int note, bool isOutput)
{
    keyboard->noteOffMIDI(note, isOutput);
}

void PerformanceView::pitchWheelMIDI(float value)
{
    pitchWheel->setValue(value);
}

void PerformanceView::modWheelMIDI(float value)
{
    modWheel->setValue(value);
}

void PerformanceView::resized()
{
    // Each wheel takes a fiftieth of the width less its gaps; the keyboard
    // the rest. Sizes never go below 0 on a very small strip.
    const int m = margin;
    const int w = getWidth();
    const int h = juce::jmax(0, getHeight() - 3 * m);
    // Example: 1000 pixels wide with margin 2 gives wheelWidth 20, wheels 16 wide at x 2 and 22,
    // and a keyboard at x 42 that is 956 wide.
    wheelWidth = (int)(0.02 * w);
    const int wheel = juce::jmax(0, wheelWidth - 2 * m);
    pitchWheel->setBounds(m, 2 * m, wheel, h);
    modWheel->setBounds(m + wheelWidth, 2 * m, wheel, h);
    keyboard->setBounds(m + 2 * wheelWidth, 2 * m, juce::jmax(0, w - 2 * (m + wheelWidth)), h);
}
