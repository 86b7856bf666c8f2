/*
 * Holds what the wave stack windows share: the host parameters and feedback cells found by
 * attach(), the product's table and wave count from setData(), and the layout handed to WaveStack
 * for drawing. setVisualisationMode and takeWaveCount mark state as stale by raising the
 * data-changed flag or emptying the cached paths; the subclass's update() and paint() do the
 * rebuilding. Left presses and drags write both parameters at the mouse's absolute spot, and a
 * press opens an undo transaction first.
 */
#include "UI/Controls/Shapers/WaveStackWindow.h"

#include <algorithm>

#include "Common/Parameters/Parameter.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"
#include "UI/Controls/FeedbackBinding.h"

namespace
{
const float* cellOf(juce::AudioProcessorValueTreeState& tree, const ZeloraDSP::Parameter* p)
{
    // A null parameter gives a null cell, which leaves that side unread by the windows' update.
    if (p == nullptr)
        return nullptr;
    FeedbackBinding feedback;
    feedback.attach(tree, p->id);
    return feedback.cell;
}
} // namespace

WaveStackWindow::WaveStackWindow(std::size_t maxWaves, bool stacked) : maxDisplayedWaves(maxWaves), is3D(stacked)
{
}

void WaveStackWindow::attach(juce::AudioProcessorValueTreeState& tree, const ZeloraDSP::Parameter* vertical,
                             const ZeloraDSP::Parameter* horizontal)
{
    valueTreeState = &tree;
    if (vertical != nullptr)
        verticalParameter = tree.getParameter(juce::String(vertical->name));
    // The position is read from the vertical parameter's feedback cell.
    positionCell = cellOf(tree, vertical);
    if (horizontal != nullptr)
        horizontalParameter = tree.getParameter(juce::String(horizontal->name));
    horizontalCell = cellOf(tree, horizontal);
}

WaveStack::Layout WaveStackWindow::layout() const
{
    // Built on each call from the current size, so drawing after a resize uses the new bounds.
    return {is3D, displayedWaves, (float)getWidth(), (float)getHeight()};
}

juce::Point<float> WaveStackWindow::spaceToScreenCoordinates(float x, float y, float z) const
{
    return WaveStack::toScreen(layout(), x, y, z);
}

void WaveStackWindow::addWaveToPath(float position, juce::Path& path) const
{
    if (hasData())
        WaveStack::addWave(path, layout(), waveData, waveCount, waveSize, position);
}

bool WaveStackWindow::hasData() const
{
    return waveData != nullptr && waveCountCell != nullptr && dataChangedFlag != nullptr;
}

void WaveStackWindow::setData(const float* data, const int* countCell, bool* changedFlag)
{
    waveData = data;
    waveCountCell = countCell;
    dataChangedFlag = changedFlag;
    // The count is taken now: the default of two waves would read past the
    // end of a one-wave table until the product flags its first change.
    if (hasData())
        takeWaveCount();
}

void WaveStackWindow::takeWaveCount()
{
    stackPath.clear();
    currentWavePath.clear();
    // A count of zero or below is taken as one wave. The stack shows at most maxDisplayedWaves, so
    // 8 waves with a maximum of 5 gives 5.
    waveCount = (std::size_t)std::max(*waveCountCell, 1);
    displayedWaves = std::min(waveCount, maxDisplayedWaves);
}

void WaveStackWindow::setVisualisationMode(bool stacked)
{
    is3D = stacked;
    // Raising the flag makes the next update take the count again, empty the paths and repaint in
    // the new mode.
    if (dataChangedFlag != nullptr)
        *dataChangedFlag = true;
}

void WaveStackWindow::resized()
{
    stackPath.clear();
    currentWavePath.clear();
}

void WaveStackWindow::writeFromMouse(const juce::MouseEvent& event)
{
    // Guards the divisions below against an empty window.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto at = event.getPosition();
    // Absolute: where the mouse is; the parameters' ranges clamp.
    if (verticalParameter != nullptr)
        writePlainValue(*verticalParameter, (1.0f - (float)at.y / (float)getHeight()) * 100.0f);
    if (horizontalParameter != nullptr)
        writePlainValue(*horizontalParameter, (float)at.x * 200.0f / (float)getWidth() - 100.0f);
}

// A right press belongs to the container, which opens the control editor.
void WaveStackWindow::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // One transaction is opened per press; drags write without opening another.
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    writeFromMouse(event);
}

void WaveStackWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    writeFromMouse(event);
}
