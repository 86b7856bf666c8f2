/*
 * The arpeggiator's audio-thread kernel. Each block it checks out the parameter buffers and brings
 * the clocks up to date with the host context. It then runs the reset clock and the modulation
 * nodes (sequencer, mod wheel, XY pads, LFOs), which write into those buffers. The arpeggiator
 * stage then reads the modulated buffers, and the generated notes plus forwarded MIDI go to
 * outputEvents. updateParameter sends each parameter change to the kernel state, a stage, the LFOs
 * or the delay. handleMIDIEvent keeps the trigger and reset notes for itself and queues non-note
 * messages for output. One-shot buffers are cleared at the end of every block.
 */
#include "ArpDSPKernel.h"

#include "ArpConstants.h"
#include "ArpParameterIndex.h"
#include "ArpParameterList.h"
#include "ArpRandomizeRules.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/IndexRounding.h"
#include "Instrument/TensionCurve.h"

#include <algorithm>
#include <cmath>

using namespace ZeloraDSP;
using namespace ArpParameterIndex;

namespace
{
// The nodes' destination parameters, amount parameters and destination lists.
constexpr int kNodeDestination[ArpDSPKernel::kNodeCount] = {
    kLfo1Destination1,      kLfo1Destination2,      kLfo2Destination1,     kLfo2Destination2,
    kSequencerDestination1, kSequencerDestination2, kModWheelDestination1, kModWheelDestination2,
    kXAxis1Destination,     kYAxis1Destination,     kXAxis2Destination,    kYAxis2Destination};
// All three tables are indexed by node: 0-1 LFO 1, 2-3 LFO 2, 4-5 sequencer, 6-7 mod wheel, 8-11
// XY pads.
constexpr int kNodeAmount[ArpDSPKernel::kNodeCount] = {
    kLfo1Amount1,     kLfo1Amount2,     kLfo2Amount1,  kLfo2Amount2,  kSequencerAmount1, kSequencerAmount2,
    kModWheelAmount1, kModWheelAmount2, kXAxis1Amount, kYAxis1Amount, kXAxis2Amount,     kYAxis2Amount};
constexpr int kNodeList[ArpDSPKernel::kNodeCount] = {kModulatorLfo1,       kModulatorLfo1,       kModulatorLfo2,
                                                     kModulatorLfo2,       kModulatorSequencer,  kModulatorSequencer,
                                                     kModulatorModWheelXY, kModulatorModWheelXY, kModulatorModWheelXY,
                                                     kModulatorModWheelXY, kModulatorModWheelXY, kModulatorModWheelXY};
// Sources of the XY nodes 8 to 11.
constexpr int kPadSource[4] = {kXAxis1, kYAxis1, kXAxis2, kYAxis2};

// Per LFO (0 = LFO 1).
constexpr int freeRateParam[ArpDSPKernel::kLfoCount] = {kLfo1FreeRate, kLfo2FreeRate};
constexpr int syncRateParam[ArpDSPKernel::kLfoCount] = {kLfo1SyncRate, kLfo2SyncRate};
constexpr int syncOffsetParam[ArpDSPKernel::kLfoCount] = {kLfo1TimeOffset, kLfo2TimeOffset};
constexpr int timeShapeParam[ArpDSPKernel::kLfoCount] = {kLfo1TimeShape, kLfo2TimeShape};
constexpr int smoothParam[ArpDSPKernel::kLfoCount] = {kLfo1Smooth, kLfo2Smooth};
constexpr int lfoMeterParam[ArpDSPKernel::kLfoCount] = {kLfo1Meter, kLfo2Meter};

// The motion sequencer stage's parameter-type map.
constexpr std::pair<uint64_t, uint64_t> kSequencerMap[] = {
    {kSequencerState, CurveSequencerStage::kEnabled},
    {kSequencerRandomness, CurveSequencerStage::kRandomness},
    {kSequencerLength, CurveSequencerStage::kLength},
};

// Nearest integer, halves away from zero; 0 for what no int can hold.
int roundedInt(float value)
{
    const float rounded = roundToIndex(value);
    // NaN fails the < test, so NaN and values of magnitude 1e9 or more return 0 rather than
    // reaching an out-of-range cast.
    if (!(std::fabs(rounded) < 1.0e9f))
        return 0;
    return static_cast<int>(rounded);
}

// NaN counts as on.
bool isOn(float value)
{
    return roundToIndex(value) != 0.0f;
}

// The node whose destination a parameter sets; -1 for none.
int nodeForDestination(unsigned long index)
{
    // A linear search over the 12 destination parameters; the first match wins.
    for (int node = 0; node < ArpDSPKernel::kNodeCount; ++node)
        if (static_cast<unsigned long>(kNodeDestination[node]) == index)
            return node;
    return -1;
}

// Slot of an expression message in a channel's table; -1 for other messages.
int expressionKind(const MidiEvent& event)
{
    switch (event.status & 0xF0)
    {
    case 0xB0:
        // CC 74 and CC 75 share slot 0, so whichever arrived last is the one kept. Channel
        // pressure uses slot 1 and pitch bend slot 2.
        return event.data1 == 74 || event.data1 == 75 ? 0 : -1;
    case 0xD0:
        return 1;
    case 0xE0:
        return 2;
    default:
        return -1;
    }
}

float peakOf(const float* buffer, unsigned long frames)
{
    float m = 0.0f;
    SignalProcessing::max(buffer, &m, frames);
    return m;
}
} // namespace

