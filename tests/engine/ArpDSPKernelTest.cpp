/*
 * Tests of ArpDSPKernel, run either bare or inside the ArpRig Host, which sets parameters, queues
 * MIDI and processes blocks of frames. Each test follows the same pattern: configure parameters,
 * feed notes and controllers, run blocks, then check one of four things. These are the emitted
 * events, the parameter and modulator buffers, the feedback cells, or the state of the arp,
 * sequencer, LFO and synth parts. The helpers do three jobs. destinationIndex turns a destination
 * name into its index in the master list. midiTriggered and holdingOneNote build hosts in which
 * only trigger notes, default pitch 2, advance the arpeggio. pulses lists the absolute sample
 * times of non-zero samples in a buffer.
 */
#include "engine/ArpKernelRig.h"

#include "ArpRandomizeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

using namespace ArpRig;
using ZeloraDSP::Arpeggiator;

namespace
{
// Returns the position of the name in the master list, or the list's size when the name is absent,
// since std::find then returns end.
int destinationIndex(std::string_view name)
{
    const auto& list = ModulationDestinations::kMasterList;
    return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
}

// A host at 48 kHz, 120 BPM, playing, in trigger mode 3 (MIDI note), so that
// every generated note sits where a trigger note puts it.
Host midiTriggered()
{
    Host host;
    host.set(kTriggerMode, 3);
    host.settle();
    return host;
}

// As above, holding note 60 after a first block, with the output emptied.
Host holdingOneNote()
{
    Host host = midiTriggered();
    host.noteOn(0, 60);
    // The first 64-frame block takes in the held note; emptying the output afterwards leaves a
    // test only the events its own triggers cause.
    host.runTo(64, 64);
    host.kernel->outputEvents.clear();
    return host;
}

// Converts non-zero samples of a block that starts at sample at into absolute times: a pulse at
// index 250 of a block starting at 95500 gives 95750.
std::vector<int64_t> pulses(const float* buffer, unsigned long frames, int64_t at)
{
    std::vector<int64_t> result;
    for (unsigned long i = 0; i < frames; ++i)
        if (buffer[i] != 0.0f)
            result.push_back(at + static_cast<int64_t>(i));
    return result;
}
} // namespace

TEST(ArpDSPKernel, ConstructionAppliesEveryDefault)
{
    ArpDSPKernel kernel;
    // Defaults: trigger note 2, reset note 0, reset target 0; the MIDI tests below rely on these
    // pitches.
    EXPECT_EQ(kernel.getTriggerNote(), 2);
    EXPECT_EQ(kernel.getResetNote(), 0);
    EXPECT_EQ(kernel.getResetTarget(), 0);
    EXPECT_TRUE(kernel.synthState);
    EXPECT_TRUE(kernel.areNotesReleased());
    for (int node = 0; node < ArpDSPKernel::kNodeCount; ++node)
        EXPECT_EQ(kernel.getNode(node).destinationIndex, 0) << node;
    EXPECT_TRUE(kernel.getArpStage().enabled);
    EXPECT_EQ(kernel.getArpStage().getTriggerMode(), SuperArpStage::kTriggerBeat);
    EXPECT_FALSE(kernel.isLfoOn(0));
    EXPECT_FALSE(kernel.isLfoOn(1));
    EXPECT_FALSE(kernel.getSequencerStage().isEnabled());
    EXPECT_EQ(kernel.getSequencerStage().getSequencer().getLength(), 8u);
    // ratioFactor is a static of ModulationDestination, so the check covers every kernel, not only
    // this one.
    EXPECT_FLOAT_EQ(ZeloraDSP::ModulationDestination::ratioFactor, 0.01f);
    EXPECT_EQ(kernel.getLatency(), 0);
    EXPECT_EQ(kernel.previewNotes.lastNote, 60);
    // Each of the four lists has exactly the size sizeFor gives its modulator, so a list may be
    // shorter than the master list.
    for (int k = 0; k < ModulationDestinations::kModulatorCount; ++k)
        EXPECT_EQ(static_cast<int>(kernel.getDestinations(k).size()),
                  ModulationDestinations::sizeFor(static_cast<EModulator>(k)));
}

