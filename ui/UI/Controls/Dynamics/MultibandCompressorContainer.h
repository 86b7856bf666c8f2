#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Dynamics/MultibandCompressorBandContainer.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
class ParameterUI;
} // namespace ZeloraDSP

// Three band columns side by side, "LOW", "MID" and "HIGH", covering the
// whole container. The list of six parameters gives each band its lower and
// upper threshold; a list of twelve adds each band's lower and upper ratio
// (ratio-line style). The display-only parameter's cell holds two levels
// per band, low to high (marker, bar, in dB).
//
// The product sets solo, mute, compressor state, threshold visibility,
// colours and style through the setters below; the flag setters only store,
// and computeBandDatas() applies them. A right press on a band hands that
// band's thresholds; the container then hands nothing of its own.
class MultibandCompressorContainer : public UIContainer
{
public:
    // std::out_of_range unless the list holds 6 or 12 parameters.
    MultibandCompressorContainer(ZeloraDSP::ParameterUI* levels, std::vector<ZeloraDSP::Parameter*> parameters,
                                 std::string title);
    ~MultibandCompressorContainer() override;

    // std::out_of_range unless `count` is 6 or 12.
    static void checkParameterCount(size_t count);

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Recolours the bands only.
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    // Updates the three bands.
    void update() override;
    // A right press that a band handed on is not handed again.
    void mouseDown(const juce::MouseEvent& event) override;

    // Band indices other than 0..2 change nothing.
    void setDisplayTitleInBands(bool display);
    void setBandColour(int band, juce::Colour colour);
    void setBandGrey(int band, bool grey);
    void setUIStyleInBands(MultibandCompressorBandContainer::UIStyle style);
    // On: every other band is muted by the solo. Off: no band is.
    void setBandSolo(int band, bool on);
    // One soloed band at most: low wins over mid, mid over high.
    void setupAllBandSolo(bool low, bool mid, bool high);
    void setBandMute(int band, bool mute);
    void setBandCompressorState(int band, bool on);
    void computeBandDatas();
    // `which`: 0 the upper, 1 the lower threshold; applied at once.
    void setSpecificThresholdVisibility(int band, int which, bool visible);
    std::vector<bool> getMuteValue() const;

    std::vector<MultibandCompressorBandContainer*> bands; // owned: low, mid, high
    int uiStyle = 0;

private:
    MultibandCompressorBandContainer* band(int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultibandCompressorContainer)
};