// Construction order matters: the parameter list is allocated before the synthesiser that is given
// the parameter buffers, and initParameters runs last, after every object it may update exists.
ArpDSPKernel::ArpDSPKernel() : parameterBuffers(kParameterCount)
{
    // The reset clock; its defaults are the stage clock's: synced, chance
    // 100 %, 4 steps per beat, 96 ticks per beat, 250 ms, 120 BPM.
    resetClock = std::make_unique<Clock>();
    arpStage = std::make_unique<SuperArpStage>(arpModes);
    sequencerStage = std::make_unique<CurveSequencerStage>();

    lfos.reserve(kLfoCount);
    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        lfos.push_back(std::make_unique<Lfo2>());
        lfoBuffers[static_cast<size_t>(lfo)] = std::make_unique<float[]>(kBufferSize);
    }

    modWheelRamper = std::make_unique<ParameterRamper>();

    modulationDestinations.reserve(ModulationDestinations::kModulatorCount);
    modulationBuffer = std::make_unique<float[]>(kBufferSize);
    resetBuffer = std::make_unique<float[]>(kBufferSize);
    sequencerBuffer = std::make_unique<float[]>(kBufferSize);
    noteStartBuffer = std::make_unique<float[]>(kBufferSize);

    pendingEvents.reserve(kPendingCapacity);
    outputEvents.reserve(kOutputCapacity);

    delay = std::make_unique<SynthDelay>();
    gain = std::make_unique<Gain>();

    allocParameters(new ArpParameterList());

    synth = std::make_unique<ArpPolySynth>(&parameterBuffers, ArpPolySynth::kVoiceCount);

    for (const auto& [index, type] : SuperArpStage::kParameterMap)
        arpStage->setParameterType(index, type);
    for (const auto& [index, type] : kSequencerMap)
        sequencerStage->setParameterType(index, type);
    arpStage->enabled = true;

    ModulationDestination::ratioFactor = 0.01f;

    for (auto& lfo : lfos)
    {
        lfo->setSmoothingEnabled(true);
        lfo->setFilterEnabled(true);
        lfo->setTrigger(true);
    }

    // One destination list per modulator, pushed in enum order, so kNodeList values index straight
    // into this vector.
    for (int k = 0; k < ModulationDestinations::kModulatorCount; ++k)
        modulationDestinations.push_back(std::make_unique<ModulationDestinations>(static_cast<EModulator>(k)));

    parameterBuffers.setModulatedParameters(modulatedParameters, 1);

    initParameters();
}

