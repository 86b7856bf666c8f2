#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

// A picture of a multi-tap delay: per delay line and stereo channel one
// sine-like curve of two periods across the width, scrolling to the right
// at a speed set by the rate, animated at 60 frames per second. The lines
// of a channel are spread in phase by `offset`, the second channel shifted
// by `width`; feedback thickens the lines; a shorter delay time brightens
// the background. Any mouse press pauses or resumes the scrolling.
class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    static constexpr int kMaxDelayLines = 4;

    MultiCurvesComponent();
    ~MultiCurvesComponent() override = default;

    // Each stores its value when it differs; shown on the next frame.
    void setWidth(float value);
    void setOffset(float value);
    void setFeedback(float value);
    void setLeftDepth(float value);
    void setRightDepth(float value);
    void setRate(float value);
    void setEqualDepth(bool value);
    // 1 .. 4 lines (one colour pair each); other counts are kept within.
    void setDelayLinesCount(int value);
    void initCurves(int delayLinesCount, float offset, float width, float rightDepth, float leftDepth, bool equalDepth,
                    float feedback, float rate);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    // Each frame: advances the animation time unless paused.
    void update() override;

    float delayTime = 1.0f;
    bool isPaused = false;
    float pointCount = 70.0f; // points per curve minus one
    int channelCount = 2;
    int delayLinesCount = 4;
    float offset = 0.4f;
    float width = 0.6f;
    float rightDepth = 1.0f;
    float leftDepth = 0.4f;
    bool equalDepth = false;
    float feedback = 0.5f;
    float rate = 5.0f;
    // Per delay line: the first channel's colour, then the second's.
    juce::Colour lineColours[kMaxDelayLines][2];
    float elapsedMs = 0.0f;
    float centreY = 0.0f;
    float xStep = 0.0f;
    float phaseStep = 0.0f;
    const float pi = 3.1415927f;

private:
    juce::Path curve; // reused for every curve

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultiCurvesComponent)
};