// The kernel's own four lists are bound by its first set-up; a later set-up
// at another rate leaves them as they are.
TEST(ArpDSPKernel, FirstSetupBindsTheDestinationLists)
{
    ArpDSPKernel kernel;
    // Looks an entry up by its master-list index, which assumes each list keeps the master order
    // for the entries it has.
    auto find = [&](int modulator, std::string_view name) -> const ZeloraDSP::ModulationDestination& {
        return kernel.getDestinations(modulator)[static_cast<size_t>(destinationIndex(name))];
    };
    // Before setup the lists carry no parameter pointers.
    EXPECT_EQ(find(kModulatorModWheelXY, "Gate").parameter, nullptr);

    kernel.init(2, 44100.0);
    kernel.setup();
    struct Case
    {
        std::string_view name;
        int index;
        bool indexed;
        float ratio;
    };
    // Each case gives a destination name, the parameter it must point at, whether it is indexed,
    // and the ratio expected after a set-up at 44.1 kHz.
    const Case cases[] = {
        {"TriggerSyncRate", kTriggerSyncRate, true, 0.15f},
        {"Pattern", kPattern, true, 0.62f},
        {"Gate", kGate, false, 0.0395f},
        {"Lfo1Amount1", kLfo1Amount1, false, 2.0f},
    };
    for (int modulator = 0; modulator < ModulationDestinations::kModulatorCount; ++modulator)
    {
        const auto& list = kernel.getDestinations(modulator);
        // Entry 0 stays unbound in every list, even after setup.
        EXPECT_EQ(list[0].parameter, nullptr);
        EXPECT_EQ(list[0].bufferList, nullptr);
        for (const Case& c : cases)
        {
            if (destinationIndex(c.name) >= static_cast<int>(list.size()))
                continue; // LFO 1 cannot reach its own amount
            SCOPED_TRACE(std::string(c.name) + " in list " + std::to_string(modulator));
            const auto& r = find(modulator, c.name);
            EXPECT_EQ(r.parameter, kernel.getParameters()->getDSPParameter(c.index));
            EXPECT_EQ(r.bufferList, &kernel.getParameterBuffers());
            EXPECT_EQ(r.indexed, c.indexed);
            EXPECT_FLOAT_EQ(r.ratio, c.ratio);
        }
    }

    // Copied by value, because the list is rebuilt in place and a reference would only compare it
    // with itself.
    const std::vector<ZeloraDSP::ModulationDestination> first =
        kernel.getDestinations(kModulatorModWheelXY).destinations;
    // A second init at 48 kHz followed by setup must leave pointers, ratio and range of every
    // entry unchanged.
    kernel.init(2, 48000.0);
    kernel.setup();
    const auto& again = kernel.getDestinations(kModulatorModWheelXY);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(again[i].parameter, first[i].parameter) << first[i].name;
        EXPECT_EQ(again[i].bufferList, first[i].bufferList) << first[i].name;
        EXPECT_EQ(again[i].ratio, first[i].ratio) << first[i].name;
        EXPECT_EQ(again[i].minimum, first[i].minimum) << first[i].name;
        EXPECT_EQ(again[i].maximum, first[i].maximum) << first[i].name;
    }
}

TEST(ArpDSPKernel, RandomiseUsesTheProductRules)
{
    ArpDSPKernel kernel;
    for (int index : {int{kTriggerMode}, int{kChance}, int{kPlayMode}, int{kGate}, int{kSequencerLength}})
    {
        // Reseeding with the same value before each call gives the kernel and the rules the same
        // rand() sequence, so equal results show the kernel follows ArpRandomizeRules::fineTune.
        std::srand(7);
        const float mine = kernel.getFineTunedRandomize({}, index, 0.37f);
        std::srand(7);
        EXPECT_EQ(mine, ArpRandomizeRules::fineTune({}, index, 0.37f)) << index;
    }
}

TEST(ArpDSPKernel, StepParametersReachTheirHandlers)
{
    Host host;
    ArpDSPKernel& k = *host.kernel;
    // Raw parameter values select enum members: waveform 6 gives kSine, waveform 3 gives
    // kInvertedSaw, sync mode 2 gives kBeat.
    host.set(kLfo1Waveform, 6);
    host.set(kLfo2Waveform, 3);
    EXPECT_EQ(k.getLfo(0).getType(), ZeloraDSP::Lfo2::kSine);
    EXPECT_EQ(k.getLfo(1).getType(), ZeloraDSP::Lfo2::kInvertedSaw);
    host.set(kLfo2SyncMode, 2);
    EXPECT_EQ(k.getLfo(1).getSyncMode(), ZeloraDSP::Lfo2::kBeat);

    // Step parameters count from 1 while getStep counts from 0, so stepCurve(2) writes step 1; the
    // fractional value 2.6 still selects kRampDown.
    host.set(ArpParameterIndex::stepCurve(2), 2.6f);
    host.set(ArpParameterIndex::stepValue(2), 0.25f);
    EXPECT_EQ(k.getSequencerStage().getSequencer().getStep(1).curve, ZeloraDSP::CurveSequencer::kRampDown);
    EXPECT_FLOAT_EQ(k.getSequencerStage().getSequencer().getStep(1).value, 0.25f);
    // Step 0 keeps its default value of 0.5, showing that only the addressed step changed.
    EXPECT_FLOAT_EQ(k.getSequencerStage().getSequencer().getStep(0).value, 0.5f);

    host.set(kSequencerState, 1);
    host.set(kSequencerLength, 5);
    // Sequencer mode 2 maps to the kNoteChange motion mode.
    host.set(kSequencerMode, 2);
    EXPECT_TRUE(k.getSequencerStage().isEnabled());
    EXPECT_EQ(k.getSequencerStage().getSequencer().getLength(), 5u);
    EXPECT_EQ(k.getSequencerStage().getMotionMode(), ZeloraDSP::CurveSequencerStage::kNoteChange);

    host.set(kResetTarget, 9);
    host.set(kResetMidiNote, 12);
    host.set(kTriggerMidiNote, 40);
    EXPECT_EQ(k.getResetTarget(), 9);
    EXPECT_EQ(k.getResetNote(), 12);
    EXPECT_EQ(k.getTriggerNote(), 40);

    host.set(kReversed, 1);
    host.set(kChordMode, 1);
    host.set(kTriggerSyncRateFilter, 1);
    EXPECT_TRUE(k.getArpStage().getArpeggiator().getReversed());
    EXPECT_TRUE(k.getArpStage().getArpeggiator().getChordMode());
    EXPECT_EQ(k.getArpStage().getRateFilter(), 1);

    // The delay flags follow the synth delay parameters straight away, without a processed block.
    host.set(kSynthDelayState, 0);
    host.set(kSynthDelayPingPong, 0);
    EXPECT_FALSE(k.delay->enabled);
    EXPECT_FALSE(k.delay->pingPong);
}

