/*
 * Draws the table waveshaper from the product's table and the kernel's feedback cells, and wraps
 * that window with a symmetry switch. On each editor tick, update() consumes the product's
 * data-changed and redraw flags. It also compares the position and horizontal feedback with the
 * last values seen, empties only the cached paths that a change makes stale, and then repaints.
 * paint() rebuilds whichever path is empty at the current size. The container must hand over the
 * table through setTableData before the mode cell, so that the mode's click finds the data-changed
 * flag to raise.
 */
#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Buttons/OnOffContainer.h"

namespace
{
// A change of a cell's value; a NaN counts as a change.
bool differs(float a, float b)
{
    return !(a == b);
}
} // namespace

void TableWaveshaperWindow::addCurrentWaveToPath(float position, juce::Path& path) const
{
    addWaveToPath(position, path);
}

bool TableWaveshaperWindow::hasData() const
{
    // This also needs the redraw flag, so until setTableData has given all four cells, paint shows
    // only the frame and addWaveToPath adds nothing.
    return waveData != nullptr && waveCountCell != nullptr && dataChangedFlag != nullptr && redrawFlag != nullptr;
}

void TableWaveshaperWindow::setData(const float* data, const int* countCell, bool* changedFlag, bool* redraw)
{
    // First: without it there is no data to take the curve count from.
    redrawFlag = redraw;
    WaveStackWindow::setData(data, countCell, changedFlag);
}

// Consumes the flag by emptying both cached paths, so the next paint rebuilds them from the table,
// and resets it so the product can raise it again.
bool TableWaveshaperWindow::takeRedraw()
{
    if (redrawFlag == nullptr || !*redrawFlag)
        return false;
    stackPath.clear();
    currentWavePath.clear();
    *redrawFlag = false;
    return true;
}

void TableWaveshaperWindow::update()
{
    bool changed = false;
    if (hasData() && *dataChangedFlag)
    {
        // takeWaveCount also empties both paths, so a changed table is redrawn whole.
        takeWaveCount();
        *dataChangedFlag = false;
        changed = true;
    }
    if (positionCell != nullptr)
    {
        // The position is limited to 0..1 with NaN as 0 before the comparison, so a NaN feedback
        // value compares equal to a stored 0 and does not repaint on every tick. Only the current
        // curve depends on the position; the stack is kept.
        const float position = WaveStack::drawablePosition(ZeloraDSP::DSPKernel::readFeedback(positionCell));
        if (differs(position, lastPosition))
        {
            currentWavePath.clear();
            lastPosition = position;
            changed = true;
        }
    }
    // Without a horizontal cell the last value is reused, so no change is ever seen on this side.
    const float horizontal = horizontalCell != nullptr ? ZeloraDSP::DSPKernel::readFeedback(horizontalCell)
                                                       : lastHorizontalValue;
    if (differs(horizontal, lastHorizontalValue))
    {
        // The value is not drawn; its change means the product's table moved.
        stackPath.clear();
        currentWavePath.clear();
        lastHorizontalValue = horizontal;
        // Called only to reset the redraw flag; the paths are already empty and the repaint
        // follows either way.
        takeRedraw();
        repaint();
    }
    else if (takeRedraw() || changed)
    {
        // takeRedraw runs before changed is looked at, so a raised flag is consumed even on a tick
        // that repaints for another reason.
        repaint();
    }
}

