#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Curves/ADSRShape.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "UI/Controls/UIContainer.h"

// An envelope editor: one vertical slider per parameter, side by side, the
// first four (attack, decay, sustain, release) under a preview of the
// envelope's outline; further parameters (a velocity amount, say) get
// sliders of their own to the right of the preview. Each slider binds
// itself with the slider attachment; the container writes nothing.
//
// A right click names the parameter of the cell under the pointer, the
// cells measured across the container's full width.
class ADSRContainer : public UIContainer
{
public:
    // The main parameter and the linked ones: at least four in all (the
    // preview reads the first four sliders; with fewer it shows what there is).
    ADSRContainer(ZeloraDSP::Parameter* parameter, std::vector<ZeloraDSP::Parameter*> linked, std::string title);
    ~ADSRContainer() override;

    // Ticked by the editor only when the main parameter has a feedback cell.
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void update() override;
    // The sliders take the colour; the container's own and the preview's stay.
    void setMainColor(juce::Colour colour) override;

    // Reads the first four sliders' proportions into the preview and repaints it.
    void valueDidChange();
    // Slider `index`'s proportion of its length (skew included); 0 past the end.
    float getValueForParameter(int index);

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;

    std::vector<ZeloraDSP::Parameter*> parameters; // slider i's
    std::vector<SliderContainer*> sliders;         // owned
    ADSRShape* shape = nullptr;                    // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ADSRContainer)
};