TEST(ArpDSPKernel, DestinationParametersChooseTheirNodes)
{
    // The twelve destination parameters, listed in the order of the kernel's nodes.
    const int parameters[ArpDSPKernel::kNodeCount] = {
        kLfo1Destination1,      kLfo1Destination2,      kLfo2Destination1,     kLfo2Destination2,
        kSequencerDestination1, kSequencerDestination2, kModWheelDestination1, kModWheelDestination2,
        kXAxis1Destination,     kYAxis1Destination,     kXAxis2Destination,    kYAxis2Destination};
    Host host;
    for (int node = 0; node < ArpDSPKernel::kNodeCount; ++node)
    {
        // Writing node + 3 makes each node's value distinct from the others and from the default
        // 0.
        host.set(parameters[node], static_cast<float>(node + 3));
        for (int other = 0; other < ArpDSPKernel::kNodeCount; ++other)
            EXPECT_EQ(host.kernel->getNode(other).destinationIndex, other <= node ? other + 3 : 0)
                << "after " << node << ", node " << other;
    }
}

TEST(ArpDSPKernel, SwitchingAnLfoOffClearsItsBufferAndMeter)
{
    Host host;
    host.set(kLfo1State, 1);
    host.set(kLfo1FreeRate, 5);
    // Routes LFO 1 to Gate, whose unmodulated buffer value is 0.5 in these checks.
    host.set(kLfo1Destination1, destinationIndex("Gate"));
    host.set(kLfo1Amount1, 100);
    host.settle();
    // One tenth of a second at 48 kHz in 480-frame blocks, enough for the 5 Hz LFO to move well
    // away from zero.
    host.runTo(4800, 480);
    const float* lfo = host.kernel->getLfoBuffer(0);
    EXPECT_TRUE(std::any_of(lfo, lfo + 480, [](float v) { return v != 0.0f; }));
    const float* gate = host.kernel->getParameterBuffers().getBuffer(0, kGate);
    EXPECT_TRUE(std::any_of(gate, gate + 480, [](float v) { return v != 0.5f; }));

    host.set(kLfo1State, 0);
    // Switching off zeroes all 4096 samples of the LFO buffer at once, before any further block
    // runs.
    EXPECT_TRUE(std::all_of(lfo, lfo + 4096, [](float v) { return v == 0.0f; }));
    host.runTo(9600, 480);
    // The next blocks write 0 to the meter cell and leave Gate at its plain 0.5.
    EXPECT_EQ(host.kernel->feedbackCells[kLfo1Meter][0], 0.0f);
    gate = host.kernel->getParameterBuffers().getBuffer(0, kGate);
    EXPECT_TRUE(std::all_of(gate, gate + 480, [](float v) { return v == 0.5f; }));

    // Zeroed even when it was off already.
    std::fill(const_cast<float*>(lfo), const_cast<float*>(lfo) + 4096, 0.3f);
    host.set(kLfo1State, 0);
    EXPECT_TRUE(std::all_of(lfo, lfo + 4096, [](float v) { return v == 0.0f; }));
}

TEST(ArpDSPKernel, SynthStateEmptiesThePreviewNotesEitherWay)
{
    Host host;
    for (float state : {0.0f, 1.0f})
    {
        // Adding a note and turning sustain on gives set() something to clear for both the off and
        // the on value.
        host.kernel->previewNotes.addNote(60, 100, 0, 0);
        host.kernel->previewNotes.setSustainState(true);
        // Clearing changed first means the later check shows that set() itself raised the flag.
        host.kernel->previewNotes.changed = false;
        host.set(kSynthState, state);
        EXPECT_TRUE(host.kernel->previewNotes.notes.empty());
        EXPECT_TRUE(host.kernel->previewNotes.heldPitches.empty());
        EXPECT_TRUE(host.kernel->previewNotes.changed);
        EXPECT_FALSE(host.kernel->previewNotes.sustain);
        EXPECT_EQ(host.kernel->synthState, state != 0.0f);
    }
}

