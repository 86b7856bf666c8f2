/*
 * Wraps one push button that ignores the right mouse button and forwards each left click to a
 * delegate. It binds no parameter and only keeps its look in step with the container's colour and
 * grey state.
 */
#include "UI/Controls/Buttons/SimpleButtonContainer.h"

#include "Common/Parameters/Parameter.h"

void PushButton::mouseDown(const juce::MouseEvent& event)
{
    // A right press never reaches TextButton, so it neither arms nor clicks the button.
    if (!event.mods.isRightButtonDown())
        juce::TextButton::mouseDown(event);
}

void PushButton::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::TextButton::mouseDrag(event);
}

// The release of a right press still names the right button.
void PushButton::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::TextButton::mouseUp(event);
}

SimpleButtonContainer::SimpleButtonContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, newTitle)
{
    button = new PushButton();
    addAndMakeVisible(button);
    button->setLookAndFeel(&lookAndFeel);
    button->setButtonText(juce::String::fromUTF8(newTitle.c_str()));
    button->addListener(this);
    lookAndFeel.isGrey = isGrey;
    setDisplayTitle(false);
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // Stops listening and unsets the look before deleting the button, because the look is a member
    // of this container.
    button->removeListener(this);
    button->setLookAndFeel(nullptr);
    delete button;
}

void SimpleButtonContainer::attach(juce::AudioProcessorValueTreeState&)
{
}

void SimpleButtonContainer::buttonClicked(juce::Button*)
{
    // Sends the container, not the button; with no delegate the click is dropped.
    if (buttonDelegate != nullptr)
        buttonDelegate->onButtonClicked(this);
}

void SimpleButtonContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = mainColor;
}

void SimpleButtonContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // The button fills the area inside the margins.
    button->setBounds((int)L, (int)T, (int)(W - (L + R)), (int)(H - (T + B)));
}
