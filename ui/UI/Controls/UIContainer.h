#pragma once

#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/Parameters/ParameterBase.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/Icons/IconPath.h"
#include "UI/Controls/UIContainerDelegate.h"

// Base of every control of the editor: a component with a title strip on
// top, bound to one parameter (value-carrying or display-only).
//
// The editor frame creates containers through the control builder, sets
// `delegate` and `connectors`, calls attach(), colours them with
// setMainColor, greys them with setIsGrey, and on every timer tick calls
// checkState() and then, when `needsUpdate` is set, update().
//
// Derived controls:
//  - bind themselves to the parameter tree in attach() (pure here);
//  - override setMainColor / setIsGrey to pass colour and grey state on to
//    their widgets and views (call the base too);
//  - call UIContainer::resized() first in their resized(), then lay their
//    content out below `titleHeight`, inset by getLeftMargin() ...
//    getBottomMargin() (the base insets nothing itself);
//  - may override mouseDown to hand several parameters to the delegate; use
//    isRepeatedPress() there (see below).
//
// Containers stay non-opaque: their paint reads the size model, which the
// editor sets in its own paint (see CommonLookAndFeel).
//
// Mouse: the container listens to the mouse of itself and of all its nested
// children, so presses on child widgets reach its mouseDown too.
class UIContainer : public juce::Component
{
public:
    // A control bound later through setParameter.
    explicit UIContainer(std::string title);
    UIContainer(ZeloraDSP::ParameterBase* parameter, std::string title);
    ~UIContainer() override;

    // --- Operations every control may override (in this order) ---
    virtual void setParameter(ZeloraDSP::ParameterBase* parameter);
    // Binds the control to the parameter tree.
    virtual void attach(juce::AudioProcessorValueTreeState& tree) = 0;
    // Stores the colour only (no repaint).
    virtual void setMainColor(juce::Colour colour);
    // Records the grey state; checkState() applies it on the next tick.
    virtual void setIsGrey(bool grey);
    // Called on every editor tick while `needsUpdate` is set; repaints.
    virtual void update();

    juce::Colour getMainColor() const { return mainColor; }
    // Stores the title upper-cased and shows it.
    void setTitle(std::string newTitle);
    // Shows or hides the title strip (titleHeight 24 or 0), then lays out again.
    void setDisplayTitle(bool shouldDisplay);
    // Margin switches: left and right from `horizontal`, top and bottom from
    // `vertical`; or one switch per side. Both lay out again.
    void setUseMargins(bool horizontal, bool vertical);
    void setUseMargins(bool left, bool right, bool top, bool bottom);
    // The size model's horizontal margin for a side that is switched on, else 0.
    float getLeftMargin() const;
    float getRightMargin() const;
    // The size model's vertical margin for a side that is switched on, else 0.
    float getTopMargin() const;
    float getBottomMargin() const;
    // 1.2 x the value font's height while the title is shown, else 0.
    float getLabelHeight() const;
    // Takes the icon over (deleting any previous one) and draws it in place
    // of the title.
    void setIconPath(IconPath* icon);
    // Applies a grey state recorded by setIsGrey: the title turns white at
    // alpha 0.4 or white, and the container repaints. Does nothing when the
    // state was not set since the last call.
    void checkState();
    // "Lfo1SyncRate" -> "LFO1 SYNC RATE": a blank before every capital but a
    // first one, then upper case.
    static std::string convertStringForDisplay(std::string text);

    // juce::Component
    void paint(juce::Graphics& g) override;
    void resized() override;
    // A right press hands the parameter to the delegate (when both are set).
    void mouseDown(const juce::MouseEvent& event) override;

    // --- Fields (the editor frame and derived controls write them directly) ---
    UIContainerDelegate* delegate = nullptr;       // receives right clicks; not owned
    std::vector<bool> connectors{false, false};    // connector lines: left, right
    bool needsUpdate = false;                      // wants update() on every editor tick
    ZeloraDSP::ParameterBase* parameter = nullptr; // not owned
    bool isGrey = false;
    bool displaysModulation = true; // a control that shows modulation follows the kernel's value
    juce::Colour mainColor = Zelora::blue;
    float fullTitleHeight = 24.0f; // what setDisplayTitle(true) restores
    float titleHeight = 24.0f;     // current height of the title strip
    bool displayTitle = true;
    juce::Label* titleLabel = nullptr; // owned
    // A slot for the slider attachment a derived control makes in attach();
    // that control deletes it.
    juce::AudioProcessorValueTreeState::SliderAttachment* attachment = nullptr;
    std::string title;            // upper case
    IconPath* iconPath = nullptr; // owned; drawn in place of the title
    juce::Path iconShape;         // the icon laid out for the current size
    struct Margins
    {
        bool left = true, right = true, top = true, bottom = true;
    } useMargins;
    bool greyChanged = false; // set by setIsGrey, consumed by checkState

protected:
    // The container hears a press on its own area twice: once as the
    // component and once as its own mouse listener. True for the second
    // delivery of the press last seen, so a mouseDown acts once per press.
    bool isRepeatedPress(const juce::MouseEvent& event);

private:
    juce::Time lastPressTime;
    const juce::Component* lastPressSource = nullptr;
    juce::Point<float> lastPressScreenPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UIContainer)
};