void TableWaveshaperWindow::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    centreX = W / 2.0f;
    centreY = H / 2.0f;
    // The grid lines sit at a quarter, a half and three quarters of each side: for a 400 x 200
    // window, x = 100, 200, 300 and y = 50, 100, 150.
    leftGridX = W / 4.0f;
    rightGridX = 3.0f * W / 4.0f;
    lowerGridY = 3.0f * H / 4.0f;
    upperGridY = H / 4.0f;

    // Before the product's table there is nothing to show but the frame.
    if (hasData())
    {
        if (is3D)
        {
            // The stack depends only on the table and the size, so it is built once and kept until
            // a data change, redraw, horizontal change or resize empties it.
            if (stackPath.isEmpty())
                WaveStack::addStack(stackPath, layout(), waveData, waveCount, waveSize);
            g.setColour(waveColour);
            g.strokePath(stackPath, juce::PathStrokeType(lw));
        }
        else
        {
            // The 2D grid depends only on the size, and resized() empties it.
            if (gridPath.isEmpty())
            {
                for (float x : {centreX, leftGridX, rightGridX})
                {
                    gridPath.startNewSubPath(x, 0.0f);
                    gridPath.lineTo(x, H);
                }
                for (float y : {centreY, upperGridY, lowerGridY})
                {
                    gridPath.startNewSubPath(0.0f, y);
                    gridPath.lineTo(W, y);
                }
            }
            g.setColour(juce::Colours::grey);
            g.strokePath(gridPath, juce::PathStrokeType(0.5f * lw));
        }

        // The current curve is drawn in both modes, over the stack or over the grid, at the last
        // position update() read.
        if (currentWavePath.isEmpty())
            addCurrentWaveToPath(lastPosition, currentWavePath);
        g.setColour(juce::Colours::white);
        g.strokePath(currentWavePath, juce::PathStrokeType(1.5f * lw));
    }

    g.setColour(juce::Colours::white);
    g.drawRect(juce::Rectangle<float>(0.0f, 0.0f, W, H), CommonLookAndFeel::getRectLineWidth());
}

void TableWaveshaperWindow::resized()
{
    gridPath.clear();
    WaveStackWindow::resized();
}

// Passing false starts the toggle at 2D. The vertical slider takes 0.06 of the inner width, and
// the horizontal slider's height is 0.05 of it.
TableWaveshaperViewContainer::TableWaveshaperViewContainer(ZeloraDSP::Parameter* vertical,
                                                           ZeloraDSP::Parameter* horizontal,
                                                           ZeloraDSP::Parameter* symmetry, std::string newTitle)
    : WaveStackViewContainer(vertical, horizontal, newTitle, false, 0.06f, 0.05f)
{
    // On shows "Asym", off "Sym".
    symmetrySwitch = new OnOffContainer(symmetry, newTitle, {"Asym", "Sym"});
    symmetrySwitch->setDisplayTitle(false);
    // Added last: it lies over the window.
    addAndMakeVisible(symmetrySwitch);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    // Only the switch belongs to this class; the base destructor deletes the window, the sliders
    // and the toggle.
    delete symmetrySwitch;
}

void TableWaveshaperViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    WaveStackViewContainer::attach(tree);
    symmetrySwitch->attach(tree);
}

void TableWaveshaperViewContainer::setTableData(float* data, int* waveCount, bool* dataChanged, bool* visualisationMode,
                                                bool* redraw)
{
    // The window gets its cells first. A mode cell that differs from the toggle clicks at once,
    // and the click raises the data-changed flag only if the window already has it, so the next
    // update rebuilds in the new mode.
    window->setData(data, waveCount, dataChanged, redraw);
    takeVisualisationModeCell(visualisationMode);
}

void TableWaveshaperViewContainer::setMainColor(juce::Colour colour)
{
    WaveStackViewContainer::setMainColor(colour);
    symmetrySwitch->setMainColor(colour);
}

void TableWaveshaperViewContainer::update()
{
    WaveStackViewContainer::update();
    symmetrySwitch->update();
}

void TableWaveshaperViewContainer::resized()
{
    WaveStackViewContainer::resized();
    const float W = innerWidth(), H = innerHeight();
    // Over the window's top-left corner, measured from the container's corner.
    symmetrySwitch->setBounds((int)(0.04f * H), (int)(0.05f * H), (int)(0.08f * W), (int)(0.12f * H));
}
