#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"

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
    return waveData != nullptr && waveCountCell != nullptr && dataChangedFlag != nullptr && redrawFlag != nullptr;
}

void TableWaveshaperWindow::setData(const float* data, const int* countCell, bool* changedFlag, bool* redraw)
{
    // First: without it there is no data to take the curve count from.
    redrawFlag = redraw;
    WaveStackWindow::setData(data, countCell, changedFlag);
}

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
        takeWaveCount();
        *dataChangedFlag = false;
        changed = true;
    }
    if (positionCell != nullptr)
    {
        const float position = WaveStack::drawablePosition(ZeloraDSP::DSPKernel::readFeedback(positionCell));
        if (differs(position, lastPosition))
        {
            currentWavePath.clear();
            lastPosition = position;
            changed = true;
        }
    }
    const float horizontal =
        horizontalCell != nullptr ? ZeloraDSP::DSPKernel::readFeedback(horizontalCell) : lastHorizontalValue;
    if (differs(horizontal, lastHorizontalValue))
    {
        // The value is not drawn; its change means the product's table moved.
        stackPath.clear();
        currentWavePath.clear();
        lastHorizontalValue = horizontal;
        takeRedraw();
        repaint();
    }
    else if (takeRedraw() || changed)
    {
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
    leftGridX = W / 4.0f;
    rightGridX = 3.0f * W / 4.0f;
    lowerGridY = 3.0f * H / 4.0f;
    upperGridY = H / 4.0f;

    // Before the product's table there is nothing to show but the frame.
    if (hasData())
    {
        if (is3D)
        {
            if (stackPath.isEmpty())
                WaveStack::addStack(stackPath, layout(), waveData, waveCount, waveSize);
            g.setColour(waveColour);
            g.strokePath(stackPath, juce::PathStrokeType(lw));
        }
        else
        {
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

TableWaveshaperViewContainer::TableWaveshaperViewContainer(ZeloraDSP::Parameter* vertical,
                                                           ZeloraDSP::Parameter* horizontal,
                                                           ZeloraDSP::Parameter* symmetry, std::string newTitle)
    : UIContainer(vertical, newTitle)
{
    modeButton = new OnOffToggleButton();
    window = new TableWaveshaperWindow();
    verticalSlider = new SliderContainer(vertical, newTitle, false, {});
    horizontalSlider = new SliderContainer(horizontal, newTitle, false, {});
    needsUpdate = true;
    // On shows "Asym", off "Sym".
    symmetrySwitch = new OnOffContainer(symmetry, newTitle, {"Asym", "Sym"});
    verticalParameter = vertical;
    horizontalParameter = horizontal;
    // No title is shown.
    displayTitle = false;
    verticalSlider->setDisplayTitle(false);
    horizontalSlider->setDisplayTitle(false);
    symmetrySwitch->setDisplayTitle(false);
    modeButtonLookAndFeel.onText = "3D";
    modeButtonLookAndFeel.offText = "2D";
    modeButtonLookAndFeel.mainColor = mainColor;
    modeButtonLookAndFeel.isGrey = isGrey;
    modeButton->setToggleState(false, juce::dontSendNotification);
    modeButton->onClick = [this] { updateVisualisationMode(); };
    modeButton->setLookAndFeel(&modeButtonLookAndFeel);
    addAndMakeVisible(window);
    addAndMakeVisible(verticalSlider);
    addAndMakeVisible(horizontalSlider);
    addAndMakeVisible(modeButton);
    addAndMakeVisible(symmetrySwitch);
    verticalSlider->setUseMargins(true, false, false, false);
    horizontalSlider->setUseMargins(false, false);
    horizontalSlider->setIsHorizontal(true, false);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    modeButton->setLookAndFeel(nullptr);
    delete symmetrySwitch;
    delete horizontalSlider;
    delete verticalSlider;
    delete window;
    delete modeButton;
}

void TableWaveshaperViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    verticalSlider->attach(tree);
    horizontalSlider->attach(tree);
    symmetrySwitch->attach(tree);
    window->attach(tree, verticalParameter, horizontalParameter);
}

void TableWaveshaperViewContainer::setTableData(float* data, int* waveCount, bool* dataChanged,
                                                bool* visualisationMode, bool* redraw)
{
    window->setData(data, waveCount, dataChanged, redraw);
    visualisationModeCell = visualisationMode;
    // A change of state runs the click at once; the same state sends nothing.
    if (visualisationModeCell != nullptr)
        modeButton->setToggleState(*visualisationModeCell, juce::sendNotificationSync);
}

void TableWaveshaperViewContainer::updateVisualisationMode()
{
    const bool stacked = modeButton->getToggleState();
    if (visualisationModeCell != nullptr)
        *visualisationModeCell = stacked;
    window->setVisualisationMode(stacked);
}

void TableWaveshaperViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    modeButtonLookAndFeel.mainColor = mainColor;
    symmetrySwitch->setMainColor(colour);
    window->waveColour = colour;
    verticalSlider->setMainColor(colour);
    horizontalSlider->setMainColor(colour);
    modeButton->setLookAndFeel(&modeButtonLookAndFeel);
}

void TableWaveshaperViewContainer::update()
{
    window->update();
    verticalSlider->update();
    horizontalSlider->update();
    symmetrySwitch->update();
}

void TableWaveshaperViewContainer::resized()
{
    UIContainer::resized();
    const float L = getLeftMargin(), T = getTopMargin();
    const float W = (float)getWidth() - (L + getRightMargin());
    const float H = (float)getHeight() - (T + getBottomMargin());
    const float sw = 0.06f * W, sh = 0.05f * W;
    window->setBounds((int)L, (int)T, (int)(W - sw), (int)(H - sh));
    verticalSlider->setBounds((int)(L + W - sw), (int)T, (int)sw, (int)(H - sh));
    horizontalSlider->setBounds((int)L, (int)(T + H - sh + L), (int)(W - sw), (int)sh);
    modeButton->setBounds((int)(L + W - sw + L / 2.0f), (int)(T + H - sh + L), (int)(sw - L), (int)sh);
    // Over the window's top-left corner, measured from the container's corner.
    symmetrySwitch->setBounds((int)(0.04f * H), (int)(0.05f * H), (int)(0.08f * W), (int)(0.12f * H));
}

void TableWaveshaperViewContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
        return;
    std::vector<ControlParameter> parameters;
    for (auto* p : {verticalParameter, horizontalParameter})
        if (p != nullptr)
            parameters.emplace_back(juce::String::fromUTF8(convertStringForDisplay(p->name).c_str()), p);
    if (!parameters.empty())
        delegate->onRightClickOnControl(parameters);
}
