#pragma once

#include "UI/Controls/XYControlView.h"

// The pad of a momentary time-stop effect: X sets the shape of a curve, Y a
// time of 50 to 2000 ms, and a trigger parameter is 1 from a left press to
// its release.
//
// Besides the pad's colour fill while pressed it draws a trigger square in
// its centre (larger while triggered), the time and a preview of the curve
// in its lower-left corner while triggered, a white overlay that blinks
// while the product says the effect holds ("HOLDING..."), and a spiral
// revealed as a pie slice by a speed the product sets.
class TimeStopXYControlView : public XYControlView
{
public:
    TimeStopXYControlView();
    // A pad destroyed while pressed lets its trigger go.
    ~TimeStopXYControlView() override;

    // The pie's share of a full turn, clockwise from twelve o'clock; -1 (as
    // built) shows the whole spiral, 0 none.
    void setSpeed(float newSpeed);
    // "HOLDING..." and the blinking overlay while holding.
    void setIsTriggerHolding(bool holding);

    // Repaints on a marked change, and on every tick while holding.
    void update() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // The spiral pictogram in its 100 x 100 design box: a closed band of 48
    // cubic segments winding once round (50, 50).
    static juce::Path makeSpiral();

    ParameterSettings* triggerSettings = nullptr;               // the container's
    juce::RangedAudioParameter* triggerHostParameter = nullptr; // the tree's; null until attached
    ZeloraDSP::Parameter* triggerParameter = nullptr;           // not owned
    float speed = -1.0f;
    bool isTriggerHolding = false;
    int frameCount = 0;                  // repaints while holding: drives the blink
    juce::Label* timeLabel = nullptr;    // owned
    juce::Label* holdingLabel = nullptr; // owned
    juce::Path spiralPath;               // laid out for the current size; empty until drawn
    float boxHeight = 0.0f;
    float boxWidth = 0.0f;
    float inset = 0.0f;

private:
    float triggerValue() const;

    int shownTime = -1;   // the readout's milliseconds; -1 while empty
    juce::Path curvePath; // reused by every paint
    juce::Path piePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeStopXYControlView)
};
