#pragma once

#include <array>
#include <string>
#include <vector>

#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/MutableConfiguration.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "UI/Controls/UIContainer.h"

// Three generic parameters (0..1 each) whose meaning follows a named
// configuration: under one name a single knob, under another two knobs and
// a radio group, and so on. Every child it could need is built once, on the
// three parameters; setMutation shows those the configuration lists,
// stacked top to bottom by weight, titled and valued as it says. A right
// click hands the control editor the configuration's range, unit, default
// and conversions, so that values are typed in the configuration's units.
//
// The children bind themselves (attachments, listeners); the container
// listens to the three parameters for the value texts and the grey rule. A
// listener call (any thread) only posts into the position's slot; the
// editor tick shows it.
class MutableContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    struct Control
    {
        UIContainer* container = nullptr; // one of the children; not owned
        int weight = 0;
    };

    static constexpr int kPositions = 3;

    // `parameters` holds the three parameters of positions 0, 1 and 2
    // (missing ones stay unbound).
    MutableContainer(std::vector<ZeloraDSP::Parameter*> parameters, std::string title);
    ~MutableContainer() override;

    // The product's configuration table; not owned, must outlive the container.
    void setConfigurations(const MutableConfiguration::Table* table) { configurations = table; }
    // Shows the configuration `name`; nothing for a name the table lacks.
    void setMutation(std::string name);
    // Rebuilds visibleControls from the current configuration.
    void updateControls();
    // Shows host value `value` of `position`: the value text and the grey rule.
    void updateValue(int position, float value);

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void update() override;
    // Any thread: posts the value into its position's slot.
    void parameterChanged(const juce::String& id, float value) override;

    // Lays the visible controls out; draws nothing itself.
    void paint(juce::Graphics& g) override;
    void resized() override {}
    // A right press hands the control editor the configuration's record of
    // the position under the pointer.
    void mouseDown(const juce::MouseEvent& event) override;

    const MutableConfiguration::Table* configurations = nullptr; // the product's
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    std::string mutation = "Volume";
    SliderContainer* slider1 = nullptr; // owned, like every child below
    SliderContainer* slider2 = nullptr;
    SliderContainer* slider3 = nullptr;
    KnobContainer* knob1 = nullptr;
    KnobContainer* knob2 = nullptr;
    KnobContainer* knob3 = nullptr;
    RadioContainer* radioGroup = nullptr;  // parameter 1 as index / 2
    OnOffContainer* onOff = nullptr;       // parameter 1
    std::vector<UIContainer*> controls;    // the eight children
    std::vector<Control*> visibleControls; // owned entries, in position order
    std::vector<ZeloraDSP::Parameter*> parameters;
    std::vector<juce::RangedAudioParameter*> hostParameters; // by position; filled by attach
    // One slot per position: a value that arrives twice before a tick is
    // shown once, the later one.
    std::array<PendingValue<float>, kPositions> pendingValues;

private:
    // The entries of the current configuration (at most one per position),
    // null when the table has none under that name.
    const std::vector<MutableConfiguration::Control*>* currentEntries() const;
    const MutableConfiguration::Control* entryAt(int position) const;
    // The weights as laid out: each at least 0, all 1 when they sum to 0.
    std::array<int, kPositions> layoutWeights(int& sum) const;
    void clearVisibleControls();

    std::array<ListenerBinding, kPositions> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MutableContainer)
};
