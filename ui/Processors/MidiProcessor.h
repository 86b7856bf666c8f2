#pragma once

#include <array>
#include <atomic>

#include "Processors/PluginProcessor.h"

namespace ZeloraDSP
{
class MidiKernel;
}

// What the processor tells the on-screen keyboard and wheels, from the audio
// thread. Implementations only store values and set flags.
class MidiProcessorDelegate
{
public:
    virtual ~MidiProcessorDelegate() = default;
    virtual void noteOnMIDI(int note, bool isOutput) = 0;
    virtual void noteOffMIDI(int note, bool isOutput) = 0;
    virtual void pitchWheelMIDI(float value) = 0; // 0..1
    virtual void modWheelMIDI(float value) = 0;   // 0..1
};

// The keyboard view's side of the processor.
class InstrumentProcessorDelegate : public MidiProcessorDelegate
{
};

// A processor over a MIDI kernel: hands it the output channels, replaces the
// host's MIDI by the kernel's generated events and mirrors MIDI to the
// on-screen keyboard and wheels.
class MidiProcessor : public PluginProcessor
{
public:
    MidiProcessor(ZeloraDSP::MidiKernel* kernel, std::string productCode, PresetManager* presetManager,
                  const BusesProperties& buses);
    ~MidiProcessor() override;

    bool supportsMPE() const override { return true; }
    bool hasKeyboard() const override { return true; }
    virtual bool hasAudioOutput() const { return false; }

    // Message thread. Setting or clearing waits for a call in flight on the
    // audio thread, so the caller may delete the old delegate afterwards.
    void setDelegate(MidiProcessorDelegate* delegate);
    MidiProcessorDelegate* getDelegate() const { return delegate.load(); }

    void handleMidiMessages(juce::MidiBufferIterator begin, juce::MidiBufferIterator end, int blockLength) override;
    void process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset) override;
    void midiPanic() override;
    void checkOutMidiEvents(juce::MidiBuffer& out) override;

    // XY-pad controllers, value -1..1, pad 0 or 1 (audio thread).
    virtual void xAxisValueChanged(float value, uint64_t pad);
    virtual void yAxisValueChanged(float value, uint64_t pad);

protected:
    ZeloraDSP::MidiKernel* midiKernel = nullptr;

private:
    // Holds the delegate for the duration of a few calls on the audio thread.
    class DelegateUse
    {
    public:
        explicit DelegateUse(MidiProcessor& p);
        ~DelegateUse();
        MidiProcessorDelegate* operator->() const { return current; }
        explicit operator bool() const { return current != nullptr; }

    private:
        MidiProcessor& owner;
        MidiProcessorDelegate* current;
    };

    void mirror(const juce::MidiMessageMetadata& message, MidiProcessorDelegate& target);

    std::atomic<MidiProcessorDelegate*> delegate{nullptr};
    std::atomic<int> delegateCallsInFlight{0};
    std::array<float*, 2> outputChannels{};
    int blockLength = 0;
};
