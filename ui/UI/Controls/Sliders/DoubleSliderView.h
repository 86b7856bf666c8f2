#pragma once

#include <array>
#include <atomic>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/UIView.h"
#include "UI/Controls/XYControlView.h"

namespace ZeloraDSP
{
class Parameter;
}

// A frequency band on one horizontal strip: the low and the high edge, each
// a host parameter in hertz, split the strip into three coloured segments
// (below the band, the band, above it). The axis is a pitch axis: equal
// distances are equal musical intervals, from each edge's own minimum to
// its maximum. A press near an edge moves that edge, a press well inside
// the band moves the whole band; two labels show the edges in whole hertz.
//
// The container forwards its tree listener calls to parameterChanged, which
// may run on any thread: it stores the location and marks a repaint, and
// update() (editor tick) repaints.
class DoubleSliderView : public UIView
{
public:
    using ParameterSettings = XYControlView::ParameterSettings;

    enum DragMode : int
    {
        kLowEdge = 0,
        kHighEdge = 1,
        kBand = 2,
        kNone = 3
    };

    DoubleSliderView();
    ~DoubleSliderView() override;

    // The pitch axis: note of a frequency (-1500 at 0 Hz and below), and back.
    static float noteOfFrequency(float frequency);
    static float frequencyOfNote(float note);
    // Where `value` stands on the settings' pitch axis (0 for an empty range).
    static float locationOf(float value, const ParameterSettings& settings);
    // The value at `location` of the settings' pitch axis.
    static float valueAt(float location, const ParameterSettings& settings);

    // Stores where `value` stands on the settings' axis.
    void updateLocation(float value, std::atomic<float>* location, ParameterSettings* settings);
    // Writes the value at `location` into the host parameter (nothing when
    // unchanged; the parameter's range limits it).
    void updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings);
    // Any thread: the location of the edge named `id`, and a repaint marked.
    void parameterChanged(const juce::String& id, float value);
    // Editor tick: repaints when a change was marked.
    void update();
    // Press, drag and release: moves what the press took.
    void processEvent(const juce::MouseEvent& event);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    ParameterSettings* lowSettings = nullptr;               // owned
    ParameterSettings* highSettings = nullptr;              // owned
    juce::RangedAudioParameter* lowHostParameter = nullptr; // the tree's; null until attached
    juce::RangedAudioParameter* highHostParameter = nullptr;
    std::atomic<float> lowLocation{0.0f};
    std::atomic<float> highLocation{0.0f};
    float pressLocation = 0.0f;
    std::array<float, 2> bandAtPress{0.0f, 0.0f};                 // the edges when a band drag started
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // its undo manager; null until attached
    ZeloraDSP::Parameter* lowParameter = nullptr;                 // not owned
    ZeloraDSP::Parameter* highParameter = nullptr;
    int dragMode = kNone;
    std::atomic<bool> needsRepaint{false};
    std::vector<bool> segmentGrey{false, false, false}; // below, band, above: drawn at alpha 0.3
    std::vector<juce::Colour> segmentColours;           // below, band, above
    juce::Label* lowLabel = nullptr;                    // owned
    juce::Label* highLabel = nullptr;                   // owned

private:
    // The whole hertz last written into each label; texts change only with them.
    std::array<int, 2> shownHertz{-1, -1};
    std::array<bool, 2> labelSet{false, false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleSliderView)
};
