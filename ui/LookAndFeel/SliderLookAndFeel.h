#pragma once

#include <string>
#include <vector>

#include "LookAndFeel/CommonLookAndFeel.h"

// Draws the knobs (rotary sliders) and linear sliders of the parameter
// controls: a ring open at the value, or a filled bar, in the main colour;
// the value as text or as a pictogram; the greyed state; and the kernel's
// live modulation as an arc outside the ring or a thin bar in the fill.
//
// The owning slider control writes mainColor, isGrey, valueText,
// valueStrings and fromCentre, sets the slider style on its juce::Slider and
// calls setModulatedValue from its timer update. useImage and imageName pick
// a pictogram instead of the value text.
//
// The ring, the fill, the modulation and the pictogram are cached paths,
// rebuilt only when the slider's value, its bounds, the grey state or the
// modulation changes.
class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    // The waveforms a "waveform..." pictogram can morph between.
    enum class Oscillators
    {
        cos = 0,
        sin = 1,
        tri = 2,
        saw = 3,
        sqr = 4
    };

    SliderLookAndFeel() = default;
    ~SliderLookAndFeel() override = default;

    juce::String valueText; // when not empty, shown instead of the value
    // Texts by integer value: the value shown is the entry at the value
    // truncated (a value past the list shows its own text).
    std::vector<std::string> valueStrings;
    bool useImage = false;   // a knob shows the pictogram `imageName` instead of text
    bool fromCentre = false; // a horizontal slider fills from its centre, with a thumb line and no text
    // "doublefilter", "shape", "warmth", or "waveform" optionally followed by
    // "|"-separated oscillators ("cos", "sin", "tri", "saw", "sqr") and "duty".
    std::string imageName;

    // The cache's key and contents.
    float lastValue = 0.0f;
    bool isModulated = false;
    float modulatedValue = 0.0f; // 0..1
    struct Bounds
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Bounds&) const = default;
    } lastBounds;
    bool lastGrey = false;     // grey state the cached paths were built for
    juce::Path mainPath;       // ring with its dot, or the linear fill
    juce::Path imagePath;      // the pictogram
    juce::Path modulationPath; // the modulation arc or bar

    juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    // The kernel's modulated value (0..1) and whether modulation is on now;
    // empties the cached paths so that the next paint rebuilds them.
    void setModulatedValue(float value, bool isOn);
    // valueText, else the valueStrings entry, else the parameter's text of the value.
    std::string textValue(juce::Slider& slider);

    // Pictograms, drawn in the knob's box in the current colour.
    void drawImage(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawDoubleFilter(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawShape(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawWarmth(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    // Morphs across `oscillators` with the value; with `duty`, the last part
    // of the range narrows the square's pulse. One oscillator is drawn
    // alone; none draws nothing.
    void drawWaveForm(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider,
                      const std::vector<Oscillators>& oscillators, bool duty);

private:
    // Empties the cached paths when the value, the bounds or the grey state
    // differ from those they were built for.
    void checkCache(juce::Slider& slider, int x, int y, int width, int height);
};
