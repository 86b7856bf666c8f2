#include "UI/Controls/Shapers/WavetableViewContainer.h"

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

void WavetableWindow::update()
{
    bool flagged = false;
    if (hasData() && *dataChangedFlag)
    {
        takeWaveCount();
        *dataChangedFlag = false;
        flagged = true;
    }
    const float position = positionCell != nullptr
                               ? WaveStack::drawablePosition(ZeloraDSP::DSPKernel::readFeedback(positionCell))
                               : lastPosition;
    const float horizontal =
        horizontalCell != nullptr ? ZeloraDSP::DSPKernel::readFeedback(horizontalCell) : lastHorizontalValue;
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
            if (stackPath.isEmpty())
                WaveStack::addStack(stackPath, layout(), waveData, waveCount, waveSize);
            g.setColour(waveColour);
            g.strokePath(stackPath, juce::PathStrokeType(lw), juce::AffineTransform());
        }
        if (currentWavePath.isEmpty())
            addWaveToPath(lastPosition, currentWavePath);
        g.setColour(juce::Colours::white);
        g.strokePath(currentWavePath, juce::PathStrokeType(1.5f * lw));
    }
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds().toFloat(), CommonLookAndFeel::getRectLineWidth());
}

WavetableViewContainer::WavetableViewContainer(ZeloraDSP::Parameter* vertical, ZeloraDSP::Parameter* horizontal,
                                               std::string newTitle)
    : UIContainer(vertical, newTitle)
{
    modeButton = new OnOffToggleButton();
    window = new WavetableWindow();
    verticalSlider = new SliderContainer(vertical, newTitle, false, {});
    horizontalSlider = new SliderContainer(horizontal, newTitle, false, {});
    needsUpdate = true;
    verticalParameter = vertical;
    horizontalParameter = horizontal;
    // The base lays out no title.
    displayTitle = false;
    verticalSlider->setDisplayTitle(false);
    horizontalSlider->setDisplayTitle(false);
    modeButtonLookAndFeel.onText = "3D";
    modeButtonLookAndFeel.offText = "2D";
    modeButtonLookAndFeel.mainColor = mainColor;
    modeButtonLookAndFeel.isGrey = isGrey;
    modeButton->setToggleState(true, juce::dontSendNotification);
    modeButton->onClick = [this] { updateVisualisationMode(); };
    modeButton->setLookAndFeel(&modeButtonLookAndFeel);
    addAndMakeVisible(window);
    addAndMakeVisible(verticalSlider);
    addAndMakeVisible(horizontalSlider);
    addAndMakeVisible(modeButton);
    verticalSlider->setUseMargins(true, false, false, false);
    horizontalSlider->setUseMargins(false, false);
    horizontalSlider->setIsHorizontal(true, false);
}

WavetableViewContainer::~WavetableViewContainer()
{
    modeButton->setLookAndFeel(nullptr);
    delete horizontalSlider;
    delete verticalSlider;
    delete window;
    delete modeButton;
}

void WavetableViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    verticalSlider->attach(tree);
    horizontalSlider->attach(tree);
    window->attach(tree, verticalParameter, horizontalParameter);
}

void WavetableViewContainer::setWavetableData(float* data, int* waveCount, bool* dataChanged,
                                              bool* visualisationMode)
{
    window->setData(data, waveCount, dataChanged);
    visualisationModeCell = visualisationMode;
    // A change of state runs the click at once; the same state sends nothing.
    if (visualisationModeCell != nullptr)
        modeButton->setToggleState(*visualisationModeCell, juce::sendNotificationSync);
}

void WavetableViewContainer::updateVisualisationMode()
{
    const bool stacked = modeButton->getToggleState();
    if (visualisationModeCell != nullptr)
        *visualisationModeCell = stacked;
    window->setVisualisationMode(stacked);
}

void WavetableViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    modeButtonLookAndFeel.mainColor = mainColor;
    window->waveColour = colour;
    verticalSlider->setMainColor(colour);
    horizontalSlider->setMainColor(colour);
}

void WavetableViewContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    modeButtonLookAndFeel.isGrey = grey;
    verticalSlider->setIsGrey(grey);
    horizontalSlider->setIsGrey(grey);
}

void WavetableViewContainer::update()
{
    window->update();
    verticalSlider->update();
    horizontalSlider->update();
}

void WavetableViewContainer::resized()
{
    UIContainer::resized();
    const float L = getLeftMargin(), T = getTopMargin();
    const float W = (float)getWidth() - (L + getRightMargin());
    const float H = (float)getHeight() - (T + getBottomMargin());
    const float sw = 0.11f * W, sh = 0.09f * W;
    window->setBounds((int)L, (int)T, (int)(W - sw), (int)(H - sh));
    verticalSlider->setBounds((int)(L + W - sw), (int)T, (int)sw, (int)(H - sh));
    horizontalSlider->setBounds((int)L, (int)(T + H - sh + L), (int)(W - sw), (int)sh);
    modeButton->setBounds((int)(L + W - sw + L / 2.0f), (int)(T + H - sh + L), (int)(sw - L), (int)sh);
}

void WavetableViewContainer::mouseDown(const juce::MouseEvent& event)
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
