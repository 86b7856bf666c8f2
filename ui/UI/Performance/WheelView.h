#pragma once

#include <atomic>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/WheelLookAndFeel.h"
#include "UI/Performance/WheelViewDelegate.h"

// The pitch or modulation wheel beside the on-screen keyboard: a vertical
// slider over 0..1 that reports the user's moves to its delegate and shows
// the wheel values of the MIDI input. The pitch wheel starts at 0.5 and
// springs back there when a drag ends; the modulation wheel starts at 0 and
// stays where it is left.
//
// Only the user's moves are reported (and the pitch wheel's spring back):
// a value shown from the input is already in the kernel, and reporting it
// would send it there a second time.
class WheelView : public juce::Component, public juce::Slider::Listener
{
public:
    WheelView(WheelViewDelegate* delegate, WheelViewDelegate::WheelType type);
    // A pitch wheel that the user left bent (held while the editor closes,
    // or released just before) is reported back at 0.5, so no bend outlives
    // the view.
    ~WheelView() override;

    // Any thread: the value to show at the next update (the latest wins).
    void setValue(float value);
    // Editor timer: shows the pending value.
    void update();

    void paint(juce::Graphics&) override {}
    void resized() override;
    void sliderValueChanged(juce::Slider* changed) override;
    void sliderDragEnded(juce::Slider* changed) override;

    WheelViewDelegate* delegate = nullptr;
    WheelLookAndFeel lookAndFeel;
    const WheelViewDelegate::WheelType wheelType;
    juce::Slider* slider = nullptr; // owned
    std::atomic<float> pendingValue{0.0f};
    std::atomic<bool> hasPendingValue{false};

private:
    void report(float value);

    // The slider value the view last reported or showed from the input: a
    // notification that finds the slider there is stale (for instance the
    // spring back's, overtaken by an input value) and is not reported.
    double settledValue = 0.0;
    // The delegate last heard an off-centre value from this pitch wheel and
    // no input value has replaced it since.
    bool leftBent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WheelView)
};
