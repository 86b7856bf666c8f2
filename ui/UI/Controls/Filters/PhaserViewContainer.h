#pragma once

#include <string>
#include <vector>

#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
}

// A phaser's notches as narrow bars on a logarithmic frequency grid, in two
// rows (upper and lower half, each with its own centre and spread), filled
// with a rainbow whose opacity follows the phaser's depth, inside a border
// whose top and bottom bow toward the middle.
//
// The notch data does not come from parameters: the product that shows the
// display hands it over with setValues (two rows of centre notes and
// spreads, arrays the product keeps alive), setNotchesCount, setFeedback
// (notch width) and setDepth. Each setter repaints; there is no timer update.
//
// A horizontal drag anywhere on the control moves the frequency parameter
// on a note scale: the full width is 127 semitones. A right press does
// nothing (the control hands nothing to the control editor).
class PhaserViewContainer : public UIContainer
{
public:
    PhaserViewContainer(ZeloraDSP::Parameter* parameter, ZeloraDSP::Parameter* frequencyParameter, std::string title);
    ~PhaserViewContainer() override;

    // Keeps the tree (its undo manager) and the frequency's host parameter;
    // listens to nothing.
    void attach(juce::AudioProcessorValueTreeState& tree) override;

    void setNotchesCount(int count);
    // A percentage: the notches widen with its magnitude.
    void setFeedback(float feedback);
    // A percentage: the notches' opacity.
    void setDepth(float depth);
    // Two entries each: the centre note and the spread (dB, 24 the reference,
    // higher narrower) of row 0, then of row 1.
    void setValues(float* centres, float* spreads);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    // Where a frequency stands across the width, 0..1.
    float proportionForFrequency(float frequency) const;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    int notchesCount = 1; // per row
    float notchWidthFactor = 4.0f;
    float depth = 1.0f;
    float* notchCentres = nullptr; // the product's
    float* notchSpreads = nullptr; // the product's
    juce::Path borderPath;         // empty means rebuild
    juce::Point<int> pressPosition;
    float noteAtPress = 0.0f;
    ZeloraDSP::Parameter* frequencyParameter = nullptr;           // not owned
    juce::RangedAudioParameter* frequencyHostParameter = nullptr; // the tree's
    int minNote = 13;
    int maxNote = 138;
    std::vector<int> majorGridFrequencies{100, 1000, 10000};
    std::vector<int> minorGridFrequencies{20,  30,  40,  50,   60,   80,   90,   200,  300,  400,  500,
                                          600, 800, 900, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000};

private:
    void drawBorder(juce::Graphics& g);
    void drawGrid(juce::Graphics& g);
    void drawNotches(juce::Graphics& g);

    juce::Path gridPath; // reused by every paint
    juce::Path notchPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PhaserViewContainer)
};