ArpDSPKernel::~ArpDSPKernel()
{
    // The synthesiser reads the parameter buffers: it goes first.
    arpStage.reset();
    sequencerStage.reset();
    resetClock.reset();
    lfos.clear();
    modulationDestinations.clear();
    synth.reset();
    delay.reset();
    gain.reset();
    modWheelRamper.reset();
}

float ArpDSPKernel::getFineTunedRandomize(std::map<int, float> drawn, int id, float value)
{
    return ArpRandomizeRules::fineTune(drawn, id, value);
}

void ArpDSPKernel::clear()
{
    synth->clear();
    delay->clear();
    gain->clear();
}

void ArpDSPKernel::midiPanic()
{
    MidiKernel::midiPanic();
    // In MIDI-trigger mode nothing else would end the sounding notes.
    arpStage->getArpeggiator().allNotesOff(0);
}

void ArpDSPKernel::setup()
{
    MidiKernel::setup();
    arpStage->init(sampleRate);
    sequencerStage->init(sampleRate);
    resetClock->init(1, sampleRate);
    for (auto& lfo : lfos)
        lfo->init(1, sampleRate);
    // Binding happens only on the first setup; later calls, for example after a sample-rate
    // change, reinitialise the DSP but keep the existing bindings.
    if (!destinationsBound)
    {
        for (auto& list : modulationDestinations)
            ModulationDestinations::bind(*list, *parameters, &parameterBuffers);
        destinationsBound = true;
    }
    // The sequencer's curves are drawn exactly; its 1 ms crossfade would round them.
    sequencerStage->setSmoothDuration(0.0f);
    synth->init(channelCount, sampleRate);
    delay->init(channelCount, sampleRate);
    gain->init(channelCount, sampleRate);
}

void ArpDSPKernel::didAddNote(long long timeStamp)
{
    // The notes of a chord share a time stamp and mark one start.
    if (hasLastNoteTime && timeStamp == lastNoteTime)
        return;
    // The mark is always written at frame 0 of the block. Example: three chord notes stamped 1000
    // give one mark; a later note stamped 1010 gives another. process clears the buffer after the
    // sequencer has read it.
    noteStartBuffer[0] = 1.0f;
    lastNoteTime = timeStamp;
    hasLastNoteTime = true;
}

void ArpDSPKernel::updateModWheelState()
{
    const float shaped = tensionCurve(modWheel, modWheelCurve);
    // A new ramp is requested only when the shaped value differs from the current target, so
    // repeated identical values do not restart the ramp.
    if (shaped != modWheelRamper->target.load(std::memory_order_relaxed))
        modWheelRamper->requestRamp(shaped);
}

void ArpDSPKernel::checkNotesStateUpdate()
{
    Arpeggiator& arp = arpStage->getArpeggiator();
    arp.setNotesState(&notes);
    if (notesReleased)
    {
        // The first notes after a full release start the arpeggio over.
        arpStage->getClock().freeCounter = 0;
        arp.restart();
        notesReleased = false;
    }
    // The flag is set on any call that sees no held notes. The next call then zeroes the clock and
    // restarts the arpeggiator, so it starts over when notes return. While the notes stay empty,
    // each later call restarts again.
    if (notes.notes.empty())
        notesReleased = true;
}

float* ArpDSPKernel::selectedResetSignal()
{
    return arpStage->getResetMode() == 1 ? arpStage->getMidiResetBuffer() : resetBuffer.get();
}

