/*
 * Runs the arpeggiator kernel for each host stretch and plays the notes it generated through a
 * preview synthesiser, then its delay and volume, writing in place into the host buffer. process
 * cuts the stretch at each generated note event: renderPreview renders the audio up to the event,
 * then applyPreviewNote updates previewNotes. Voices are reassigned only when previewNotes reports
 * a change. createEditor builds and tunes the product editor and falls back to the generic one if
 * that throws. The XY-pad callbacks turn pads 0 and 1 into their axis parameters.
 */
#include "ArpProcessor.h"

#include <algorithm>
#include <array>
#include <exception>

#include "ArpDSPKernel.h"
#include "ArpDesign.h"
#include "ArpEditor.h"
#include "ArpParameterIndex.h"
#include "PatternKnob.h"
#include "PatternKnobContainer.h"
#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Buttons/SimpleButtonContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"

using ZeloraDSP::MidiEvent;
using ZeloraDSP::ParameterSlot;

namespace
{
// Voices that may sound before the oldest one is stolen for a new note.
constexpr size_t kFreeVoicesKept = 3;

bool isNoteEvent(const MidiEvent& e)
{
    // The low nibble is the channel; masking it lets one test cover note-off (0x80) and note-on
    // (0x90) on all 16 channels. Data bytes of 128 or more are rejected, so the pitch and velocity
    // are valid MIDI values.
    const int type = e.status & 0xF0;
    return (type == 0x80 || type == 0x90) && e.data1 < 128 && e.data2 < 128;
}

// The editor's control of `index` as a T; null when it has none of that kind.
template <typename T>
T* controlOf(ArpEditor& editor, int index)
{
    const auto found = editor.containers.find(index);
    // A missing index and a control of another type both give null. The assert only fires in debug
    // builds; in release, callers get null and skip the control.
    auto* control = found != editor.containers.end() ? dynamic_cast<T*>(found->second) : nullptr;
    jassert(control != nullptr); // the design gives each tuned index a control of the kind named
    return control;
}

// Applies `change` to the control of each index, in order.
template <typename T, typename Change>
void tune(ArpEditor& editor, std::initializer_list<int> indices, Change&& change)
{
    // Indices whose control is null are skipped, so one missing control does not stop the others
    // from being tuned.
    for (int index : indices)
        if (auto* control = controlOf<T>(editor, index))
            change(*control);
}
} // namespace

ArpProcessor::ArpProcessor(ArpDSPKernel* k, std::string productCode, PresetManager* presetManager,
                           const BusesProperties& buses)
    : MidiProcessor(k, std::move(productCode), presetManager, buses), arpKernel(k)
{
    currentPage = 1;
}

juce::AudioProcessor::BusesProperties ArpProcessor::outputBuses()
{
    return BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

void ArpProcessor::process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset)
{
    // The event count is taken before the kernel runs. The loop below then scans only the events
    // added from here on, and events from earlier stretches are not applied a second time.
    const size_t firstEvent = arpKernel->outputEvents.size();
    MidiProcessor::process(buffer, frames, offset);
    // With no frames, end - 1 below would wrap around when offset is 0, so the function returns
    // before the preview is touched.
    if (frames == 0)
        return;

    // Preview sub-blocks start at every generated note event of the stretch.
    const uint64_t end = offset + frames;
    uint64_t start = offset;
    const auto& events = arpKernel->outputEvents;
    for (size_t i = firstEvent; i < events.size(); ++i)
    {
        const MidiEvent& event = events[i];
        if (!isNoteEvent(event))
            continue;
        // Event times are positions in the host buffer. Clamping to [start, end - 1] keeps the
        // sub-blocks in order and inside the stretch. Example: offset 0, frames 256, events at 64,
        // 64 and 300. The first event renders [0, 64) and is applied. The second is applied
        // without rendering, because its position equals start. The third is clamped to 255.
        const auto position = static_cast<uint64_t>(std::clamp<int64_t>(event.time, static_cast<int64_t>(start),
                                                                        static_cast<int64_t>(end - 1)));
        if (position != start)
        {
            renderPreview(buffer, start, position, offset);
            start = position;
        }
        applyPreviewNote(event);
    }
    // The rest of the stretch after the last note event, or the whole stretch when no note event
    // arrived.
    renderPreview(buffer, start, end, offset);
}

void ArpProcessor::applyPreviewNote(const MidiEvent& event)
{
    const int type = event.status & 0xF0;
    // A note-on with velocity 0 takes the else branch and counts as a note-off, as in MIDI.
    if (type == 0x90 && event.data2 > 0)
        arpKernel->previewNotes.addNote(event.data1, event.data2, event.status & 0x0F, 0);
    else
        arpKernel->previewNotes.removeNote(event.data1, false);
}

