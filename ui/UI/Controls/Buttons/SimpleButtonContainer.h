#pragma once

#include <string>

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "UI/Controls/Buttons/SimpleButtonContainerDelegate.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// The push button of a control. The right button never clicks it: a right
// press belongs to the container, which opens the control editor.
class PushButton : public juce::TextButton
{
public:
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
};

// A push button bound to no parameter: each click goes to `buttonDelegate`.
// The button shows the title exactly as given (not upper-cased); the title
// strip itself is hidden. Nothing to refresh: the editor never ticks it.
class SimpleButtonContainer : public UIContainer, public juce::Button::Listener
{
public:
    SimpleButtonContainer(ZeloraDSP::Parameter* parameter, std::string title);
    ~SimpleButtonContainer() override;

    void resized() override;
    // Nothing to bind.
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    // The look follows; the repaint comes with the editor's next grey refresh.
    void setIsGrey(bool grey) override;

    // juce::Button::Listener
    void buttonClicked(juce::Button* clicked) override;

    SimpleButtonContainerDelegate* buttonDelegate = nullptr; // not owned
    juce::TextButton* button = nullptr;                      // owned
    ButtonLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleButtonContainer)
};
