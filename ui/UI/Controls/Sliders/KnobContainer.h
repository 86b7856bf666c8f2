#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Sliders/SliderContainer.h"

namespace ZeloraDSP
{
class ParameterUI;
}

// A parameter as a rotary knob. A knob may also show an activity dot in the
// top-right corner of its ring, fed by a display-only parameter whose cell
// the kernel sets when something happens: the knob takes the event (the
// cell goes back to 0), lights the dot and lets it fade over the following
// ticks to its rest brightness.
class KnobContainer : public SliderContainer
{
public:
    // A knob whose parameter comes later through setParameter.
    explicit KnobContainer(std::string title);
    KnobContainer(ZeloraDSP::Parameter* parameter, std::string title, bool reversed = false,
                  std::vector<std::string> valueNames = {});
    KnobContainer(ZeloraDSP::Parameter* parameter, ZeloraDSP::ParameterUI* activity, std::string title,
                  bool reversed = false, std::vector<std::string> valueNames = {});

    void paint(juce::Graphics& g) override;
    // Also finds the activity cell; a knob with one is updated on every tick.
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void update() override;

    ZeloraDSP::ParameterUI* activityParameter = nullptr; // not owned
    FeedbackBinding activity;                            // its cell
    float activityLevel = 0.0f;                          // 0 at rest

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobContainer)
};

// A knob that shows a pictogram (named by its image name, such as
// "waveform|sin|saw") in place of its value text.
class WaveformKnobContainer : public KnobContainer
{
public:
    WaveformKnobContainer(ZeloraDSP::Parameter* parameter, std::string title, bool reversed, std::string imageName);
    ~WaveformKnobContainer() override = default;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveformKnobContainer)
};
