#pragma once

#include <array>
#include <string>

#include "UI/Controls/Filters/DoubleFilterView.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

// The double filter display as a control: one DoubleFilterView below the
// title, bound to up to eight parameters (frequency, resonance, gain and
// on/off of two filters). The container's own parameter is filter 1's
// frequency.
//
// attach() listens to every parameter present; a change, from any thread,
// only reaches the view's locations, handle positions and on flags and marks
// a repaint, which the editor tick applies. A right press anywhere on the
// control hands the two frequencies, filter 2's first, to the delegate.
class DoubleFilterContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleFilterContainer(FilterParameterGroup first, FilterParameterGroup second, std::string title);
    ~DoubleFilterContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;
    // Any thread: forwarded to the view, which only stores.
    void parameterChanged(const juce::String& id, float value) override;

    // Filter `index` (0 or 1) on or off, for products without on/off parameters.
    void setCurrentState(int index, bool on);
    void setType(int index, ZeloraDSP::BiquadFilterType type);

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;

    DoubleFilterView* view = nullptr; // owned

private:
    // One per slot of the view, in its order.
    std::array<ListenerBinding, DoubleFilterView::kSlotCount> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleFilterContainer)
};
