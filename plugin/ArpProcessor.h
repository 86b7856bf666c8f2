#pragma once

#include <cstddef>
#include <memory>

#include "Instrument/MidiEvent.h"
#include "Processors/MidiProcessor.h"

class ArpDSPKernel;
class ArpEditor;
class PluginDesign;

// The product's processor: runs the arpeggiator kernel for every host block
// and plays the generated notes on the preview synthesiser, its delay and
// volume. Turns the XY-pad controllers into host parameter changes.
class ArpProcessor : public MidiProcessor
{
public:
    ArpProcessor(ArpDSPKernel* kernel, std::string productCode, PresetManager* presetManager,
                 const BusesProperties& buses);

    // No input; one stereo output bus "Output".
    static BusesProperties outputBuses();

    bool hasAudioOutput() const override { return true; }

    // The product's own editor (ArpEditor over ArpDesign), wired to this
    // processor's kernel. The caller owns it. When it cannot be built, the
    // generic editor of the parameters instead.
    juce::AudioProcessorEditor* createEditor() override;

    // Renders the kernel for the stretch, then the preview over the notes the
    // kernel generated in it, reading the parameter buffers the kernel has
    // just written for exactly these frames.
    void process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset) override;

    void xAxisValueChanged(float value, uint64_t pad) override;
    void yAxisValueChanged(float value, uint64_t pad) override;

    ArpDSPKernel* getArpKernel() const { return arpKernel; }

protected:
    // The design of each new editor, which takes it over.
    virtual PluginDesign* createDesign();

private:
    // The product's editor, wired up; throws what building it throws.
    std::unique_ptr<ArpEditor> createArpEditor();
    // The preview of [start, end) of the host buffer; `offset` is the first
    // frame of the kernel stretch that holds it.
    void renderPreview(juce::AudioBuffer<float>& buffer, uint64_t start, uint64_t end, uint64_t offset);
    void applyPreviewNote(const ZeloraDSP::MidiEvent& event);
    void assignVoices();
    void chooseLastPlayedVoice();

    ArpDSPKernel* arpKernel = nullptr;
};
