/*
 * Asks for confirmation before deleting or overwriting a preset. setActionButton changes the
 * action button's text, colour and the question together and stores the action. The action button
 * passes that action to the delegate and hides the dialog, while cancel only hides it. resized
 * builds the centred box that Dialog paints behind the label and both buttons.
 */
#include "UI/Overlays/Browser/ConfirmDialog.h"

#include "LookAndFeel/Palette.h"

ConfirmDialog::ConfirmDialog(ConfirmDialogDelegate* confirmDelegate) : delegate(confirmDelegate)
{
    messageLabel = new juce::Label();
    messageLabel->setJustificationType(juce::Justification::centred);
    messageLabel->setLookAndFeel(&buttonLookAndFeel);
    addAndMakeVisible(messageLabel);

    actionButton = new juce::TextButton();
    cancelButton = new juce::TextButton("CANCEL");
    for (auto* button : {actionButton, cancelButton})
    {
        colourButton(*button, Zelora::blue);
        button->setLookAndFeel(&buttonLookAndFeel);
        addAndMakeVisible(button);
    }
    // Only cancel's colour is fixed here; the action button's is set per action by
    // setActionButton.
    cancelButton->setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    actionButton->onClick = [this] { confirm(); };
    cancelButton->onClick = [this] { setVisible(false); };

    setActionButton(kDelete);
}

ConfirmDialog::~ConfirmDialog()
{
    for (juce::Component* child :
         {(juce::Component*)messageLabel, (juce::Component*)actionButton, (juce::Component*)cancelButton})
    {
        child->setLookAndFeel(nullptr);
        delete child;
    }
}

void ConfirmDialog::setActionButton(Action newAction)
{
    action = newAction;
    if (action == kSave)
    {
        actionButton->setButtonText("SAVE");
        actionButton->setColour(juce::TextButton::textColourOnId, Zelora::blue);
        messageLabel->setText("Are your sure you want to overwrite this preset?", juce::dontSendNotification);
    }
    else
    {
        actionButton->setButtonText("DELETE");
        actionButton->setColour(juce::TextButton::textColourOnId, Zelora::red);
        messageLabel->setText("Are you sure you want to delete this preset?", juce::dontSendNotification);
    }
}

void ConfirmDialog::confirm()
{
    // Without a delegate the dialog stays open and nothing happens.
    if (delegate == nullptr)
        return;
    delegate->onConfirm(action);
    setVisible(false);
}

void ConfirmDialog::resized()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    // For a 1000 by 500 dialog the box is (300, 200, 400, 100), so e = 50, f = 5 and g = 2.5. The
    // label is then 47 pixels high, and the buttons start at y 255, each 45 high and 197 wide.
    box = {0.3f * W, 0.4f * H, 0.4f * W, 0.2f * H};
    const float e = box.getHeight() / 2.0f;
    const float f = 0.1f * e;
    const float g = f / 2.0f;
    messageLabel->setBounds(truncated(box.getX(), box.getY(), box.getWidth(), e - g));
    actionButton->setBounds(truncated(box.getX(), box.getY() + e + f, 0.5f * box.getWidth() - g, e - f));
    cancelButton->setBounds(truncated(box.getX() + 0.5f * box.getWidth() + g, box.getY() + e + f,
                                      0.5f * box.getWidth() - g, e - f));
}

void ConfirmDialog::visibilityChanged()
{
    if (!isVisible())
        return;
    // Raised with focus so its buttons and keys take input ahead of the browser beneath.
    toFront(true);
    actionButton->grabKeyboardFocus();
}