void ArpDSPKernel::process(unsigned long frames, unsigned long offset, long voice)
{
    // Every scratch buffer holds kBufferSize frames, so longer requests are cut to that size.
    frames = std::min(frames, kBufferSize);
    MidiKernel::process(frames, offset, voice);
    if (frames == 0)
    {
        // Nothing to render; what is due still leaves.
        emitOutput(offset);
        return;
    }

    parameters->checkOutBuffers(frames, &parameterBuffers);

    resetClock->updateContext(musicalContext, transportState);
    sequencerStage->updateContext(musicalContext, transportState);
    arpStage->updateContext(musicalContext, transportState);

    // The reset signal is produced before modulation so the sequencer and LFOs can use it in this
    // block. Modulation writes the parameter buffers before the arpeggiator stage reads them.
    runResetClock(frames, offset);
    float* reset = selectedResetSignal();
    runModulation(frames, offset, reset);

    arpStage->resetFlag = (resetTarget & kResetArpeggiator) != 0;
    arpStage->resetClockInput = resetBuffer.get();
    arpStage->process(parameterBuffers, frames, offset);

    emitOutput(offset);

    // The note-start marks and the MIDI trigger and reset pulses last one block; clearing them
    // here means each press acts only once. Feedback is published only while the editor is open.
    std::fill(noteStartBuffer.get(), noteStartBuffer.get() + frames, 0.0f);
    if (editorOpen.load(std::memory_order_relaxed))
        publishFeedback(frames);
    std::fill(arpStage->getMidiTriggerBuffer(), arpStage->getMidiTriggerBuffer() + frames, 0.0f);
    std::fill(arpStage->getMidiResetBuffer(), arpStage->getMidiResetBuffer() + frames, 0.0f);
}

void ArpDSPKernel::runResetClock(unsigned long frames, unsigned long offset)
{
    if (resetTarget <= 0)
    {
        std::fill(resetBuffer.get(), resetBuffer.get() + frames, 0.0f);
        return;
    }
    // One tick before each boundary of the reset grid, so the reset is in
    // place when the step on the boundary fires.
    const float bars = buffer(kResetRate)[0];
    // Example: kResetRate 1 gives 0.25 steps per beat, one reset every four beats; 0.5 gives one
    // every two beats. The rate is read from the block's first frame only.
    resetClock->stepsPerBeat = 0.25 / static_cast<double>(bars);
    resetClock->synced = true;
    resetClock->tickOffset = -1;
    resetClock->process(resetBuffer.get(), frames, offset, nullptr);
}

ModulationNode& ArpDSPKernel::takeAmount(int node)
{
    // Taken now, not at the block's start: an earlier node may have
    // modulated this amount since.
    ModulationNode& n = modulationNodes[static_cast<size_t>(node)];
    n.amountBuffer = buffer(kNodeAmount[node]);
    n.amountConstant = parameterBuffers.isConstant(0, static_cast<unsigned long>(kNodeAmount[node]));
    return n;
}

void ArpDSPKernel::modulate(int node, unsigned long frames, float* source, int list, bool sourceConstant)
{
    ModulationNode& n = takeAmount(node);
    n.sourceConstant = sourceConstant;
    ModulationHelper::processDestinations(n, frames, source, modulationBuffer.get(),
                                          modulationDestinations[static_cast<size_t>(list)].get(), false, 1.0f);
}

