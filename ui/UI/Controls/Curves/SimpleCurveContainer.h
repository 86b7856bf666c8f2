#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Curves/SimpleCurveView.h"
#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
class ParameterUI;
} // namespace ZeloraDSP

// A curve-shape parameter as the curve it bends (SimpleCurveView), with
// optional dots fed by a display-only parameter and an optional polarity
// switch (a radio group in the curve's bottom-right corner) that chooses
// between the unipolar and the bipolar curve.
//
// Listens to the curve and polarity parameters: the listener call (any
// thread) only marks the view; the editor tick reads the kernel's cells and
// repaints what changed.
class SimpleCurveContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // `feedback` (the dots) and `polarity` may be null.
    SimpleCurveContainer(ZeloraDSP::Parameter* curve, std::string title, ZeloraDSP::ParameterUI* feedback,
                         ZeloraDSP::Parameter* polarity);
    ~SimpleCurveContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;
    // Any thread: marks the view, or sets its polarity unless it is fixed.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // Fixes the polarity: from then on the polarity parameter no longer
    // changes the drawing (its switch still edits it).
    void setUseNegativeCurve(bool negative);
    void setFeedbackValuesCount(std::size_t count);

    SimpleCurveView* view = nullptr;                     // owned
    RadioContainer* polarityRadio = nullptr;             // owned; null without polarity parameter
    ZeloraDSP::ParameterUI* feedbackParameter = nullptr; // not owned; its cell holds the dots
    std::atomic<bool> isPolarityFixed{false};

private:
    ListenerBinding curveBinding;
    ListenerBinding polarityBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleCurveContainer)
};
