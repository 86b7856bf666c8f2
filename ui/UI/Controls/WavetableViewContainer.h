#pragma once

#include <cstddef>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/WaveStack.h"

class SliderContainer;

namespace ZeloraDSP
{
class Parameter;
}

// The waves of a product's wavetable: a stack of up to six waves spread over
// the table with the current wave over it ("3D"), or the current wave alone
// ("2D"). The current position and the horizontal parameter's value come from
// the kernel's feedback cells of the two parameters; the table, its wave
// count, a data-changed flag and the mode from the product
// (WavetableViewContainer::setWavetableData). Until the product's table is
// there only the frame is drawn.
//
// A press or drag sets both parameters where the mouse is: the height the
// position (top 100, bottom 0), the width the horizontal one (-100..+100).
class WavetableWindow : public juce::Component
{
public:
    WavetableWindow() = default;
    ~WavetableWindow() override = default;

    // Editor tick: takes a flagged data change, then a new position or
    // horizontal value, rebuilding the paths they touch; repaints on any.
    void update();
    // Stack drawing on or off; the next update rebuilds and repaints.
    void setVisualisationMode(bool stacked);
    // Takes the product's table and cells (see WavetableViewContainer).
    void setData(const float* data, const int* waveCountCell, bool* dataChangedFlag);

    juce::Point<float> spaceToScreenCoordinates(float x, float y, float z) const;
    void addWaveToPath(float position, juce::Path& path) const;
    // Whether the product's table and cells are there to draw from.
    bool hasData() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager; null until attached
    juce::Colour waveColour = Zelora::blue;
    juce::RangedAudioParameter* verticalParameter = nullptr; // the tree's; null until attached
    juce::RangedAudioParameter* horizontalParameter = nullptr;
    const float* positionCell = nullptr; // the kernel's, 0..1
    const float* horizontalCell = nullptr;
    const float* waveData = nullptr; // the product's
    const int* waveCountCell = nullptr;
    bool* dataChangedFlag = nullptr;
    const std::size_t waveSize = 400;
    const std::size_t maxDisplayedWaves = 6;
    std::size_t waveCount = 2;
    std::size_t displayedWaves = 2;
    juce::Path stackPath;       // empty: rebuild
    juce::Path currentWavePath; // empty: rebuild
    float lastPosition = 0.0f;
    float lastHorizontalValue = 0.0f;
    bool is3D = true;

private:
    WaveStack::Layout layout() const;
    void takeWaveCount();
    void writeFromMouse(const juce::MouseEvent& event);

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
