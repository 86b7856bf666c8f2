#pragma once

#include <cstddef>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LookAndFeel/Palette.h"
#include "UI/Controls/Shapers/WaveStack.h"

namespace ZeloraDSP
{
class Parameter;
}

// What the wavetable and table waveshaper windows share: the product's table
// of 400-sample waves, laid out as a stack of up to `maxDisplayedWaves` waves
// ("3D") or the current wave alone ("2D"); the current position and the
// horizontal value read from the kernel's feedback cells of two parameters;
// and a press or drag that sets both parameters where the mouse is: the
// height the position (top 100, bottom 0), the width the horizontal one
// (-100..+100). What is drawn, and when, is each window's own.
class WaveStackWindow : public juce::Component
{
public:
    WaveStackWindow(std::size_t maxDisplayedWaves, bool stacked);
    ~WaveStackWindow() override = default;

    // The two parameters' host parameters and feedback cells in `tree`; a
    // null parameter leaves its side unbound.
    void attach(juce::AudioProcessorValueTreeState& tree, const ZeloraDSP::Parameter* vertical,
                const ZeloraDSP::Parameter* horizontal);
    // Stack drawing on or off; the next update rebuilds and repaints.
    void setVisualisationMode(bool stacked);
    // Takes the product's table, its wave count cell and its data-changed flag.
    void setData(const float* data, const int* waveCountCell, bool* dataChangedFlag);

    juce::Point<float> spaceToScreenCoordinates(float x, float y, float z) const;
    void addWaveToPath(float position, juce::Path& path) const;
    // Whether the product's table and cells are there to draw from.
    virtual bool hasData() const;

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
    const std::size_t maxDisplayedWaves;
    std::size_t waveCount = 2;
    std::size_t displayedWaves = 2;
    juce::Path stackPath;       // empty: rebuild
    juce::Path currentWavePath; // empty: rebuild
    float lastPosition = 0.0f;
    float lastHorizontalValue = 0.0f;
    bool is3D;

protected:
    WaveStack::Layout layout() const;
    // The wave count from the product's cell; the paths are rebuilt.
    void takeWaveCount();

private:
    void writeFromMouse(const juce::MouseEvent& event);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveStackWindow)
};
