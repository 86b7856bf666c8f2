#pragma once

#include <string>
#include <vector>

#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/Sliders/DoubleSliderView.h"
#include "UI/Controls/UIContainer.h"

// A frequency band below a title: a DoubleSliderView on two host
// parameters, the low edge (the container's own parameter) and the high
// edge.
//
// attach() listens to both ids and places both edges; a change, from any
// thread, only stores a location in the view and marks a repaint, which the
// editor tick carries out. Every press of the view opens its own undo
// transaction before it writes. A right press anywhere on the container
// hands the low and then the high parameter to the delegate.
class DoubleSliderContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // `colours`: below the band, the band, above it; a missing entry keeps
    // the view's default (green, blue, red).
    DoubleSliderContainer(ZeloraDSP::Parameter* low, ZeloraDSP::Parameter* high, std::string title,
                          std::vector<juce::Colour> colours);
    ~DoubleSliderContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Greys the band segment (and the title, as every control).
    void setIsGrey(bool grey) override;
    // Greys segments one by one: below the band, the band, above it.
    void setIsGrey(const std::vector<bool>& segmentFlags);
    void update() override;
    // Any thread: stores only.
    void parameterChanged(const juce::String& id, float value) override;

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;

    DoubleSliderView* view = nullptr; // owned

private:
    ListenerBinding lowBinding;
    ListenerBinding highBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleSliderContainer)
};