void ArpProcessor::renderPreview(juce::AudioBuffer<float>& buffer, uint64_t start, uint64_t end, uint64_t offset)
{
    if (end <= start)
        return;
    // bufferOffset is relative to the kernel stretch, which starts at host frame `offset`. The
    // parameter buffers are indexed by it; the host buffer is indexed by start.
    const auto frames = static_cast<unsigned long>(end - start);
    const auto bufferOffset = static_cast<unsigned long>(start - offset);

    // The tempo is set before the on/off test, so the delay already follows the tempo when the
    // synthesiser is switched on.
    arpKernel->delay->setTempo(static_cast<float>(arpKernel->musicalContext.tempo));
    // Switched off, the output stays as the kernel cleared it and no voice moves.
    if (!arpKernel->synthState)
        return;

    auto& notes = arpKernel->previewNotes;
    // The voice layout is rebuilt only after a note was added or removed. notesProcessed then
    // clears the flag, so an unchanged stretch reuses the current voices.
    if (notes.changed)
    {
        assignVoices();
        chooseLastPlayedVoice();
        notes.notesProcessed();
    }

    ArpPolySynth& synth = *arpKernel->synth;
    synth.preProcess(frames, bufferOffset);

    // The synthesiser is mixed once into channel 0 and copied to the others. At most two channels
    // are written, and none when the kernel or buffer has no channels.
    const int channels = std::min({arpKernel->channelCount, buffer.getNumChannels(), 2});
    if (channels <= 0)
        return;
    float* first = buffer.getWritePointer(0, static_cast<int>(start));
    synth.mixVoices(first, frames);
    for (int c = 1; c < channels; ++c)
        std::copy(first, first + frames, buffer.getWritePointer(c, static_cast<int>(start)));

    auto& parameterBuffers = arpKernel->getParameterBuffers();
    auto slot = [&](int index) {
        // Each slot starts at this sub-block's first frame. A parameter without a buffer reads as
        // a constant 0.
        float* b = parameterBuffers[static_cast<unsigned long>(index)];
        return b != nullptr ? ParameterSlot::fromBuffer(b + bufferOffset) : ParameterSlot::constant(0.0f);
    };

    if (arpKernel->delay->enabled)
    {
        using namespace ArpParameterIndex;
        // All seven delay slots are built once and used for every channel of this sub-block.
        const SynthDelayParameters delayParameters{
            slot(kSynthDelayFeedback), slot(kSynthDelayMix),      slot(kSynthDelaySyncTime), slot(kSynthDelayFreeTime),
            slot(kSynthDelayLowPass),  slot(kSynthDelayHighPass), slot(kSynthDelayStereo)};
        for (int c = 0; c < channels; ++c)
            arpKernel->delay->process(buffer.getWritePointer(c, static_cast<int>(start)), frames,
                                      static_cast<unsigned long>(c), delayParameters);
    }

    const ZeloraDSP::GainParameters volume{slot(ArpParameterIndex::kSynthVolume)};
    for (int c = 0; c < channels; ++c)
        arpKernel->gain->process(buffer.getWritePointer(c, static_cast<int>(start)), frames, volume);
}

