#pragma once

#include <string>
#include <vector>

#include "UI/Controls/Animated/FireflyWing.h"
#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class ParameterUI;
}

// The pitch display: a firefly whose four wings follow two amounts (upper
// pair, lower pair: narrower and darker as the amount grows), and two labels
// in the bottom corners with the nearest note, the deviation from it in
// semitones and the frequency of two pitches.
//
// Fed by a display-only parameter's cell of four floats: the two amounts
// (0..1), then the two pitches in Hz.
class FireflyViewContainer : public UIContainer
{
public:
    FireflyViewContainer(ZeloraDSP::ParameterUI* parameter, std::string title);
    ~FireflyViewContainer() override;

    // "A4\n+0.39\n450.0Hz" for a pitch in Hz; a pitch of 0 or less (or not a
    // number) has no note: its name is a dash.
    static juce::String pitchText(float frequency);

    // Places the wings for the current amounts.
    void paint(juce::Graphics& g) override;
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    // Editor tick: new pitches go to the labels; new amounts repaint.
    void update() override;

    FeedbackBinding cells;             // [0], [1]: amounts; [2], [3]: pitches in Hz
    juce::Label* leftLabel = nullptr;  // owned
    juce::Label* rightLabel = nullptr; // owned
    std::vector<juce::Label*> labels;  // left, right
    juce::Font labelFont;
    float lastAmounts[2] = {0.0f, 0.0f};
    float lastPitches[2] = {0.0f, 0.0f};
    FireflyWing* wings[4] = {}; // owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FireflyViewContainer)
};
