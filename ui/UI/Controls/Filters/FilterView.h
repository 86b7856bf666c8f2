#pragma once

#include <cstdint>

#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "UI/Controls/XYControlView.h"

// The magnitude response of one biquad filter, on a logarithmic frequency
// axis of eleven octaves from 12 Hz and a level axis of +-24 dB.
//
// X is the cutoff frequency in hertz, Y the resonance in decibels. A drag
// sets both: the horizontal position the frequency on the note scale across
// the X parameter's range, the vertical one the resonance linearly. The view
// never springs back. A second, translucent curve shows the response at the
// modulated values the kernel publishes (the X cell as a note number, the Y
// cell in decibels); the label always shows the host values.
//
// The response is computed at a fixed display rate of 44100 Hz. The two
// outlines are a cache: empty means stale, and the next paint rebuilds them.
class FilterView : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    void setType(ZeloraDSP::BiquadFilterType type);
    void setOrder(int order);

    // The frequency parameter moves on the note scale between its settings'
    // limits; any other parameter linearly.
    void updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings) override;
    // Editor tick: a changed modulation cell or a marked change makes the
    // outlines stale and repaints.
    void update() override;

    // The closed response outline at the view's current size, the frequency
    // limited to 12 Hz .. maxFrequency and the resonance to +-24 dB.
    juce::Path drawFilterPath(float frequency, float decibels, double frequencyScale, double upperFrequency,
                              double maxFrequency) const;
    // "F: 1000Hz / Q: 0.00dB".
    void setDescriptionLabelText(float frequency, float resonance);

    // Axis helpers.
    float frequencyValueForLocation(float x) const; // Hz at pixel column x
    float valueAtGridIndex(float octaves) const;    // Hz `octaves` above the left edge
    float locationForDBValue(float decibels) const; // pixel row of a level

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The pitch axis of the frequency controls: MIDI note numbers over
    // 8.175799 Hz. A frequency of 0 or below is the note -1500; a note of
    // -1500 or below is 0 Hz, one above 1499 the frequency of note 1499.
    static float noteForFrequency(float frequency);
    static float frequencyForNote(float note);
    // The level of a linear magnitude. A magnitude of 0 (a notch on a pixel
    // column) has no finite level: it is floored far below any view.
    static double decibelsOf(double magnitude);
    // `value` limited to lo..hi; a value that is not a number gives lo.
    static float limited(float value, float lo, float hi);

    static constexpr float kDisplaySampleRate = 44100.0f;
    static constexpr double kFrequencyScale = 1.0 / 22050.0; // to a fraction of the display's Nyquist
    static constexpr double kUpperFrequency = 22050.0;
    static constexpr double kMaxFrequency = 44100.0 / 2.01; // just below the display's Nyquist
    static constexpr double kFloorDecibels = -200.0;

    ZeloraDSP::BiquadFilterType filterType = ZeloraDSP::BiquadFilterType::LowPass;
    int filterOrder = 1;                     // the magnitude is raised to this power
    float minFrequency = 12.0f;              // Hz at the left edge
    std::uint64_t octaveCount = 11;          // octaves across the width
    float decibelRange = 24.0f;              // level at the top edge; the bottom is its negative
    juce::Label* descriptionLabel = nullptr; // owned
    juce::Path responsePath;                 // at the host values
    juce::Path modulationPath;               // at the modulated values

private:
    // Builds the outline into `path`, reusing its storage.
    void buildFilterPath(juce::Path& path, float frequency, float decibels, double frequencyScale,
                         double upperFrequency, double maxFrequency) const;
    void clearPaths();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterView)
};