// The stage's own set-up gives the sequencer a 1 ms crossfade; the kernel's
// set-up removes it, so that curves are drawn exactly.
TEST(ArpDSPKernel, SetupDrawsTheSequencerCurvesWithoutACrossfade)
{
    ArpDSPKernel kernel;
    kernel.init(2, 48000.0);
    // Initialising the stage alone gives 48 samples of smoothing, that is 1 ms at 48 kHz, which
    // the kernel's setup then removes.
    kernel.getSequencerStage().init(48000.0);
    ASSERT_EQ(kernel.getSequencerStage().getSequencer().smoothingLength, 48);
    kernel.setup();
    EXPECT_EQ(kernel.getSequencerStage().getSequencer().smoothingLength, 0);
}

// The preview voices read the synth settings from the kernel's parameter
// buffers: the coarse index becomes a ratio on every voice.
TEST(ArpDSPKernel, PreviewVoicesPlayTheKernelsSynthSettings)
{
    struct Case
    {
        float coarseIndex;
        double hz;
    };
    // Each coarse index doubles the frequency of pitch 69: index 0 gives 220 Hz, index 1 gives 440
    // Hz, index 2 gives 880 Hz.
    for (const Case c : {Case{0, 220.0}, Case{1, 440.0}, Case{2, 880.0}})
    {
        Host host;
        host.set(kSynthOscCoarse, c.coarseIndex);
        host.set(kSynthOscDecay, 1000);
        host.set(kSynthFm1Amount, 0);
        host.set(kSynthFm2Amount, 0);
        host.settle();
        ArpDSPKernel& k = *host.kernel;
        // Voice 13 is driven by hand, bypassing the synth's note allocation, so the test reads one
        // known voice.
        auto& voice = *k.synth->voices[13];
        ZeloraDSP::Note note;
        note.pitch = 69;
        note.velocity = 100;
        // The arrival number comes from the shared static counter, so it never repeats one already
        // given out.
        note.arrival = ZeloraDSP::NotesState::noteIterator.fetch_add(1);
        voice.currentNote = note;
        voice.queueNote(note);

        // 94 blocks of 512 frames are 48128 samples, about 1.003 s at 48 kHz.
        std::vector<float> out(512 * 94), chunk(512); // about a second
        for (size_t done = 0; done < out.size(); done += 512)
        {
            // The kernel runs first so the parameter buffers hold the synth settings before
            // preProcess and the voice read them.
            k.process(512, 0, 0);
            k.synth->preProcess(512);
            voice.process(chunk.data(), 512, 0);
            std::copy(chunk.begin(), chunk.end(), out.begin() + static_cast<long>(done));
        }
        // Counts sign changes; each cycle has two, so 440 Hz over 1.003 s gives about 882
        // crossings and an estimate within the 1.5 Hz tolerance.
        unsigned long crossings = 0;
        for (size_t i = 1; i < out.size(); ++i)
            crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
        EXPECT_NEAR(crossings / 2.0 / (static_cast<double>(out.size()) / 48000.0), c.hz, 1.5)
            << "coarse index " << c.coarseIndex;
    }
}

TEST(ArpDSPKernel, ModWheelCurveReshapesTheCurrentValueAtOnce)
{
    Host host;
    host.send(0, 0xB0, 1, 64);
    host.runTo(64, 64);
    // CC 1 value 64 scaled to the 0 to 1 range of the wheel.
    const float wheel = 64.0f / 127.0f;
    EXPECT_FLOAT_EQ(host.kernel->getModWheelTarget(), wheel);
    host.set(kModWheelCurve, 0.5f);
    // With curve c = 0.5 and wheel w ≈ 0.504, (w − wc) / (1 + c − 2cw) ≈ 0.252 / 0.996 ≈ 0.253,
    // applied when the parameter is set, without a block.
    EXPECT_FLOAT_EQ(host.kernel->getModWheelTarget(), (wheel - wheel * 0.5f) / (1.0f + 0.5f - 2.0f * 0.5f * wheel));
}