void ArpDSPKernel::runModulation(unsigned long frames, unsigned long offset, float* reset)
{
    // Every amount buffer is taken at the block's start; takeAmount fetches it again just before
    // each node runs.
    for (int node = 0; node < kNodeCount; ++node)
        modulationNodes[static_cast<size_t>(node)].amountBuffer = buffer(kNodeAmount[node]);

    // Motion sequencer.
    sequencerStage->process(sequencerBuffer.get(), frames, offset, buffer(kSequencerStepsPerBeat),
                            noteStartBuffer.get(), noteStartBuffer.get(), buffer(kSequencerRandomness),
                            (resetTarget & kResetSequencer) != 0 ? reset : nullptr);
    modulate(4, frames, sequencerBuffer.get(), kNodeList[4]);
    modulate(5, frames, sequencerBuffer.get(), kNodeList[5]);

    // Mod wheel: both nodes read the ramp in turn, each advancing it.
    const auto rampFrames = static_cast<unsigned long>(std::trunc(sampleRate * 0.02));
    modWheelRamper->applyRequest(rampFrames, false);
    // A node that reaches no destination leaves the ramp unrendered.
    for (int node = 6; node <= 7; ++node)
    {
        ModulationDestinations* list = modulationDestinations[static_cast<size_t>(kNodeList[node])].get();
        if (!ModulationHelper::reachesDestination(takeAmount(node), frames, list))
        {
            // Skipping moves the ramp on by the same frames that getAndStep would, so its position
            // does not depend on whether a node is routed.
            modWheelRamper->skip(frames);
            continue;
        }
        bool changed = false;
        float* wheel = modWheelRamper->getAndStep(frames, changed);
        modulate(node, frames, wheel, kNodeList[node], modWheelRamper->holdsConstant(frames));
    }

    // XY pads.
    for (int pad = 0; pad < 4; ++pad)
    {
        const auto source = static_cast<unsigned long>(kPadSource[pad]);
        const bool constant = parameterBuffers.isConstant(0, source);
        // Node 8 + pad takes its source straight from the pad's axis parameter buffer. The source
        // is marked constant when that buffer holds one value for the block.
        modulate(8 + pad, frames, buffer(kPadSource[pad]), kNodeList[8 + pad], constant);
    }

    float* cell = feedbackCells[kSequencerFeedback];
    if (cell != nullptr)
    {
        // The first cell slot holds the sequencer's position and the second its current value.
        writeFeedback(cell, sequencerStage->getPosition());
        writeFeedback(cell + 1, sequencerStage->getValue());
    }

    // LFO 2 runs before LFO 1; nodes that run later read buffers that earlier nodes may already
    // have modulated.
    runLfo(1, frames, offset, reset);
    runLfo(0, frames, offset, reset);
}

void ArpDSPKernel::runLfo(int lfo, unsigned long frames, unsigned long offset, float* reset)
{
    const auto l = static_cast<size_t>(lfo);
    if (!lfoStates[l])
        return;
    Lfo2& oscillator = *lfos[l];
    oscillator.processContext(musicalContext, transportState, offset);
    // Slots over the buffers as read now, marked where they hold one value.
    auto slot = [&](int index) {
        const bool constant = parameterBuffers.isConstant(0, static_cast<unsigned long>(index));
        return ParameterSlot::fromBuffer(buffer(index), constant);
    };
    Lfo2Parameters p;
    p.freeRate = slot(freeRateParam[l]);
    p.syncRate = slot(syncRateParam[l]);
    p.timeOffset = slot(syncOffsetParam[l]);
    p.timeShape = slot(timeShapeParam[l]);
    p.smooth = slot(smoothParam[l]);
    p.triggerBuffer = reset;
    // Offset 0 because lfoBuffers start at the block's first frame. The reset signal doubles as
    // the LFO's retrigger input, and both of the LFO's nodes read the same output.
    oscillator.process(lfoBuffers[l].get(), frames, 0, p);
    const int first = 2 * lfo;
    modulate(first, frames, lfoBuffers[l].get(), kNodeList[first]);
    modulate(first + 1, frames, lfoBuffers[l].get(), kNodeList[first + 1]);
}

void ArpDSPKernel::emitOutput(unsigned long offset)
{
    NotesStateArpeggiatorOut& generated = arpStage->getArpeggiator().getOutputNotes();
    for (const Note& note : generated.notes)
    {
        // note.offset is relative to the block, so adding `offset` gives a position in the host
        // buffer.
        const int64_t time = note.offset + static_cast<int64_t>(offset);
        // A pitch outside 0..127 has no MIDI byte: the note is not sent.
        const auto event = MidiEvent::forNote(note, time);
        if (!event)
            continue;
        outputEvents.push_back(*event);
        // Each note is followed by the channel's last stored CC 74/75, pressure and bend, stamped
        // at the note's time. These come from earlier blocks, because this block's pending
        // messages are stored only after the notes.
        for (const ExpressionSlot& slot : expressionEvents[note.channel & 0x0F])
        {
            if (!slot.stored)
                continue;
            MidiEvent copy = slot.event;
            copy.time = time;
            outputEvents.push_back(copy);
        }
    }
    // This marks the generated notes as handled, so the next call does not send them again.
    generated.notesProcessed();

    // Incoming non-note messages go out in arrival order and also update the expression table for
    // later notes. Clearing the list keeps its reserved capacity.
    for (const MidiEvent& event : pendingEvents)
    {
        outputEvents.push_back(event);
        storeExpression(event);
    }
    pendingEvents.clear();
}

