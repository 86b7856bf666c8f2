#pragma once

#include <string>

#include "UI/Controls/Shapers/WaveStackViewContainer.h"
#include "UI/Controls/Shapers/WaveStackWindow.h"

// The waves of a product's wavetable: a stack of up to six waves spread over
// the table with the current wave over it ("3D", the start), or the current
// wave alone ("2D"). The table, its wave count, a data-changed flag and the
// mode come from the product (WavetableViewContainer::setWavetableData).
// Until the product's table is there only the frame is drawn.
class WavetableWindow : public WaveStackWindow
{
public:
    WavetableWindow() : WaveStackWindow(6, true) {}
    ~WavetableWindow() override = default;

    // Editor tick: takes a flagged data change, then a new position or
    // horizontal value, rebuilding the paths they touch; repaints on any.
    void update();

    void paint(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WavetableWindow)
};

// The wavetable display: the wave stack shell around a WavetableWindow,
// starting stacked ("3D").
class WavetableViewContainer : public WaveStackViewContainer<WavetableWindow>
{
public:
    WavetableViewContainer(ZeloraDSP::Parameter* vertical, ZeloraDSP::Parameter* horizontal, std::string title);
    ~WavetableViewContainer() override = default;

    // Greys the toggle and both sliders too.
    void setIsGrey(bool grey) override;

    // The product's table (waves of 400 samples), its wave count, its
    // data-changed flag and its mode cell (true: stacked). The toggle takes
    // the mode; a mode equal to the toggle's state sends no click. The cells
    // must live as long as the container.
    void setWavetableData(float* data, int* waveCount, bool* dataChanged, bool* visualisationMode);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WavetableViewContainer)
};
