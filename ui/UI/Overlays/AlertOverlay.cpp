/*
 * Holds a message over the pages until the next press. setMessage fills the label and shows the
 * overlay, resized fits the label to contentArea with a font scaled to the height, and mouseDown
 * hides the overlay again.
 */
#include "UI/Overlays/AlertOverlay.h"

#include "LookAndFeel/Fonts.h"

AlertOverlay::AlertOverlay()
{
    messageLabel = new juce::Label();
    messageLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    messageLabel->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(messageLabel);
}

AlertOverlay::~AlertOverlay()
{
    // Undoes the listener that resized adds before the label is deleted.
    messageLabel->removeMouseListener(this);
    delete messageLabel;
}

void AlertOverlay::setMessage(juce::String text)
{
    messageLabel->setText(text, juce::dontSendNotification);
    setVisible(true);
}

void AlertOverlay::resized()
{
    Overlay::resized();
    messageLabel->setBounds(contentArea);
    // The label covers the whole overlay: its presses must reach mouseDown.
    // Adding the same listener again is ignored.
    messageLabel->addMouseListener(this, false);
    auto font = Zelora::getFontLight();
    // For example, a 500-pixel-high overlay gets 40-pixel text.
    font.setHeight(0.08f * (float)getHeight());
    messageLabel->setFont(font);
}

void AlertOverlay::mouseDown(const juce::MouseEvent&)
{
    setVisible(false);
}
