/*
 * Drives the wavetable display. WavetableWindow::update polls the product's data-changed flag and
 * the position and horizontal feedback cells, stores what it read and clears only the cached paths
 * that the change makes stale. paint rebuilds a cleared path when it next draws, so a tick that
 * changed nothing reuses both paths. The container hands the table cells to the window and the
 * mode cell to the wave stack shell.
 */
#include "UI/Controls/Shapers/WavetableViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Sliders/SliderContainer.h"

namespace
{
// A change of a cell's value; a NaN counts as a change.
bool differs(float a, float b)
{
    return !(a == b);
}
} // namespace

void WavetableWindow::update()
{
    // Remembers a data change that was taken, so that a tick with no new position or horizontal
    // value still repaints.
    bool flagged = false;
    if (hasData() && *dataChangedFlag)
    {
        takeWaveCount();
        *dataChangedFlag = false;
        flagged = true;
    }
    // Without a cell the last value stands in, so differs sees no change and that input never
    // triggers a rebuild.
    const float position = positionCell != nullptr
                               ? WaveStack::drawablePosition(ZeloraDSP::DSPKernel::readFeedback(positionCell))
                               : lastPosition;
    const float horizontal = horizontalCell != nullptr ? ZeloraDSP::DSPKernel::readFeedback(horizontalCell)
                                                       : lastHorizontalValue;
    // A new position makes only the current wave stale. The stack is cleared only if the
    // horizontal value moved in the same tick. Both last values are stored so the next tick
    // compares against them.
    if (differs(position, lastPosition))
    {
        currentWavePath.clear();
        lastPosition = position;
        if (differs(horizontal, lastHorizontalValue))
        {
            stackPath.clear();
            lastHorizontalValue = horizontal;
        }
        repaint();
    }
    else if (differs(horizontal, lastHorizontalValue))
    {
        // The value is not drawn; its change means the product's table moved.
        stackPath.clear();
        currentWavePath.clear();
        lastHorizontalValue = horizontal;
        repaint();
    }
    else if (flagged)
    {
        repaint();
    }
}

void WavetableWindow::paint(juce::Graphics& g)
{
    const float lw = CommonLookAndFeel::getLineWidth();
    if (hasData())
    {
        if (is3D)
        {
            // The stack is built only in stacked mode and only after update cleared it; in the
            // single-wave mode it is neither built nor drawn.
            if (stackPath.isEmpty())
                WaveStack::addStack(stackPath, layout(), waveData, waveCount, waveSize);
            g.setColour(waveColour);
            g.strokePath(stackPath, juce::PathStrokeType(lw), juce::AffineTransform());
        }
        if (currentWavePath.isEmpty())
            addWaveToPath(lastPosition, currentWavePath);
        g.setColour(juce::Colours::white);
        // The current wave goes over the stack, one and a half times the stack's line width.
        g.strokePath(currentWavePath, juce::PathStrokeType(1.5f * lw));
    }
    g.setColour(juce::Colours::white);
    // The frame is drawn even before the product's table is there.
    g.drawRect(getLocalBounds().toFloat(), CommonLookAndFeel::getRectLineWidth());
}

WavetableViewContainer::WavetableViewContainer(ZeloraDSP::Parameter* vertical, ZeloraDSP::Parameter* horizontal,
                                               std::string newTitle)
    : WaveStackViewContainer(vertical, horizontal, std::move(newTitle), true, 0.11f, 0.09f)
{
}

void WavetableViewContainer::setWavetableData(float* data, int* waveCount, bool* dataChanged, bool* visualisationMode)
{
    // The window gets the table, count and flag; the mode cell goes to the shell, which sets the
    // toggle.
    window->setData(data, waveCount, dataChanged);
    takeVisualisationModeCell(visualisationMode);
}

void WavetableViewContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    // Besides the title, the toggle's look and both sliders follow the grey state.
    modeButtonLookAndFeel.isGrey = grey;
    verticalSlider->setIsGrey(grey);
    horizontalSlider->setIsGrey(grey);
}