// Note messages of the MIDI input, by trigger mode, trigger note, reset
// target and reset note.
TEST(ArpDSPKernel, TriggerAndResetNotesTable)
{
    struct Case
    {
        const char* name;
        int triggerMode, resetTarget;
        int status, pitch, velocity;
        float trigger, reset;
        bool held;
    };
    // Pitch 2 and pitch 0 are the default trigger and reset notes. Trigger buffers take +1 on
    // note-on and −1 on note-off, with velocity 0 counted as note-off and the channel ignored.
    // Outside mode 3 the trigger pitch is an ordinary held note, and the reset note acts only with
    // a reset target.
    const Case cases[] = {
        {"trigger note-on", 3, 0, 0x90, 2, 100, 1.0f, 0.0f, false},
        {"trigger note-on with velocity 0", 3, 0, 0x90, 2, 0, -1.0f, 0.0f, false},
        {"trigger note-off", 3, 0, 0x80, 2, 64, -1.0f, 0.0f, false},
        {"trigger note on any channel", 3, 0, 0x95, 2, 100, 1.0f, 0.0f, false},
        {"trigger note as an ordinary note in mode 0", 0, 0, 0x90, 2, 100, 0.0f, 0.0f, true},
        {"trigger note as an ordinary note in mode 1", 1, 0, 0x90, 2, 100, 0.0f, 0.0f, true},
        {"trigger note as an ordinary note in mode 2", 2, 0, 0x90, 2, 100, 0.0f, 0.0f, true},
        {"reset note", 2, 1, 0x90, 0, 100, 0.0f, 1.0f, false},
        {"reset note with velocity 0 is a note-off", 2, 1, 0x90, 0, 0, 0.0f, 0.0f, false},
        {"reset note without a reset target", 2, 0, 0x90, 0, 100, 0.0f, 0.0f, true},
        {"other note", 3, 1, 0x90, 60, 100, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host;
        host.set(kTriggerMode, static_cast<float>(c.triggerMode));
        host.set(kResetTarget, static_cast<float>(c.resetTarget));
        const uint8_t bytes[3] = {static_cast<uint8_t>(c.status), static_cast<uint8_t>(c.pitch),
                                  static_cast<uint8_t>(c.velocity)};
        // Feeds the bytes straight to the kernel, so the pulse buffers can be read before any
        // block runs.
        host.kernel->sendMIDIEvent(bytes, 3, 0, 0);
        EXPECT_EQ(host.kernel->getArpStage().getMidiTriggerBuffer()[0], c.trigger);
        EXPECT_EQ(host.kernel->getArpStage().getMidiResetBuffer()[0], c.reset);
        // The held-note count shows whether the message was kept as an ordinary note or taken as a
        // control.
        EXPECT_EQ(host.kernel->notes.notes.size(), c.held ? 1u : 0u);
        host.runTo(64, 64);
        // Pulses last one block.
        EXPECT_EQ(host.kernel->getArpStage().getMidiTriggerBuffer()[0], 0.0f);
        EXPECT_EQ(host.kernel->getArpStage().getMidiResetBuffer()[0], 0.0f);
        // Trigger and reset notes neither pass through nor play.
        if (!c.held)
        {
            // The mask 0xE0 matches both 0x8n and 0x9n, so neither a note-on nor a note-off of
            // that pitch may appear.
            EXPECT_TRUE(std::none_of(host.output.begin(), host.output.end(),
                                     [&](const Event& e) { return e.data1 == c.pitch && (e.status & 0xE0) == 0x80; }));
        }
    }
}

TEST(ArpDSPKernel, TriggerNoteThatIsAlsoTheResetNoteResetsToo)
{
    Host host;
    host.set(kTriggerMode, 3);
    host.set(kResetTarget, 1);
    host.set(kResetMidiNote, 2);
    const uint8_t on[3] = {0x90, 2, 90};
    host.kernel->sendMIDIEvent(on, 3, 0, 0);
    // One message with pitch 2 sets both pulses when pitch 2 is also the reset note and a reset
    // target is set.
    EXPECT_EQ(host.kernel->getArpStage().getMidiTriggerBuffer()[0], 1.0f);
    EXPECT_EQ(host.kernel->getArpStage().getMidiResetBuffer()[0], 1.0f);
}

TEST(ArpDSPKernel, NonNoteMessagesFollowTheGeneratedNotesInArrivalOrder)
{
    Host host = midiTriggered();
    host.noteOn(0, 60);
    host.noteOn(1000, 2);
    host.send(1000, 0xE0, 0, 80);  // pitch bend
    host.send(1000, 0xB0, 74, 20); // stored
    host.send(1000, 0xB0, 20, 5);  // not stored
    host.send(1000, 0xB0, 64, 127);
    host.send(1000, 0xC0, 7);
    host.runTo(2000, 2000);
    const std::vector<Event> expected = {
        {0x90, 60, 100, 1000}, {0xE0, 0, 80, 1000},   {0xB0, 74, 20, 1000},
        {0xB0, 20, 5, 1000},   {0xB0, 64, 127, 1000}, {0xC0, 7, 0, 1000},
    };
    // The generated note 60 comes first at 1000, then every non-note message of that time in the
    // order it arrived.
    EXPECT_EQ(host.output, expected) << describe(host.output);
    // CC 64 at 127 turns sustain on for the held notes.
    EXPECT_TRUE(host.kernel->notes.sustain);

    // Only the pitch bend and CC 74 come again after the next note.
    host.output.clear();
    host.noteOff(3000, 2);
    host.noteOn(4000, 2);
    host.runTo(5000, 5000);
    // Releasing the trigger ends note 60 with a velocity-0 note-on; after each note event, CC 74
    // is sent before the pitch bend, and the uncaught CC 20, CC 64 and program change are not
    // repeated.
    const std::vector<Event> again = {
        {0x90, 60, 0, 3000},   {0xB0, 74, 20, 3000}, {0xE0, 0, 80, 3000},
        {0x90, 60, 100, 4000}, {0xB0, 74, 20, 4000}, {0xE0, 0, 80, 4000},
    };
    EXPECT_EQ(host.output, again) << describe(host.output);
}

TEST(ArpDSPKernel, ExpressionIsResentOnlyAfterNotesOfItsChannel)
{
    Host host = midiTriggered();
    host.noteOn(0, 60, 100, 0);
    host.send(0, 0xE1, 0, 10);   // channel 2: not re-sent with channel 1 notes
    host.send(0, 0xD0, 50);      // channel 1 pressure
    host.send(10, 0xB0, 75, 1);  // CC 75 and 74 share one entry...
    host.send(20, 0xB0, 74, 99); // ...the later wins
    host.send(30, 0xE0, 0, 70);
    host.send(40, 0xE0, 0, 72); // the later pitch bend wins
    host.runTo(100, 100);
    host.output.clear();
    host.noteOn(500, 2);
    host.runTo(600, 600);
    const std::vector<Event> expected = {
        {0x90, 60, 100, 500}, {0xB0, 74, 99, 500}, {0xD0, 50, 0, 500}, {0xE0, 0, 72, 500}};
    EXPECT_EQ(host.output, expected) << describe(host.output);
}

TEST(ArpDSPKernel, ModWheelControllerIsDroppedWhileTheWheelHasADestination)
{
    // −1 stands for no destination set; the other two values route the wheel to Gate through
    // either of its nodes.
    for (int destinationParameter : {-1, int{kModWheelDestination1}, int{kModWheelDestination2}})
    {
        SCOPED_TRACE(destinationParameter);
        Host host;
        if (destinationParameter >= 0)
            host.set(destinationParameter, static_cast<float>(destinationIndex("Gate")));
        host.send(0, 0xB0, 1, 127);
        // CC 1 is sent on channels 1 and 4, so the drop applies whatever the channel.
        host.send(0, 0xB3, 1, 127);
        host.runTo(64, 64);
        EXPECT_FLOAT_EQ(host.kernel->modWheel, 1.0f); // the wheel moves either way
        // Both messages pass through only when the wheel drives nothing.
        EXPECT_EQ(host.output.size(), destinationParameter >= 0 ? 0u : 2u);
    }
}

TEST(ArpDSPKernel, NotesAreStampedWithTheSubBlockOffset)
{
    Host host = holdingOneNote();
    ArpDSPKernel& k = *host.kernel;
    const uint8_t trigger[3] = {0x90, 2, 100};
    // The trigger arrives before a process call whose second argument is 1000; the generated note
    // 60 then carries time 1000.
    k.sendMIDIEvent(trigger, 3, 0, 1000);
    k.process(500, 1000, 0);
    ASSERT_EQ(k.outputEvents.size(), 1u);
    EXPECT_EQ(k.outputEvents[0].time, 1000);
    EXPECT_EQ(k.outputEvents[0].data1, 60);
}

TEST(ArpDSPKernel, PitchesOutsideMidiAreNotSent)
{
    struct Case
    {
        int held, octaveRange, octaveOffset;
        std::vector<int> sent; // first pass of the steps
    };
    const Case cases[] = {
        {120, 2, 0, {120}}, // 132 and 144 have no MIDI byte
        {20, 0, -3, {}},    // -16
        {100, 1, 2, {124}}, // 124 and 136
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.held);
        Host host = midiTriggered();
        host.set(kPlayMode, 1);
        host.set(kOctaveRange, static_cast<float>(c.octaveRange));
        host.set(kOctaveOffset, static_cast<float>(c.octaveOffset));
        host.settle();
        host.noteOn(0, c.held);
        // One trigger per octave step, that is octaveRange + 1 triggers of 500 samples each,
        // covering one pass.
        for (int step = 0; step <= c.octaveRange; ++step)
        {
            host.noteOn(1000 + step * 1000, 2);
            host.noteOff(1500 + step * 1000, 2);
        }
        host.runTo(10000, 512);
        std::vector<int> ons;
        for (const Event& e : noteOns(host.output))
            ons.push_back(e.data1);
        EXPECT_EQ(ons, c.sent);
        for (const Event& e : host.output)
            EXPECT_LE(e.data1, 127);
        // Every note-on that was sent has a matching note-off, and no note-off was sent for a
        // skipped pitch.
        EXPECT_EQ(balanceOf(host.output).sounding, 0);
        EXPECT_EQ(balanceOf(host.output).unmatchedOffs, 0);
    }
}