void ArpProcessor::assignVoices()
{
    auto& voices = arpKernel->synth->voices;
    auto& notes = arpKernel->previewNotes;
    // taken[v] marks voices given a pitch during this pass, so no two held pitches share a voice.
    std::array<bool, ArpPolySynth::kVoiceCount> taken{};
    const size_t voiceCount = std::min(voices.size(), taken.size());

    for (const int pitch : notes.heldPitches)
    {
        // A pitch may have several queued notes. The first note identifies the voice already
        // playing it; the last becomes the voice's current note.
        const ZeloraDSP::Note* firstNote = nullptr;
        const ZeloraDSP::Note* lastNote = nullptr;
        for (const auto& note : notes.notes)
        {
            if (note.pitch != pitch)
                continue;
            if (firstNote == nullptr)
                firstNote = &note;
            lastNote = &note;
        }
        if (firstNote == nullptr)
            continue;

        size_t chosen = voiceCount;
        // First choice: the voice whose last start matches this pitch's first note, so a held note
        // stays on its voice. This search ignores `taken`.
        for (size_t v = 0; v < voiceCount && chosen == voiceCount; ++v)
            if (voices[v]->lastStartedStamp == firstNote->arrival)
                chosen = v;
        // Second choice: the lowest untaken voice that has finished. Third choice: the
        // highest-numbered untaken voice, even while it still sounds.
        for (size_t v = 0; v < voiceCount && chosen == voiceCount; ++v)
            if (!taken[v] && voices[v]->isFinished())
                chosen = v;
        for (size_t v = voiceCount; v > 0 && chosen == voiceCount; --v)
            if (!taken[v - 1])
                chosen = v - 1;
        if (chosen == voiceCount)
            continue; // every voice is taken: this pitch goes unheard

        auto& voice = *voices[chosen];
        voice.currentNote = *lastNote;
        for (const auto& note : notes.notes)
            if (note.pitch == pitch)
                voice.queueNote(note);
        voice.channel = lastNote->channel;
        taken[chosen] = true;
    }

    size_t busy = 0;
    for (size_t v = 0; v < voiceCount; ++v)
        if (!voices[v]->isFinished())
            ++busy;
    // The oldest sounding voice is stolen once no more than kFreeVoicesKept voices are idle (busy
    // >= kVoiceCount - 3). Its pitch also leaves previewNotes, so the next assignVoices does not
    // give it a voice again. At most one voice is stolen per call.
    if (busy + kFreeVoicesKept >= ArpPolySynth::kVoiceCount)
    {
        size_t oldest = voiceCount;
        for (size_t v = 0; v < voiceCount; ++v)
            if (!voices[v]->isFinished()
                && (oldest == voiceCount || voices[v]->lastStartedStamp < voices[oldest]->lastStartedStamp))
                oldest = v;
        if (oldest != voiceCount)
        {
            voices[oldest]->releaseNote(true);
            notes.removeNote(voices[oldest]->currentNote.pitch, true);
        }
    }

    // Voices not given a pitch in this pass are released normally, so pitches that are no longer
    // held fade out.
    for (size_t v = 0; v < voiceCount; ++v)
        if (!taken[v])
            voices[v]->releaseNote(false);
}

void ArpProcessor::chooseLastPlayedVoice()
{
    auto& synth = *arpKernel->synth;
    // The sounding voice (velocity above 0) with the latest arrival wins; on a tie, the earliest
    // voice in the list is kept. If no voice sounds, the previous choice stays as it was.
    ArpMonoSynth* latest = nullptr;
    for (auto& voice : synth.voices)
        if (voice->currentNote.velocity > 0
            && (latest == nullptr || voice->currentNote.arrival > latest->currentNote.arrival))
            latest = voice.get();
    if (latest == nullptr)
        return;
    arpKernel->getParameterBuffers().setLastPlayedVoice(latest->voiceIndex);
    for (auto& voice : synth.voices)
        voice->lastPlayed = false;
    latest->lastPlayed = true;
    synth.lastPlayedVoice = latest;
}

juce::AudioProcessorEditor* ArpProcessor::createEditor()
{
    // The plug-in wrappers catch nothing, so an exception here would end the
    // host and lose its unsaved session. The editor has taken itself apart
    // by then; the host gets the generic editor and the processor plays on.
    try
    {
        return createArpEditor().release();
    }
    catch (const std::exception& failure)
    {
        juce::Logger::writeToLog(juce::String("The editor could not be built (") + failure.what()
                                 + "): showing the generic editor.");
    }
    catch (...)
    {
        juce::Logger::writeToLog("The editor could not be built: showing the generic editor.");
    }
    return MidiProcessor::createEditor();
}

PluginDesign* ArpProcessor::createDesign()
{
    return new ArpDesign();
}