void ArpDSPKernel::storeExpression(const MidiEvent& event)
{
    const int kind = expressionKind(event);
    if (kind < 0)
        return;
    // One slot per channel (low nibble) and kind; a newer message of the same kind replaces the
    // older one.
    ExpressionSlot& slot = expressionEvents[event.status & 0x0F][static_cast<size_t>(kind)];
    slot.event = event;
    slot.stored = true;
}

void ArpDSPKernel::writeCell(int index, float value, int slot)
{
    float* cell = feedbackCells[static_cast<size_t>(index)];
    if (cell != nullptr)
        writeFeedback(cell + slot, value);
}

void ArpDSPKernel::publishFeedback(unsigned long frames)
{
    fillModulationFeedbacks(&parameterBuffers, modulatedParameters);
    writeCell(kModWheelFeedback, modWheel);
    for (int lfo = 0; lfo < kLfoCount; ++lfo)
        writeCell(lfoMeterParam[lfo], lfoBuffers[static_cast<size_t>(lfo)][0]);

    // Without a reset target the reset clock's buffer is silent.
    if (resetTarget > 0 || arpStage->getResetMode() == 1)
    {
        // Only a positive peak is written; a quiet block leaves the cell as it was.
        const float resetPeak = peakOf(selectedResetSignal(), frames);
        if (resetPeak > 0.0f)
            writeCell(kResetFeedback, resetPeak);
    }
    if (arpStage->getTriggerPeak() > 0.0f)
        writeCell(kTriggerFeedback, arpStage->getTriggerPeak());
    if (arpStage->getGatedPeak() == 1.0f)
        writeCell(kPatternFeedback, 1.0f);
}

void ArpDSPKernel::setLfoState(int lfo, bool on)
{
    const auto l = static_cast<size_t>(lfo);
    // Switching off clears the oscillator and zeroes the whole buffer, so the meter feedback,
    // which reads frame 0, shows 0 while runLfo skips this LFO.
    if (!on)
    {
        lfos[l]->clear();
        std::fill(lfoBuffers[l].get(), lfoBuffers[l].get() + kBufferSize, 0.0f);
    }
    lfoStates[l] = on;
}