TEST(ArpDSPKernel, NotesOfOneTimeStampMarkOneNoteStart)
{
    Host host;
    ArpDSPKernel& k = *host.kernel;
    const uint8_t a[3] = {0x90, 60, 100};
    const uint8_t b[3] = {0x90, 64, 100};
    const uint8_t c[3] = {0x90, 67, 100};
    // The third argument is the time stamp; the first note of stamp 50 raises the note-start
    // buffer.
    k.sendMIDIEvent(a, 3, 50, 0);
    EXPECT_EQ(k.getNoteStartBuffer()[0], 1.0f);
    k.process(64, 0, 0);
    // Processing a block clears the note-start mark.
    EXPECT_EQ(k.getNoteStartBuffer()[0], 0.0f);
    k.sendMIDIEvent(b, 3, 50, 0);
    // A second note of the same stamp 50 is part of the same start, so the buffer stays 0.
    EXPECT_EQ(k.getNoteStartBuffer()[0], 0.0f);
    k.process(64, 64, 0);
    k.sendMIDIEvent(c, 3, 51, 0);
    // A new stamp, 51, marks a new start.
    EXPECT_EQ(k.getNoteStartBuffer()[0], 1.0f);
}

TEST(ArpDSPKernel, FirstNotesAfterAFullReleaseRestartTheArpeggio)
{
    Host host = midiTriggered();
    host.set(kPlayMode, 1); // Up
    host.settle();
    auto trigger = [&](int64_t at) {
        host.noteOn(at, 2);
        host.noteOff(at + 100, 2);
    };
    host.noteOn(0, 60);
    host.noteOn(0, 64);
    host.noteOn(0, 67);
    trigger(1000);         // 60
    trigger(2000);         // 64
    host.noteOn(2500, 72); // added while held: no restart
    trigger(3000);         // 67
    host.noteOff(3500, 60);
    host.noteOff(3500, 64);
    host.noteOff(3500, 67);
    host.noteOff(3500, 72);
    // All four notes were released at 3500, so the chord entered at 4000 starts again from its
    // lowest note, 62.
    host.noteOn(4000, 62);
    host.noteOn(4000, 65);
    trigger(5000); // restart: 62
    trigger(6000); // 65
    host.runTo(7000, 256);
    std::vector<int> ons;
    for (const Event& e : noteOns(host.output))
        ons.push_back(e.data1);
    EXPECT_EQ(ons, (std::vector<int>{60, 64, 67, 62, 65}));
}

