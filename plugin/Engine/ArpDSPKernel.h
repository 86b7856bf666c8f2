#pragma once
#include "ArpPolySynth.h"
#include "ModulationDestinations.h"
#include "SuperArpStage.h"
#include "SynthDelay.h"

#include "Common/Modulation/ModulationHelper.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterRamper.h"
#include "Common/ProcessBlock/Mix/Gain.h"
#include "Common/ProcessBlock/Oscillators/Lfo2.h"
#include "Common/ProcessBlock/Sync/Clock.h"
#include "Common/Stages/CurveSequencerStage.h"
#include "Instrument/MidiKernel.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The arpeggiator's DSP engine. Owns the reset clock, the arpeggiator stage,
// the motion sequencer, two LFOs, the mod wheel and XY routes, the product's
// parameter table and the preview synthesiser with its delay and volume.
//
// Per sub-block the processor hands the MIDI over (sendMIDIEvent), then calls
// process, which renders the parameter ramps, runs the modulators and the
// arpeggiator stage and appends to `outputEvents`: the generated notes, each
// followed by the last expression messages of its channel, then the input's
// non-note messages in arrival order.
//
// Threads: every change from outside (parameters, MIDI, panic, clear) goes
// through the kernel frame's hand-over, so updateParameter, handleMIDIEvent
// and midiPanic below only ever run on the audio thread once playback has
// started, and nothing here needs a lock. No call on the audio thread
// allocates: every list is reserved at construction.
class ArpDSPKernel : public ZeloraDSP::MidiKernel
{
public:
    static constexpr unsigned long kBufferSize = 4096;
    static constexpr int kNodeCount = 12;
    static constexpr int kLfoCount = 2;
    // Input messages queued for the output of one block; more are dropped.
    static constexpr size_t kPendingCapacity = 4096;
    // Output events reserved: every generated entry with its channel's three
    // expression messages, plus the queued input.
    static constexpr size_t kOutputCapacity = ZeloraDSP::Arpeggiator::kReservedOutputNotes * 4 + kPendingCapacity;

    ArpDSPKernel();
    ~ArpDSPKernel() override;

    float getFineTunedRandomize(std::map<int, float> drawn, int id, float value) override;
    void setup() override;
    void process(unsigned long frames, unsigned long offset, long voice) override;
    int getLatency() override { return 0; }

    ZeloraDSP::ParameterBufferList& getParameterBuffers() { return parameterBuffers; }
    SuperArpStage& getArpStage() { return *arpStage; }
    ZeloraDSP::CurveSequencerStage& getSequencerStage() { return *sequencerStage; }
    ZeloraDSP::Clock& getResetClock() { return *resetClock; }
    ZeloraDSP::Lfo2& getLfo(int lfo) { return *lfos[static_cast<size_t>(lfo)]; }
    const float* getLfoBuffer(int lfo) const { return lfoBuffers[static_cast<size_t>(lfo)].get(); }
    bool isLfoOn(int lfo) const { return lfoStates[static_cast<size_t>(lfo)]; }
    const ZeloraDSP::ModulationNode& getNode(int node) const { return modulationNodes[static_cast<size_t>(node)]; }
    ModulationDestinations& getDestinations(int modulator)
    {
        return *modulationDestinations[static_cast<size_t>(modulator)];
    }
    const float* getResetBuffer() const { return resetBuffer.get(); }
    const float* getSequencerBuffer() const { return sequencerBuffer.get(); }
    const float* getNoteStartBuffer() const { return noteStartBuffer.get(); }
    // The shaped mod-wheel value the ramp heads for.
    float getModWheelTarget() const { return modWheelRamper->target.load(std::memory_order_relaxed); }
    int getTriggerNote() const { return triggerNote; }
    int getResetNote() const { return resetNote; }
    int getResetTarget() const { return resetTarget; }
    bool areNotesReleased() const { return notesReleased; }

    // The generated notes held now, kept by the processor's preview road.
    ZeloraDSP::NotesState previewNotes;
    std::unique_ptr<ArpPolySynth> synth;
    std::unique_ptr<SynthDelay> delay;
    std::unique_ptr<ZeloraDSP::Gain> gain;
    bool synthState = true;

protected:
    void clear() override;
    // Clears the held notes and the preview, and ends every generated note.
    void midiPanic() override;
    void handleMIDIEvent(unsigned char* bytes, long long timeStamp, long long samplePosition) override;
    void updateParameter(unsigned long index, float value) override;

    void didAddNote(long long timeStamp) override;
    void updateModWheelState() override;
    void checkNotesStateUpdate() override;

private:
    // Reset-target bits.
    enum ResetTargetBit : int
    {
        kResetArpeggiator = 1,
        kResetLfo1 = 2,
        kResetLfo2 = 4,
        kResetSequencer = 8,
    };

    // The last expression message per channel, one slot per kind in status
    // order: controller 74/75, channel pressure, pitch bend.
    struct ExpressionSlot
    {
        ZeloraDSP::MidiEvent event;
        bool stored = false;
    };
    static constexpr int kExpressionKinds = 3;

    // For reading: modulation asks the list for its own writable copy.
    float* buffer(int index) { return parameterBuffers.readBuffer(0, static_cast<unsigned long>(index)); }
    float* selectedResetSignal();
    void runResetClock(unsigned long frames, unsigned long offset);
    void runModulation(unsigned long frames, unsigned long offset, float* reset);
    void runLfo(int lfo, unsigned long frames, unsigned long offset, float* reset);
    // The node with its amount buffer as it reads now.
    ZeloraDSP::ModulationNode& takeAmount(int node);
    // `sourceConstant`: the source holds its first value over the block.
    void modulate(int node, unsigned long frames, float* source, int list, bool sourceConstant = false);
    void emitOutput(unsigned long offset);
    void storeExpression(const ZeloraDSP::MidiEvent& event);
    void publishFeedback(unsigned long frames);
    void writeCell(int index, float value, int slot = 0);
    void setLfoState(int lfo, bool on);

    ZeloraDSP::ParameterBufferList parameterBuffers;
    std::unique_ptr<ZeloraDSP::Clock> resetClock;
    std::unique_ptr<SuperArpStage> arpStage;
    std::unique_ptr<ZeloraDSP::CurveSequencerStage> sequencerStage;
    std::array<bool, kLfoCount> lfoStates{};
    std::vector<std::unique_ptr<ZeloraDSP::Lfo2>> lfos;
    std::array<std::unique_ptr<float[]>, kLfoCount> lfoBuffers;
    std::array<ZeloraDSP::ModulationNode, kNodeCount> modulationNodes{};
    std::unique_ptr<ZeloraDSP::ParameterRamper> modWheelRamper;
    bool notesReleased = true;
    std::vector<std::unique_ptr<ModulationDestinations>> modulationDestinations;
    bool destinationsBound = false;
    std::unique_ptr<float[]> modulationBuffer;
    std::unique_ptr<float[]> resetBuffer;
    std::unique_ptr<float[]> sequencerBuffer;
    std::unique_ptr<float[]> noteStartBuffer;
    int64_t lastNoteTime = 0;
    bool hasLastNoteTime = false;
    std::vector<ZeloraDSP::MidiEvent> pendingEvents;
    std::array<std::array<ExpressionSlot, kExpressionKinds>, kChannels> expressionEvents{};
    int triggerNote = 2;
    int resetNote = 0;
    int resetTarget = 0;
};
