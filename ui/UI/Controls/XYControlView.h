#pragma once

#include <array>
#include <atomic>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/UIView.h"

namespace ZeloraDSP
{
class Parameter;
}

// A pad that edits two host parameters at once: the horizontal position of
// a press sets X, the vertical one Y.
//
// The pad holds its position as a location pair, each 0..1, x from the left
// edge and y from the bottom edge; a parameter value v stands at
// (v - min) / (max - min) of the parameter's own range.
//
// As built bare it is a touch pad: colour fill and thumb only while pressed,
// back to its rest location (the lower-left corner) on release. The
// container forwards its tree listener calls to parameterChanged, which may
// run on any thread: it only stores the location and marks a repaint, and
// update() (editor timer) repaints.
class XYControlView : public UIView
{
public:
    // What the pad needs of a DSP parameter: its range and host parameter id.
    struct ParameterSettings
    {
        explicit ParameterSettings(ZeloraDSP::Parameter* parameter);
        float min = 0.0f;
        float max = 1.0f;
        std::string id;
    };

    XYControlView() = default;
    ~XYControlView() override = default;

    // Repaints when a change was marked since the last call.
    virtual void update();
    // Writes min + location x (max - min) into the host parameter (nothing
    // when unchanged; no change gesture).
    virtual void updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings);
    // Stores where `value` stands in the settings' range; 0 for an empty range.
    virtual void updateLocation(float value, std::atomic<float>* location, ParameterSettings* settings);

    // Any thread: the location of the parameter named `id`; other ids change nothing.
    void parameterChanged(const juce::String& id, float value);
    // The location of the host parameters' current values.
    void initCurrentValues();
    // Keeps the location on release (true) or goes to the rest location at
    // once, writing both parameters (false). Message thread.
    void setHold(bool shouldHold);
    // Press and drag: the location under the pointer, pinned to the pad,
    // written into both parameters.
    void processEvent(const juce::MouseEvent& event);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    ParameterSettings* xSettings = nullptr; // the container's
    ParameterSettings* ySettings = nullptr;
    juce::RangedAudioParameter* xHostParameter = nullptr; // the tree's; null until attached
    juce::RangedAudioParameter* yHostParameter = nullptr;
    ZeloraDSP::Parameter* xParameter = nullptr; // not owned
    ZeloraDSP::Parameter* yParameter = nullptr;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager; null until attached
    // The kernel's cells of X and Y (modulated values 0..1), for views that
    // show modulation; the bare pad does not read them.
    std::array<FeedbackBinding, 2> modulationCells;
    std::atomic<bool> needsRepaint{false};
    std::atomic<float> xLocation{0.0f};
    std::atomic<float> yLocation{0.0f};
    float xRestLocation = 0.0f;
    float yRestLocation = 0.0f;
    std::array<float, 2> lastModulationValues{0.0f, 0.0f};
    bool isMouseDown = false;
    bool drawThumb = true;         // thumb (and, without fill, crosshair)
    bool drawOnlyWhileDown = true; // fill and thumb only while pressed
    bool fillBackground = true;    // fill by the location instead of a crosshair
    std::atomic<bool> hold{false}; // keep the location on release
    bool isHovered = false;

protected:
    // Both locations back to rest, written X first.
    void goToRest();

private:
    static float limitedCentre(float centre, float diameter, float size);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYControlView)
};