TEST(ArpDSPKernel, ModWheelRampIsSplitBetweenItsTwoNodes)
{
    // At 44.1 kHz a 441-frame block lasts 10 ms, and the wheel ramp spans two blocks, 882 samples.
    Host host(44100.0);
    host.set(kModWheelDestination1, static_cast<float>(destinationIndex("PolyphonyVelocitySpread")));
    host.set(kModWheelDestination2, static_cast<float>(destinationIndex("FixedVelocity")));
    host.set(kModWheelAmount1, 50);
    host.set(kModWheelAmount2, 50);
    host.settle();
    host.runTo(441, 441);
    host.send(441, 0xB0, 1, 127);
    host.runTo(882, 441);
    auto& buffers = host.kernel->getParameterBuffers();
    const float* spread = buffers.getBuffer(0, kPolyphonyVelocitySpread);
    const float* fixed = buffers.getBuffer(0, kFixedVelocity);
    for (int i = 0; i < 441; i += 40)
    {
        // During the first block, spread rises from 0 and fixed from 75: at sample 440, spread ≈
        // 49.9 and fixed ≈ 99.9.
        EXPECT_NEAR(spread[i], 100.0f * static_cast<float>(i) / 882.0f, 1e-3f) << i;
        EXPECT_NEAR(fixed[i], 50.0f + 50.0f * static_cast<float>(441 + i) / 882.0f, 1e-3f) << i;
    }
    host.runTo(1323, 441);
    spread = buffers.getBuffer(0, kPolyphonyVelocitySpread);
    fixed = buffers.getBuffer(0, kFixedVelocity);
    // Once the ramp is over, both destinations hold 100.
    EXPECT_FLOAT_EQ(spread[0], 100.0f);
    EXPECT_FLOAT_EQ(spread[440], 100.0f);
    EXPECT_FLOAT_EQ(fixed[0], 100.0f);
    EXPECT_FLOAT_EQ(fixed[440], 100.0f);
}

TEST(ArpDSPKernel, ResetClockPulsesOneTickBeforeEveryBarWhilePlaying)
{
    for (bool playing : {true, false})
    {
        SCOPED_TRACE(playing);
        Host host;
        // A stopped transport must give no reset pulses at all.
        host.playing = playing;
        host.set(kResetTarget, 1);
        host.set(kResetRate, 3); // "1bar"
        host.settle();
        std::vector<int64_t> found;
        // Three bars of 96000 samples each, in 500-frame blocks that divide a bar evenly.
        while (host.now < 3 * 96000)
        {
            const int64_t at = host.now;
            host.block(500);
            const auto block = pulses(host.kernel->getResetBuffer(), 500, at);
            found.insert(found.end(), block.begin(), block.end());
        }
        // A tick is 1/96 beat, 250 samples at 120 BPM and 48 kHz.
        const std::vector<int64_t> expected = {95750, 191750, 287750};
        EXPECT_EQ(found, playing ? expected : std::vector<int64_t>{});
    }
}

