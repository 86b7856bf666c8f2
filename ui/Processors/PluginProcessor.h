#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Preset/AppProperties.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetManagerDelegate.h"
#include "Processors/HostTransport.h"
#include "Processors/OnlineTexts.h"

namespace ZeloraDSP
{
class DSPKernel;
class ParameterList;
} // namespace ZeloraDSP

// The host-facing processor of a DSP kernel: publishes the kernel's
// parameters as a parameter tree, feeds every change into the kernel, runs
// the kernel once per host block cut at every note event, keeps the plug-in
// state, undo, randomise and the preset manager's delegate operations.
//
// Threads: processBlock runs on the audio thread and never allocates or
// locks; the kernel takes changes from other threads through its own
// hand-over. Everything else runs on the message thread, except
// parameterChanged, which comes on whichever thread changed the parameter.
class PluginProcessor : public juce::AudioProcessor,
                        public PresetManagerDelegate,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::Timer
{
public:
    // Longest stretch one kernel call renders.
    static constexpr int kMaxKernelFrames = 4096;

    // Takes ownership of kernel and preset manager.
    PluginProcessor(ZeloraDSP::DSPKernel* kernel, std::string productCode, PresetManager* presetManager,
                    const BusesProperties& buses);
    ~PluginProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override { return "ZELORA Arpeggiator"; }
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    // While the host bypasses the plug-in: the first bypassed block ends every
    // generated note; then silence and no MIDI, so no note is left hanging
    // downstream whatever the player does meanwhile.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "None"; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // Parameter-tree listener (any thread): sets the plain value into the kernel.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    virtual bool hasKeyboard() const { return false; }
    // Message thread: new random values for every randomisable parameter, as
    // one undo transaction.
    virtual void randomize();

    // PresetManagerDelegate
    void replaceTreeState(juce::ValueTree tree) override;
    void saveFavoritePresets(juce::String favourites) override;
    void retrieveFavoritePresets() override;
    ZeloraDSP::ParameterList* getParameters() override;
    juce::ValueTree getCurrentTreeState() override;

    // 60 Hz, message thread: pushes queued values to the host and serves the
    // preset manager's deferred work.
    void timerCallback() override;

    // Audio thread: the messages [begin, end) of one sub-block, at their
    // positions in the host block (already clamped into it).
    virtual void handleMidiMessages(juce::MidiBufferIterator begin, juce::MidiBufferIterator end, int blockLength);
    // Audio thread: renders at most kMaxKernelFrames frames starting at
    // `offset` in the host buffer.
    virtual void process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset) = 0;
    // Ends every sounding note (any thread).
    virtual void midiPanic();
    // Audio thread: fills `out` with the kernel's generated events.
    virtual void checkOutMidiEvents(juce::MidiBuffer& out);

    void undo();
    void redo();

    // Editor hand-over of parameter values (message thread).
    void setParameterValue(int index, float value, int b = -1);
    void forceParameterRefresh(int index);
    float getParameterValue(int index);
    bool idMatchesParameter(const juce::String& id, int index) const;

    // The host parameter of DSP parameter `index`; null for display-only slots.
    juce::RangedAudioParameter* hostParameter(int index) const;
    ZeloraDSP::DSPKernel* getKernel() const { return kernel; }
    PresetManager* getPresetManager() const { return presetManager; }
    juce::AudioProcessorValueTreeState& getTreeState() { return *treeState; }
    juce::UndoManager& getUndoManager() { return undoManager; }
    // Message thread: the online texts as this instance has them, empty
    // until they arrive. They are the process's, fetched once for every
    // instance; each instance takes them over on its timer.
    const juce::String& getLatestVersion() const { return latestVersion; }
    const juce::String& getHelpUrl() const { return helpUrl; }
    // Message thread: tells its listeners, synchronously on the timer, each
    // time the online texts above have changed.
    juce::ChangeBroadcaster& getOnlineTextsBroadcaster() { return onlineTextsBroadcaster; }
    const std::string& getProductCode() const { return productCode; }

    int currentPage = 0;
    bool editorSizeKnown = false;
    float editorWidth = -1.0f;
    float editorHeight = -1.0f;
    std::atomic<bool> acceptingParameterUpdates{true};

protected:
    // A MIDI position moved into a host block of `blockLength` frames.
    static int positionInBlock(int64_t position, int blockLength);

    // Sets a host parameter to a plain value, notifying host and listeners,
    // unless it already holds about that value. No change gesture.
    void assignHostParameter(int index, float plainValue);

    // Largest MIDI output of one host block that is sent without allocating.
    static constexpr int kMidiOutputBytes = 64 * 1024;

    ZeloraDSP::DSPKernel* kernel = nullptr;
    PresetManager* presetManager = nullptr;
    juce::MidiBuffer outputMidi;

private:
    // A copy of a parameter state whose every value is a finite number inside
    // its parameter's range: a text that is no number, NaN or an infinity
    // becomes the parameter's default, a number outside the range its nearer
    // end. Children for unknown ids stay as they are.
    juce::ValueTree withSafeValues(const juce::ValueTree& tree) const;
    void updateParameters();
    // Takes over online texts that have arrived since the last call.
    void refreshOnlineTexts();
    void renderSubBlock(juce::AudioBuffer<float>& buffer, juce::MidiBufferIterator first, juce::MidiBufferIterator last,
                        int start, int end, int blockLength);

    juce::UndoManager undoManager{30000, 30};
    std::unique_ptr<juce::AudioProcessorValueTreeState> treeState;
    std::string productCode;
    // Per DSP index: the host parameter; null for display-only slots.
    std::vector<juce::RangedAudioParameter*> hostParameters;
    std::map<int, float> pendingParameterValues;
    std::unique_ptr<AppProperties> settings;
    std::shared_ptr<OnlineTexts> onlineTexts;
    int onlineArrivalsSeen = 0;
    juce::String latestVersion, helpUrl;
    juce::ChangeBroadcaster onlineTextsBroadcaster;
    HostTransport hostTransport;
    double timeOrigin = 0.0;
    bool bypassed = false; // audio thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};