std::unique_ptr<ArpEditor> ArpProcessor::createArpEditor()
{
    using namespace ArpParameterIndex;
    // Owned here until it is wired up: a failure while tuning takes it apart.
    auto editor = std::make_unique<ArpEditor>(*this, createDesign(), new ContainerBuilder());
    editor->kernel = getKernel();
    auto& e = *editor;

    editor->sequencerContainer = controlOf<CurveSequencerContainer>(e, kStep01Value);

    // Single controls.
    tune<RadioContainer>(e, {kLfo1Waveform, kLfo2Waveform}, [](auto& c) { c.setIsWaveform(true); });
    tune<UIContainer>(e, {kSequencerSnap}, [](auto& c) { c.setUseMargins(true, true, true, false); });
    tune<UIContainer>(e,
                      {kReversed, kForwardAndBackward, kLfo1Meter, kLfo1Waveform, kLfo1SyncMode, kLfo1NoTriplets,
                       kLfo2Meter, kLfo2Waveform, kLfo2SyncMode, kLfo2NoTriplets, kStep01Value, kModWheelCurve, kXAxis1,
                       kXAxis2},
                      [](auto& c) { c.setDisplayTitle(false); });
    tune<RadioContainer>(e, {kPatternMode}, [](auto& c) {
        c.setIsHorizontal(true);
        c.setDisplayTitle(false);
    });
    // One bar, linear from -1 to 1, from the middle line.
    tune<PeakMeterContainer>(e, {kLfo1Meter, kLfo2Meter}, [](auto& c) {
        c.setIsStereo(false);
        c.setIsDecibel(false);
        c.setIsSymmetric(true);
        c.setIsUp(true);
    });
    tune<DropdownListContainer>(e,
                                {kLfo1Destination1, kLfo1Destination2, kLfo2Destination1, kLfo2Destination2,
                                 kSequencerDestination1, kSequencerDestination2, kModWheelDestination1,
                                 kModWheelDestination2, kXAxis1Destination, kYAxis1Destination, kXAxis2Destination,
                                 kYAxis2Destination},
                                [](auto& c) { c.useArrows(false); });
    tune<UIContainer>(e, {kSequencerReset}, [](auto& c) { c.setUseMargins(true, true, true, true); });
    tune<OnOffContainer>(e, {kChordMode, kUseFixedVelocity, kSynthState, kSynthDelayState, kSynthDelayPingPong},
                         [](auto& c) { c.setForceSquare(true); });
    tune<SliderContainer>(e, {kSynthVolume}, [](auto& c) { c.setForceAdapt(true); });

    // The motion sequencer: a line every 1/24 of the range, steps reset to
    // the middle, the playhead from the kernel.
    if (auto* sequencer = editor->sequencerContainer)
    {
        std::vector<CurveSequencerGrid::Line> lines;
        // i runs from 0 to 24 inclusive: 25 lines at 0, 1/24, ..., 1, covering both edges of the
        // range.
        for (int i = 0; i <= 24; ++i)
        {
            CurveSequencerGrid::Line line;
            line.value = static_cast<float>(i) / 24.0f;
            line.label = {};
            line.labelBelow = false;
            line.alpha = 0.4f;
            lines.push_back(line);
        }
        sequencer->setLines(std::move(lines));
        sequencer->setReferecenceValues(0.5f, 0.5f);
        sequencer->playheadCell = getKernel()->feedbackCells.at(kSequencerFeedback);
    }

    tune<SimpleButtonContainer>(e, {kSequencerReset}, [&e](auto& c) { c.buttonDelegate = &e; });
    tune<BitFlagsGroupContainer>(e, {kResetTarget}, [](auto& c) { c.setUseSelectAllButton(); });

    // Each entry gets the parameter's current value and is marked pending. The release store pairs
    // with the timer's read, so the timer sees the value whenever it sees the flag.
    for (auto& entry : editor->updatedParameters)
    {
        entry.value.store(editor->getParameterValue(entry.index), std::memory_order_relaxed);
        entry.pending.store(true, std::memory_order_release);
    }

    // The pattern knob follows the arpeggiator stage, which outlives the editor.
    tune<PatternKnobContainer>(e, {kPattern}, [this](auto& c) {
        const auto& stage = arpKernel->getArpStage();
        c.patternKnob->watchedPattern = stage.getCurrentPatternAddress();
        c.patternKnob->needsRepaint = true;
        c.patternKnob->watchedStep = stage.getPatternStepAddress();
        c.patternKnob->needsRepaint = true;
    });

    // Keyboard marks of the MIDI trigger and reset notes.
    editor->triggerKeyEnabled = editor->getParameterValue(kTriggerMode) == 3.0f;
    editor->triggerKeyNote = ArpEditor::nearest(editor->getParameterValue(kTriggerMidiNote));
    editor->resetKeyEnabled = editor->getParameterValue(kResetMode) == 1.0f
                              && editor->getParameterValue(kResetTarget) > 0.0f;
    editor->resetKeyNote = ArpEditor::nearest(editor->getParameterValue(kResetMidiNote));
    editor->setExternalKeys(editor->triggerKeyEnabled, editor->triggerKeyNote, editor->resetKeyEnabled,
                            editor->resetKeyNote);
    return editor;
}

void ArpProcessor::xAxisValueChanged(float value, uint64_t pad)
{
    // Only pads 0 and 1 exist; any other pad index is ignored. yAxisValueChanged below does the
    // same.
    if (pad == 0)
        assignHostParameter(ArpParameterIndex::kXAxis1, value);
    else if (pad == 1)
        assignHostParameter(ArpParameterIndex::kXAxis2, value);
}

void ArpProcessor::yAxisValueChanged(float value, uint64_t pad)
{
    if (pad == 0)
        assignHostParameter(ArpParameterIndex::kYAxis1, value);
    else if (pad == 1)
        assignHostParameter(ArpParameterIndex::kYAxis2, value);
}