void ArpDSPKernel::updateParameter(unsigned long index, float value)
{
    const int n = roundedInt(value);
    if (const int node = nodeForDestination(index); node >= 0)
    {
        // A destination parameter only moves its node to a new target; no stage gets the value.
        modulationNodes[static_cast<size_t>(node)].destinationIndex = n;
        return;
    }
    if (index >= static_cast<unsigned long>(kStep01Curve) && index <= static_cast<unsigned long>(kStep16Value))
    {
        // Step parameters come in pairs, curve then value. Example: index kStep01Curve + 5 gives
        // step 2, and since 5 is odd it sets the value. Curves are clamped into kHold..kSCurve.
        const unsigned long step = (index - kStep01Curve) / 2;
        if ((index - kStep01Curve) % 2 == 1)
            sequencerStage->setStepValue(step, value);
        else
            sequencerStage->setStepCurve(
                step, static_cast<CurveSequencer::CurveMode>(std::clamp(n, static_cast<int>(CurveSequencer::kHold),
                                                                        static_cast<int>(CurveSequencer::kSCurve))));
        return;
    }

    switch (index)
    {
    case kResetTarget:
        resetTarget = n;
        // Each reset-target bit also sets whether the matching LFO restarts on the reset signal.
        lfos[0]->setTrigger((resetTarget & kResetLfo1) != 0);
        lfos[1]->setTrigger((resetTarget & kResetLfo2) != 0);
        break;
    case kResetMidiNote:
        resetNote = n;
        break;
    case kTriggerMidiNote:
        // A held trigger key released after the change would arrive as an
        // ordinary note: end what it started now.
        if (n != triggerNote && arpStage->getTriggerMode() == SuperArpStage::kTriggerMidiNote)
            arpStage->getArpeggiator().allNotesOff(0);
        triggerNote = n;
        break;
    case kLfo1State:
    case kLfo2State:
        setLfoState(index == kLfo1State ? 0 : 1, isOn(value));
        break;
    case kLfo1SyncMode:
    case kLfo2SyncMode:
        lfos[index == kLfo1SyncMode ? 0 : 1]->setSyncMode(
            static_cast<Lfo2::SyncMode>(std::clamp(n, static_cast<int>(Lfo2::kFree), static_cast<int>(Lfo2::kBeat))));
        break;
    case kLfo1NoTriplets:
    case kLfo2NoTriplets:
        lfos[index == kLfo1NoTriplets ? 0 : 1]->setNoTriplets(isOn(value));
        break;
    case kLfo1Waveform:
    case kLfo2Waveform:
        // Only 1 to 5 name a waveform; any other value falls back to sine.
        lfos[index == kLfo1Waveform ? 0 : 1]->setType(n >= 1 && n <= 5 ? static_cast<Lfo2::Type>(n) : Lfo2::kSine);
        break;
    case kSequencerMode:
        sequencerStage->setMotionMode(static_cast<CurveSequencerStage::MotionMode>(n), true);
        break;
    case kModWheelCurve:
        modWheelCurve = value;
        updateModWheelState();
        break;
    case kSynthState:
        // Switching the preview on or off drops its pending notes, so no note from before the
        // switch keeps sounding.
        previewNotes.removeAll();
        synthState = isOn(value);
        break;
    default:
        // Everything else goes to the arpeggiator stage, the sequencer stage and the delay in
        // turn; each one reacts only to the parameters it knows.
        arpStage->updateParameter(index, value);
        sequencerStage->updateParameter(index, value);
        delay->updateParameter(index, value);
        break;
    }
}

void ArpDSPKernel::handleMIDIEvent(unsigned char* bytes, long long timeStamp, long long samplePosition)
{
    const uint8_t status = bytes[0];
    const int type = status & 0xF0;
    const int d1 = bytes[1];
    const int d2 = bytes[2];
    const bool noteOn = type == 0x90;
    const bool noteOff = type == 0x80;

    // In MIDI-trigger mode the trigger key never reaches the held notes. A press writes the
    // note-on value at frame 0; a release or a zero-velocity note-on writes the note-off value. If
    // the same key is also the reset note, a press fires a reset too.
    if (arpStage->getTriggerMode() == SuperArpStage::kTriggerMidiNote && (noteOn || noteOff) && d1 == triggerNote)
    {
        float* trigger = arpStage->getMidiTriggerBuffer();
        const bool pressed = noteOn && d2 > 0;
        trigger[0] = pressed ? Arpeggiator::kNoteOnValue : Arpeggiator::kNoteOffValue;
        if (pressed && resetTarget > 0 && d1 == resetNote)
            arpStage->getMidiResetBuffer()[0] = 1.0f;
        return;
    }
    // The reset key is taken only when it is pressed with a reset target set; its note-off is not
    // caught here.
    if (resetTarget > 0 && noteOn && d1 == resetNote && d2 > 0)
    {
        arpStage->getMidiResetBuffer()[0] = 1.0f;
        return;
    }

    MidiKernel::handleMIDIEvent(bytes, timeStamp, samplePosition);

    if (noteOn || noteOff)
        return;
    // The mod wheel only modulates while it has a destination.
    if (type == 0xB0 && d1 == 1
        && (modulationNodes[6].destinationIndex != 0 || modulationNodes[7].destinationIndex != 0))
        return;
    // Once kPendingCapacity messages are queued, further ones are dropped, so the reserved vector
    // never grows on the audio thread.
    if (pendingEvents.size() < kPendingCapacity)
        pendingEvents.push_back({status, static_cast<uint8_t>(d1), static_cast<uint8_t>(d2), samplePosition});
}
