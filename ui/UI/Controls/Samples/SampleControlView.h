#pragma once

#include "UI/Controls/Samples/SampleCursor.h"
#include "UI/Controls/UIView.h"

// Told when the user drags one of the sample strip's markers; each value is
// the marker's position as a fraction 0..1 of the sample.
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;
    virtual void onStartValueChanged(float value) = 0;
    virtual void onEndValueChanged(float value) = 0;
    virtual void onLoopStartValueChanged(float value) = 0;
};

// The top layer of the sample strip: the start (red), end (yellow) and
// loop-start (orange) markers, the loop shading with its crossfade, and the
// orange touch line under the mouse while the strip is zoomed or panned.
// Lets clicks through to the strip except on the markers.
class SampleControlView : public UIView, public SampleCursorDelegate
{
public:
    explicit SampleControlView(SampleControlViewDelegate* delegate);
    ~SampleControlView() override;

    // Moves the start marker; repaints nothing itself.
    void setStart(float value);
    void setEnd(float value);
    void setLoopStart(float value);
    // Shows or hides the loop-start marker and the shading.
    void setIsLooping(bool looping);
    void setCrossfade(float value);
    void setTouchPosition(float position);
    void setIsInteracting(bool interacting);

    void paint(juce::Graphics& g) override;
    // Places the markers at their values.
    void resized() override;
    void onValueChanged(int cursorIndex, float value) override;

    SampleControlViewDelegate* delegate = nullptr; // not owned
    float touchPosition = 0.0f;                    // content fraction under the mouse while zooming
    bool isInteracting = false;
    static constexpr int cursorCount = 3;
    // 0 start, 1 end, 2 loop start; owned.
    SampleCursor* cursors[cursorCount] = {};
    float cursorWidthFactor = 7.0f; // marker width in line widths
    bool isLooping = false;
    float crossfade = 0.0f; // 0..1

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleControlView)
};
