#pragma once

#include <string>

#include "UI/Controls/Shapers/WaveStackViewContainer.h"
#include "UI/Controls/Shapers/WaveStackWindow.h"

// The shaping curves of a product's waveshaper table: a stack of up to five
// curves spread over the table with the current curve over it ("3D"), or the
// current curve alone over a grid ("2D", the start). The current position
// and the horizontal parameter's value come from the kernel's feedback cells
// of the two parameters; the table, its curve count, a data-changed flag and
// a redraw flag from the product (TableWaveshaperViewContainer::setTableData).
// Until the product's table is there only the frame is drawn.
class TableWaveshaperWindow : public WaveStackWindow
{
public:
    TableWaveshaperWindow() : WaveStackWindow(5, false) {}
    ~TableWaveshaperWindow() override = default;

    // Editor tick: takes a flagged data change, a new position, a new
    // horizontal value or the redraw flag, rebuilding the paths they touch;
    // repaints on any.
    void update();
    // Takes the product's table and cells (see TableWaveshaperViewContainer).
    void setData(const float* data, const int* waveCountCell, bool* dataChangedFlag, bool* redrawFlag);

    void addCurrentWaveToPath(float position, juce::Path& path) const;
    bool hasData() const override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    bool* redrawFlag = nullptr;
    juce::Path gridPath; // empty: rebuild
    float centreX = 0.0f, centreY = 0.0f;
    float leftGridX = 0.0f, rightGridX = 0.0f, lowerGridY = 0.0f, upperGridY = 0.0f;

private:
    // Clears the curves when the product raised its redraw flag; true then.
    bool takeRedraw();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TableWaveshaperWindow)
};

// The table waveshaper display: the wave stack shell around a
// TableWaveshaperWindow, starting flat ("2D"), with an "Asym"/"Sym" switch
// for a third parameter over the window's top-left corner.
class TableWaveshaperViewContainer : public WaveStackViewContainer<TableWaveshaperWindow>
{
public:
    TableWaveshaperViewContainer(ZeloraDSP::Parameter* vertical, ZeloraDSP::Parameter* horizontal,
                                 ZeloraDSP::Parameter* symmetry, std::string title);
    ~TableWaveshaperViewContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void update() override;

    // The product's table (curves of 400 samples), its curve count, its
    // data-changed flag, its mode cell (true: stacked) and its redraw flag.
    // The toggle takes the mode; a mode equal to the toggle's state sends no
    // click. The cells must live as long as the container.
    void setTableData(float* data, int* waveCount, bool* dataChanged, bool* visualisationMode, bool* redraw);

    OnOffContainer* symmetrySwitch = nullptr; // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TableWaveshaperViewContainer)
};
