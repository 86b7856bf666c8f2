#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "UI/Controls/FeedbackBinding.h"
#include "UI/Controls/Filters/FilterParameterGroup.h"
#include "UI/Controls/UIView.h"
#include "UI/Controls/XYControlView.h"

class OnOffContainer;

// The combined magnitude response of two biquad filters in series (by
// default a low-pass, filter 1, and a high-pass, filter 2), on the axes of
// the filter response display: 12 Hz x 2^(11 x / W) across, +-24 dB up.
//
// Each filter that is on has a disc at its cutoff and resonance (a peak
// filter's at its gain). A press picks the nearer disc of the filters that
// are on and drags it: across sets the frequency on the note scale, up the
// resonance, or a peak filter's gain. "LP" and "HP" on/off buttons sit in
// the upper corners with the filters' values below them. A translucent curve
// shows the response at the values the kernel publishes (frequency cells as
// note numbers, the others in decibels).
//
// Roles a design leaves out are tolerated: a filter without frequency is
// left out (no disc, no part in the response, never picked); a missing
// resonance or gain counts as 0 dB and is never dragged; a button exists
// only for an on/off parameter.
//
// parameterChanged may run on any thread (the container's tree listener):
// it writes only locations, handle positions, on flags and the repaint mark.
class DoubleFilterView : public UIView
{
public:
    // min, max and id of a parameter, as the XY pads keep them.
    using ParameterSettings = XYControlView::ParameterSettings;

    // Slots of `settings`, `hostParameters`: filter 1's four roles, then
    // filter 2's (add kSecondFilter).
    enum Slot : int
    {
        kFrequency = 0,
        kResonance,
        kGain,
        kOnOff,
        kSecondFilter = 4,
        kSlotCount = 8
    };

    struct Handle
    {
        std::atomic<float> frequencyLocation{0.0f}; // 0..1 of the parameter's range
        std::atomic<float> resonanceLocation{0.0f};
        std::atomic<bool> isOn{false};
    };

    struct HandlePosition
    {
        std::atomic<int> x{0};
        std::atomic<int> y{0};
        juce::Point<int> get() const { return {x.load(std::memory_order_relaxed), y.load(std::memory_order_relaxed)}; }
        void set(juce::Point<int> p)
        {
            x.store(p.x, std::memory_order_relaxed);
            y.store(p.y, std::memory_order_relaxed);
        }
    };

    DoubleFilterView(FilterParameterGroup first, FilterParameterGroup second);
    ~DoubleFilterView() override;

    void setMainColor(juce::Colour colour);
    void setIsGrey(bool grey);
    // Any thread: handle locations and positions of frequency and resonance
    // changes, on flags of on/off changes; every call marks a repaint.
    void parameterChanged(const juce::String& id, float value);
    // Filter `index` (0 or 1) on or off; other indexes change nothing.
    void setCurrentState(int index, bool on);
    // The type of filter `index` (0 or 1); other indexes change nothing.
    void setType(int index, ZeloraDSP::BiquadFilterType type);
    // Editor tick: changed cells or a marked change rebuild and repaint.
    void update();

    // Writes a location into a host parameter: frequencies on the note scale
    // between the settings' limits, everything else linearly.
    virtual void updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings);
    virtual void updateLocation(float value, std::atomic<float>* location, ParameterSettings* settings);

    // The two-line label of a filter: "1000 Hz\n0.0 dB", white while that
    // filter is on and the view not grey, else grey.
    void setDescriptionLabelText(bool firstFilter, float frequency, float resonance);
    // The combined outline at the view's size; sets both labels.
    juce::Path drawFilterPath(float frequency1, float resonance1, float gain1, float frequency2, float resonance2,
                              float gain2, double frequencyScale, double upperFrequency, double maxFrequency);

    // Axis helpers.
    float locationForFrequencyValue(float frequency) const;
    float frequencyValueForLocation(float x) const;
    float valueAtGridIndex(float octaves) const;
    float locationForDBValue(float decibels) const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Handle positions from the host values (frequency limited as painted).
    void updateHandlePositions();
    // Whether filter `index` takes part: it has a frequency and is on.
    bool isActive(int index) const;

    std::array<ParameterSettings*, kSlotCount> settings{};                // owned; null where absent
    std::array<juce::RangedAudioParameter*, kSlotCount> hostParameters{}; // the tree's; null until attached
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;         // its undo manager
    std::array<FilterParameterGroup, 2> groups;
    std::array<Handle, 2> handles;
    float minFrequency = 12.0f;
    std::uint64_t octaveCount = 11;
    float decibelRange = 24.0f;
    std::atomic<bool> needsRepaint{false};
    OnOffContainer* lowPassButton = nullptr;  // owned; filter 1's on/off
    juce::Label* lowPassLabel = nullptr;      // owned
    OnOffContainer* highPassButton = nullptr; // owned; filter 2's on/off
    juce::Label* highPassLabel = nullptr;     // owned
    bool isDragging = false;
    bool dragsFirstFilter = false;
    std::array<HandlePosition, 2> handlePositions; // in view pixels, for picking and hovering
    juce::Path responsePath;                       // at the host values; empty means stale
    juce::Path lowPassHandlePath;
    juce::Path highPassHandlePath;
    juce::Path modulationPath;
    // Frequency, resonance, gain of filter 1, then of filter 2.
    std::array<FeedbackBinding, 6> modulationCells;
    std::array<float, 6> lastModulationValues{};
    bool isHovered = false;
    juce::Point<int> mousePosition;
    bool firstHandleIsNearest = true;
    juce::Colour lowPassColour; // transparent until the first setMainColor
    juce::Colour highPassColour;
    std::array<ZeloraDSP::BiquadFilterType, 2> filterTypes{ZeloraDSP::BiquadFilterType::LowPass,
                                                           ZeloraDSP::BiquadFilterType::HighPass};

private:
    void paintCurve(juce::Graphics& g);
    void processEvent(const juce::MouseEvent& event);
    // Host value of a slot; `fallback` where the slot has no parameter.
    float hostValue(int slot, float fallback = 0.0f) const;
    int handleX(float frequency, int width) const;
    int handleY(float decibels, int height) const;
    void buildFilterPath(juce::Path& path, float frequency1, float resonance1, float gain1, float frequency2,
                         float resonance2, float gain2, double frequencyScale, double upperFrequency,
                         double maxFrequency);

    // The size, for listener calls from other threads.
    std::atomic<int> viewWidth{0};
    std::atomic<int> viewHeight{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleFilterView)
};