TEST(ArpDSPKernel, WithoutAResetTargetTheResetBufferIsSilentAndItsFeedbackKept)
{
    Host host;
    host.set(kResetTarget, 1);
    host.set(kResetRate, 8); // 1/8
    host.settle();
    host.runTo(48000, 512);
    // With a reset target and rate 1/8, the reset feedback cell reads 1 after a second.
    EXPECT_EQ(host.kernel->feedbackCells[kResetFeedback][0], 1.0f);
    // A marker value shows whether later blocks still write the cell.
    host.kernel->feedbackCells[kResetFeedback][0] = 0.7f;
    host.set(kResetTarget, 0);
    host.runTo(96000, 512);
    EXPECT_TRUE(std::all_of(host.kernel->getResetBuffer(), host.kernel->getResetBuffer() + 512,
                            [](float v) { return v == 0.0f; }));
    // Setting the target to 0 silences the buffer and leaves the cell holding the marker.
    EXPECT_EQ(host.kernel->feedbackCells[kResetFeedback][0], 0.7f);
}

TEST(ArpDSPKernel, FeedbackCellsShowTriggerPatternWheelAndSequencer)
{
    Host host;
    host.set(kSequencerState, 1);
    host.settle();
    host.noteOn(0, 60);
    host.send(0, 0xB0, 1, 127);
    host.runTo(512, 512);
    ArpDSPKernel& k = *host.kernel;
    EXPECT_EQ(k.feedbackCells[kTriggerFeedback][0], 1.0f);
    EXPECT_EQ(k.feedbackCells[kPatternFeedback][0], 1.0f);
    EXPECT_FLOAT_EQ(k.feedbackCells[kModWheelFeedback][0], 1.0f);
    // The sequencer cell holds the sequencer's value in its slot 1.
    EXPECT_EQ(k.feedbackCells[kSequencerFeedback][1], k.getSequencerStage().getValue());

    // With the editor closed only the sequencer cell is written.
    for (int cell : {int{kTriggerFeedback}, int{kPatternFeedback}, int{kModWheelFeedback}})
        k.feedbackCells[static_cast<size_t>(cell)][0] = 0.25f;
    k.feedbackCells[kSequencerFeedback][0] = -1.0f;
    // With the editor marked closed, the three editor-only cells keep their 0.25 markers.
    k.editorOpen = false;
    host.runTo(48000, 512);
    for (int cell : {int{kTriggerFeedback}, int{kPatternFeedback}, int{kModWheelFeedback}})
        EXPECT_EQ(k.feedbackCells[static_cast<size_t>(cell)][0], 0.25f) << cell;
    // Slot 0 of the sequencer cell follows the sequencer position even with the editor closed.
    EXPECT_EQ(k.feedbackCells[kSequencerFeedback][0], k.getSequencerStage().getPosition());
}

TEST(ArpDSPKernel, PatternFeedbackStaysWhenTheGateDropsEveryStep)
{
    Host host;
    host.set(kPattern, 1); // xx.: the third step is dropped
    host.settle();
    ArpDSPKernel& k = *host.kernel;
    host.noteOn(0, 60);
    // Steps at 0, 6000, 12000: look at the block holding the third alone.
    host.runTo(11776, 512);
    k.feedbackCells[kPatternFeedback][0] = 0.0f;
    k.feedbackCells[kTriggerFeedback][0] = 0.0f;
    host.runTo(12288, 512);
    // The trigger cell marks the dropped step, but the pattern cell keeps its 0.
    EXPECT_EQ(k.feedbackCells[kTriggerFeedback][0], 1.0f);
    EXPECT_EQ(k.feedbackCells[kPatternFeedback][0], 0.0f);
}

TEST(ArpDSPKernel, BlocksOfNoFramesOrTooManyAreSafe)
{
    Host host = holdingOneNote();
    ArpDSPKernel& k = *host.kernel;
    const uint8_t cc[3] = {0xB0, 20, 1};
    k.sendMIDIEvent(cc, 3, 0, 0);
    // A block of zero frames still sends the CC that was due.
    k.process(0, 0, 0);
    ASSERT_EQ(k.outputEvents.size(), 1u); // what is due still leaves
    k.outputEvents.clear();
    const uint8_t trigger[3] = {0x90, 2, 100};
    k.sendMIDIEvent(trigger, 3, 0, 0);
    // A 100000-frame block still yields exactly one note, pitch 60, from the trigger.
    k.process(100000, 0, 0);
    ASSERT_EQ(k.outputEvents.size(), 1u);
    EXPECT_EQ(k.outputEvents[0].data1, 60);
}
