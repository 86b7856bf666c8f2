#pragma once

#include <cstddef>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/Shapers/WaveStackWindow.h"
#include "UI/Controls/UIContainer.h"

class SliderContainer;

namespace ZeloraDSP
{
class Parameter;
}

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

// The wavetable display: the window with a slider for each of its two
// parameters (the position on the right, the horizontal one below) and a
// "3D"/"2D" toggle that switches the stack drawing and remembers the mode in
// the product's cell. A right press hands the two parameters, position
// first.
class WavetableViewContainer : public UIContainer
{
public:
    WavetableViewContainer(ZeloraDSP::Parameter* vertical, ZeloraDSP::Parameter* horizontal, std::string title);
    ~WavetableViewContainer() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;

    // The product's table (waves of 400 samples), its wave count, its
    // data-changed flag and its mode cell (true: stacked). The toggle takes
    // the mode; a mode equal to the toggle's state sends no click. The cells
    // must live as long as the container.
    void setWavetableData(float* data, int* waveCount, bool* dataChanged, bool* visualisationMode);
    // The toggle's click: the mode into the product's cell and the window.
    void updateVisualisationMode();

    juce::ToggleButton* modeButton = nullptr; // owned
    ButtonLookAndFeel modeButtonLookAndFeel;
    WavetableWindow* window = nullptr;          // owned
    SliderContainer* verticalSlider = nullptr;  // owned
    SliderContainer* horizontalSlider = nullptr; // owned
    bool* visualisationModeCell = nullptr;      // the product's
    ZeloraDSP::Parameter* verticalParameter = nullptr;
    ZeloraDSP::Parameter* horizontalParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WavetableViewContainer)
};
