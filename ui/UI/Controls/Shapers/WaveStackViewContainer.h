#pragma once

#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/ButtonLookAndFeel.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "UI/Controls/UIContainer.h"

// The shell of a wave stack display around its window (a WaveStackWindow
// with its own update()): a slider for each of the window's two parameters
// (the position on the right, the horizontal one below) and a "3D"/"2D"
// toggle that switches the stack drawing and remembers the mode in the
// product's cell. No title is shown. A right press hands the two
// parameters, position first. The product's table reaches the window
// through each display's own setter.
template <typename WindowType>
class WaveStackViewContainer : public UIContainer
{
public:
    // The toggle starts at `stacked`. The sliders are `sliderWidth` (the
    // vertical one) and `sliderHeight` (the horizontal one) of the inner
    // width thick.
    WaveStackViewContainer(ZeloraDSP::Parameter* vertical, ZeloraDSP::Parameter* horizontal, std::string newTitle,
                           bool stacked, float sliderWidth, float sliderHeight)
        : UIContainer(vertical, newTitle), sliderWidthShare(sliderWidth), sliderHeightShare(sliderHeight)
    {
        modeButton = new OnOffToggleButton();
        window = new WindowType();
        verticalSlider = new SliderContainer(vertical, newTitle, false, {});
        horizontalSlider = new SliderContainer(horizontal, newTitle, false, {});
        needsUpdate = true;
        verticalParameter = vertical;
        horizontalParameter = horizontal;
        displayTitle = false;
        verticalSlider->setDisplayTitle(false);
        horizontalSlider->setDisplayTitle(false);
        modeButtonLookAndFeel.onText = "3D";
        modeButtonLookAndFeel.offText = "2D";
        modeButtonLookAndFeel.mainColor = mainColor;
        modeButtonLookAndFeel.isGrey = isGrey;
        modeButton->setToggleState(stacked, juce::dontSendNotification);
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

    ~WaveStackViewContainer() override
    {
        modeButton->setLookAndFeel(nullptr);
        delete horizontalSlider;
        delete verticalSlider;
        delete window;
        delete modeButton;
    }

    void attach(juce::AudioProcessorValueTreeState& tree) override
    {
        verticalSlider->attach(tree);
        horizontalSlider->attach(tree);
        window->attach(tree, verticalParameter, horizontalParameter);
    }

    // The toggle's click: the mode into the product's cell and the window.
    void updateVisualisationMode()
    {
        const bool stacked = modeButton->getToggleState();
        if (visualisationModeCell != nullptr)
            *visualisationModeCell = stacked;
        window->setVisualisationMode(stacked);
    }

    void setMainColor(juce::Colour colour) override
    {
        UIContainer::setMainColor(colour);
        modeButtonLookAndFeel.mainColor = mainColor;
        window->waveColour = colour;
        verticalSlider->setMainColor(colour);
        horizontalSlider->setMainColor(colour);
    }

    void update() override
    {
        window->update();
        verticalSlider->update();
        horizontalSlider->update();
    }

    void resized() override
    {
        UIContainer::resized();
        const float L = getLeftMargin(), T = getTopMargin();
        const float W = innerWidth(), H = innerHeight();
        const float sw = sliderWidthShare * W, sh = sliderHeightShare * W;
        window->setBounds((int)L, (int)T, (int)(W - sw), (int)(H - sh));
        verticalSlider->setBounds((int)(L + W - sw), (int)T, (int)sw, (int)(H - sh));
        horizontalSlider->setBounds((int)L, (int)(T + H - sh + L), (int)(W - sw), (int)sh);
        modeButton->setBounds((int)(L + W - sw + L / 2.0f), (int)(T + H - sh + L), (int)(sw - L), (int)sh);
    }

    void mouseDown(const juce::MouseEvent& event) override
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

    juce::ToggleButton* modeButton = nullptr; // owned
    ButtonLookAndFeel modeButtonLookAndFeel;
    WindowType* window = nullptr;                // owned
    SliderContainer* verticalSlider = nullptr;   // owned
    SliderContainer* horizontalSlider = nullptr; // owned
    bool* visualisationModeCell = nullptr;       // the product's
    ZeloraDSP::Parameter* verticalParameter = nullptr;
    ZeloraDSP::Parameter* horizontalParameter = nullptr;

protected:
    // Takes the product's mode cell (true: stacked); the toggle takes the
    // mode. A change of state runs the click at once; the same state sends
    // nothing.
    void takeVisualisationModeCell(bool* cell)
    {
        visualisationModeCell = cell;
        if (visualisationModeCell != nullptr)
            modeButton->setToggleState(*visualisationModeCell, juce::sendNotificationSync);
    }

    // The size inside the margins.
    float innerWidth() const { return (float)getWidth() - (getLeftMargin() + getRightMargin()); }
    float innerHeight() const { return (float)getHeight() - (getTopMargin() + getBottomMargin()); }

private:
    const float sliderWidthShare;
    const float sliderHeightShare;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveStackViewContainer)
};
