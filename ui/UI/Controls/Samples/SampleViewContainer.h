#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/ListenerBinding.h"
#include "UI/Controls/Samples/SampleView.h"
#include "UI/Controls/UIContainer.h"

namespace ZeloraDSP
{
class Parameter;
class ParameterUI;
} // namespace ZeloraDSP

// One pending change of one of the sample editor's parameters, already
// converted for the view: posted from any thread, taken on the editor tick.
// Two changes between ticks show once, the later one.
struct ParameterUpdateState
{
    PendingValue<float> value;
};

// The sample editor: the sample display bound to eight host parameters of a
// product's sampler, in this order: reverse, amplitude (dB), start, end and
// loop start (%), mode (0, 1, 2), loop (on/off) and crossfade (%).
//
// Host values reach the display on the editor tick. Dragging the start, end
// and loop-start markers writes their parameters (in the undo transaction
// already open). Mode 2 shows no loop; modes 1 and 2 show it without
// crossfade.
//
// The product feeds the sample buffers, read heads and grains, sets its
// sampler as the display's delegate, and may open the file chooser
// (loadSample) or crop the selection (cropSample).
class SampleViewContainer : public UIContainer,
                            public SampleControlViewDelegate,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr size_t kParameterCount = 8;
    enum Role : size_t
    {
        kReverse = 0,
        kAmplitude,
        kStart,
        kEnd,
        kLoopStart,
        kMode,
        kLoop,
        kCrossfade
    };

    // `parameters` holds the eight parameters in the order above (a shorter
    // list binds what it holds).
    SampleViewContainer(ZeloraDSP::ParameterUI* parameter, std::vector<ZeloraDSP::Parameter*> parameters,
                        std::string title);
    ~SampleViewContainer() override;

    void onStartValueChanged(float value) override;
    void onEndValueChanged(float value) override;
    void onLoopStartValueChanged(float value) override;
    // Any thread: stores the converted value for the next tick.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& state) override;
    void setMainColor(juce::Colour colour) override;
    // Applies what changed since the last tick, in parameter order.
    void update() override;

    void setDelegate(SampleViewDelegate* delegate);
    void updateSampleBuf(float** channels, unsigned int numChannels, unsigned long length);
    void updateReadHeads(std::vector<Sampler::ReadPosition> readHeads,
                         std::vector<GranularSampler::GrainPosition> grains);
    // Opens the file chooser ("Open audio file...") without waiting; the
    // chosen file goes to fileChosen.
    void loadSample();
    // The chooser's completion: loads a chosen file; an empty choice (a
    // cancelled chooser) loads nothing.
    void fileChosen(const juce::File& file);
    // Crops the sample to the selection, then selects all of it.
    void cropSample();

    // A plain value of parameter `role` as the display takes it.
    static float convert(size_t role, float plainValue);

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr; // not owned
    SampleView* sampleView = nullptr;                             // owned
    juce::FileChooser* fileChooser = nullptr;                     // owned
    std::vector<ZeloraDSP::Parameter*> parameters;                // the eight, not owned
    // Their ids, made once: the listener call may come on the audio thread,
    // which must not allocate.
    std::array<juce::String, kParameterCount> parameterIds;
    // The host parameters, written through the plain-value helper.
    std::array<ListenerBinding, kParameterCount> bindings;
    int mode = 0;
    int loopSwitch = 0;
    float crossfadeValue = 0.0f;
    std::vector<std::unique_ptr<ParameterUpdateState>> updateStates;

private:
    // The display's loop from the mode, the loop switch and the crossfade.
    void updateCrossfade();
    // Applies one converted value of parameter `role` to the display.
    void apply(size_t role, float value);
    void writeMarker(size_t role, float fraction);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleViewContainer)
};
