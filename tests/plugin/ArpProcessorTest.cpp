// The product processor as a host drives it, without a display: constant
// answers, the host parameters, the block road with its sub-blocks, the
// preview, state, undo, randomise and the on-screen keyboard hooks.
#include "plugin/ProcessorRig.h"
#include "Processors/UndoTransaction.h"

#include "Binaries/FactoryPresets.h"
#include "Preset/AppProperties.h"
#include "Preset/PresetParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>

using namespace ProcessorRig;
using namespace ArpParameterIndex;

namespace
{
// Fixture whose only member keeps JUCE's GUI subsystems initialised for each test. Members outlive
// the test body's locals, so processors, parameters and timers are created and destroyed while
// JUCE is up.
class ProcessorTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};

// Reduces events to their sample times so two runs can be compared on timing alone, whatever
// pitches or velocities they carry. An empty list gives an empty vector.
std::vector<int64_t> timesOf(const std::vector<Event>& events)
{
    std::vector<int64_t> t;
    for (const auto& e : events)
        t.push_back(e.time);
    return t;
}

// The processor's own getParameters is the preset manager's; the host asks the base.
const juce::Array<juce::AudioProcessorParameter*>& hostParameters(juce::AudioProcessor& p)
{
    // The call goes through a juce::AudioProcessor reference, so it returns the base class's list,
    // the one a host enumerates, not the derived class's member of the same name.
    return p.getParameters();
}

bool allFinite(const std::vector<float>& v)
{
    // True for an empty vector. A single NaN or infinity anywhere in the rendered audio makes it
    // false.
    return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

// Largest absolute sample in [from, to). `to` is clamped to the vector's size, so the default
// SIZE_MAX reaches the end, and an empty or inverted range returns 0.
float peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        p = std::max(p, std::abs(v[i]));
    return p;
}

// A chord held for two bars at 120 BPM, 48 kHz, then released.
void playChord(Host& host, int blockSize, std::vector<int> pitches = {60, 64, 67})
{
    // All keys go down at sample 300 and come up at 192000. At 48 kHz that is four seconds, eight
    // beats at 120 BPM. Running to 240000 leaves one more second for the released notes to end.
    for (int pitch : pitches)
        host.noteOn(300, pitch);
    for (int pitch : pitches)
        host.noteOff(192000, pitch);
    host.runTo(240000, blockSize);
}

// Stores every mirrored event and splits notes by isOutput: what came in from the host versus what
// the arpeggiator sent out.
struct RecordingDelegate : InstrumentProcessorDelegate
{
    void noteOnMIDI(int note, bool isOutput) override { (isOutput ? outOns : inOns).push_back(note); }
    void noteOffMIDI(int note, bool isOutput) override { (isOutput ? outOffs : inOffs).push_back(note); }
    void pitchWheelMIDI(float v) override { pitchWheel.push_back(v); }
    void modWheelMIDI(float v) override { modWheel.push_back(v); }
    std::vector<int> inOns, inOffs, outOns, outOffs;
    std::vector<float> pitchWheel, modWheel;
};
} // namespace

TEST_F(ProcessorTest, AnswersTheHostAsAnInstrumentWithMidiInAndOut)
{
    // A fresh processor, never prepared; none of these answers depend on playback.
    auto p = makeProcessor();
    EXPECT_EQ(p->getName(), "ZELORA Arpeggiator");
    EXPECT_TRUE(p->acceptsMidi());
    EXPECT_TRUE(p->producesMidi());
    EXPECT_FALSE(p->isMidiEffect());
    EXPECT_TRUE(p->supportsMPE());
    EXPECT_TRUE(p->hasKeyboard());
    EXPECT_TRUE(p->hasAudioOutput());
    EXPECT_EQ(p->getTailLengthSeconds(), 0.0);
    EXPECT_EQ(p->getNumPrograms(), 1);
    EXPECT_EQ(p->getCurrentProgram(), 0);
    // The rename is ignored, and every index, including 7 beyond the single program, reports
    // "None".
    p->changeProgramName(0, "Mine");
    EXPECT_EQ(p->getProgramName(0), "None");
    EXPECT_EQ(p->getProgramName(7), "None");
    EXPECT_EQ(p->currentPage, 1);
    EXPECT_EQ(p->getProductCode(), "zlraarp");

    // No input bus and one stereo output named "Output".
    ASSERT_EQ(p->getBusCount(true), 0);
    ASSERT_EQ(p->getBusCount(false), 1);
    EXPECT_EQ(p->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(p->getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    struct Case
    {
        juce::AudioChannelSet output;
        bool supported;
    };
    // Each case offers a layout with one output bus. Mono and stereo are accepted; a disabled
    // output or 5.1 is refused.
    for (const Case& c :
         {Case{juce::AudioChannelSet::mono(), true}, Case{juce::AudioChannelSet::stereo(), true},
          Case{juce::AudioChannelSet::disabled(), false}, Case{juce::AudioChannelSet::create5point1(), false}})
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add(c.output);
        EXPECT_EQ(p->isBusesLayoutSupported(layout), c.supported) << c.output.getDescription();
    }
}

TEST_F(ProcessorTest, StartsWithTheDefaultPresetAndOneHostParameterPerValueParameter)
{
    auto p = makeProcessor();
    ASSERT_NE(p->getPresetManager()->currentPreset, nullptr);
    EXPECT_EQ(p->getPresetManager()->currentPreset->name, "SMILEALOT");

    const auto& parameters = hostParameters(*p);
    // The loop below walks the kernel's dspParameters, so the first dspParameters.size() host
    // parameters must line up one to one with that list, in name and in id.
    ASSERT_EQ(parameters.size(), 141);
    auto& list = *p->getKernel()->getParameters();
    for (size_t i = 0; i < list.dspParameters.size(); ++i)
    {
        auto* dsp = list.dspParameters[i];
        auto* host = dynamic_cast<juce::RangedAudioParameter*>(parameters[static_cast<int>(i)]);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->paramID, juce::String(dsp->name)) << "host order is the table's add order";
        EXPECT_EQ(p->hostParameter(dsp->id), host);
        EXPECT_TRUE(p->idMatchesParameter(juce::String(dsp->name), dsp->id));
    }
    // An index that exists in ArpParameterIndex but is not exposed to the host: both the tree
    // state and hostParameter give nullptr for it.
    EXPECT_EQ(p->getTreeState().getParameter("SequencerFeedback"), nullptr);
    EXPECT_EQ(p->hostParameter(kSequencerFeedback), nullptr);
}

// A host process that cannot start one more thread still loads the plug-in.
TEST_F(ProcessorTest, LoadsAndPlaysWhenNoThreadCanBeStartedForThePresets)
{
    struct ManagerWithoutThreads : PresetManager
    {
        using PresetManager::PresetManager;
        // Throws what std::thread throws when the system cannot start one more thread. The
        // assertions below require construction to succeed and the presets to be usable anyway.
        std::future<void> startScanTask(std::function<void()>) override
        {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
    };
    std::unique_ptr<ArpProcessor> p;
    // Built by hand instead of with makeProcessor so the thread-less preset manager can be passed
    // in alongside a new kernel and parser.
    ASSERT_NO_THROW(p = std::make_unique<ArpProcessor>(new ArpDSPKernel(), "zlraarp",
                                                       new ManagerWithoutThreads("arpprs", factoryPresetsArchive(),
                                                                                 "SmileALot", new PresetParser()),
                                                       ArpProcessor::outputBuses()));
    auto* presets = p->getPresetManager();
    ASSERT_NE(presets->currentPreset, nullptr);
    EXPECT_EQ(presets->currentPreset->name, "SMILEALOT");
    // With no scanning thread, the category scan is already finished when the constructor returns.
    // Switching presets by pointer and by name both succeed.
    EXPECT_TRUE(presets->isCategoryScanFinished());
    EXPECT_GT(presets->presets.size(), 1u);
    EXPECT_TRUE(presets->setPreset(presets->presets.back()));
    EXPECT_TRUE(presets->setPreset("SmileALot", true));

    // Host takes the processor over by move, so the thread-less instance is the one that plays the
    // chord.
    Host host(std::move(p));
    playChord(host, 512);
    // At least eight note-ons over the held chord, and nothing left sounding once the keys are up.
    EXPECT_GE(host.noteOns().size(), 8u);
    EXPECT_EQ(balanceOf(host.output).sounding, 0);
}

TEST_F(ProcessorTest, HeldChordComesOutArpeggiatedAndEveryNoteEnds)
{
    Host host;
    playChord(host, 512);
    const auto ons = host.noteOns();
    ASSERT_GE(ons.size(), 8u);
    const auto balance = balanceOf(host.output);
    EXPECT_EQ(balance.sounding, 0);
    EXPECT_EQ(balance.doubleOns, 0);
    EXPECT_TRUE(allFinite(host.audio[0]));
    // 0 to 192000 is exactly the span in which the chord is held, so the preview must sound while
    // the notes are generated, not only after release.
    EXPECT_GT(peak(host.audio[0], 0, 192000), 0.01f) << "the preview plays the generated notes";
}

TEST_F(ProcessorTest, InputNotesNeverPassThrough)
{
    Host host;
    host.set(kTriggerMode, 3.0f); // steps only on a trigger note, which never comes
    playChord(host, 512);
    EXPECT_TRUE(host.noteOns().empty());
}

// Whatever the host's block size, the notes land on the same samples and the
// preview sounds alike: blocks above 4096 frames are rendered whole, and the
// preview reads the parameter buffers written for its own frames. (Which
// voice takes a note may differ with the block size, so the waveforms are
// compared by their level, window by window.)
TEST_F(ProcessorTest, OutputDoesNotDependOnTheHostBlockSize)
{
    // Levels are RMS over 1000-sample windows, so 240000 rendered frames give 240 windows. A
    // trailing partial window is dropped.
    constexpr size_t kWindow = 1000;
    auto levels = [](const std::vector<float>& audio) {
        std::vector<float> rms;
        for (size_t w = 0; w + kWindow <= audio.size(); w += kWindow)
        {
            double sum = 0.0;
            for (size_t i = w; i < w + kWindow; ++i)
                sum += static_cast<double>(audio[i]) * audio[i];
            rms.push_back(static_cast<float>(std::sqrt(sum / kWindow)));
        }
        return rms;
    };

    Host reference;
    reference.set(kSynthVolume, -30.0f); // a ramp runs while the first notes start
    playChord(reference, 512, {60});
    ASSERT_FALSE(reference.noteOns().empty());
    const auto expected = levels(reference.audio[0]);

    // 1 and 37 cut the run into small, uneven pieces. 4096 sits at the size the comment above
    // names as the limit, and 8192 and 10000 lie above it.
    for (int blockSize : {1, 37, 500, 4096, 8192, 10000})
    {
        Host host;
        host.set(kSynthVolume, -30.0f);
        playChord(host, blockSize, {60});
        // The MIDI output must match the 512-frame reference exactly, event for event and sample
        // for sample.
        EXPECT_EQ(host.output, reference.output) << "block size " << blockSize;
        EXPECT_TRUE(allFinite(host.audio[0]) && allFinite(host.audio[1]));
        const auto actual = levels(host.audio[0]);
        ASSERT_EQ(actual.size(), expected.size());
        // Voices interfere differently with other phases, so only gross
        // faults count: frames left unrendered, stale gains, runaway levels.
        for (size_t w = 0; w < actual.size(); ++w)
        {
            // A factor of three either way plus 1e-4 of slack. For example, an expected 0.03
            // accepts 0.0099 to 0.0901, and a silent reference window accepts up to 1e-4.
            EXPECT_GE(actual[w], expected[w] / 3.0f - 1e-4f)
                << "block size " << blockSize << ", window at " << w * kWindow;
            EXPECT_LE(actual[w], expected[w] * 3.0f + 1e-4f)
                << "block size " << blockSize << ", window at " << w * kWindow;
        }
    }
}

TEST_F(ProcessorTest, MidiPositionsOutsideTheBlockAreMovedIntoIt)
{
    Host host;
    juce::AudioBuffer<float> buffer(2, 512);
    // Three note-ons in a 512-frame block: one before it, one exactly at its end, and one far past
    // it.
    for (auto [position, pitch] : {std::pair{-1, 60}, std::pair{512, 64}, std::pair{9000, 67}})
    {
        const juce::uint8 on[3] = {0x90, static_cast<juce::uint8>(pitch), 100};
        host.midi.addEvent(on, 3, position);
    }
    // All three notes must be taken as held, and every event that leaves in this block must lie
    // inside [0, 512).
    host.blockRaw(buffer, 512);
    EXPECT_EQ(host.kernel().notes.heldPitches.size(), 3u);
    for (const auto& e : host.output)
        EXPECT_TRUE(e.time >= 0 && e.time < 512) << e.time;
    host.runTo(48000, 512);
    EXPECT_FALSE(host.noteOns().empty());
}

TEST_F(ProcessorTest, ATempoOfZeroOrNotANumberKeepsTheLastValidTempo)
{
    // Reference run at a valid 120 BPM throughout; its note times are what each broken-tempo run
    // must reproduce.
    Host steady;
    playChord(steady, 512);

    for (double bad : {0.0, -30.0, std::nan("")})
    {
        Host host;
        host.playHead.tempo = 120.0;
        // 4096 samples at 120 BPM first, so the processor has a valid tempo to keep before the
        // broken value arrives.
        host.runTo(4096, 512);
        host.playHead.tempo = bad;
        // The play head still moves at 120 BPM; only the reported tempo is broken.
        for (int pitch : {60, 64, 67})
            host.noteOn(300, pitch);
        for (int pitch : {60, 64, 67})
            host.noteOff(192000, pitch);
        while (host.now < 240000)
        {
            host.block(512);
            // The beat position is advanced by hand at two beats per second, 120 BPM. For example,
            // after 48000 samples ppq is 2.0, whatever tempo is reported.
            host.playHead.ppq = static_cast<double>(host.now) * 2.0 / 48000.0;
        }
        // Only note times are compared. Keeping the last tempo, 120, puts every step on the same
        // sample as in the steady run.
        EXPECT_EQ(timesOf(host.noteOns()), timesOf(steady.noteOns())) << bad;
        EXPECT_TRUE(allFinite(host.audio[0])) << bad;
    }
}

// Some LV2 hosts give no beat position, or a position only when the transport
// changes: the steps land where a host that gives everything puts them.
TEST_F(ProcessorTest, StepsFollowHostsThatLeaveOutThePosition)
{
    using Kind = PlayHead::Kind;
    Host reference;
    // The reference starts 1000 samples before the chord, so where the steps fall relative to a
    // running song is part of what the other play head kinds must match.
    reference.runTo(1000, 512); // the song is already running when the chord comes
    playChord(reference, 512);
    ASSERT_GT(reference.noteOns().size(), 8u);

    for (Kind kind : {Kind::NoBeatPosition, Kind::OnlyOnTheFirstBlock})
    {
        Host host;
        host.playHead.kind = kind;
        host.runTo(1000, 512);
        playChord(host, 512);
        // Though the position is missing, or given only once, the output must equal the
        // full-information reference exactly.
        EXPECT_EQ(host.output, reference.output) << static_cast<int>(kind);
    }

    // Without any position the transport counts as stopped: the arpeggio
    // still runs, on its own clock.
    Host free;
    // Kind::Nothing gives no position at all. Only that notes come out and that all of them end is
    // checked, not their times.
    free.playHead.kind = Kind::Nothing;
    playChord(free, 512);
    EXPECT_FALSE(free.noteOns().empty());
    EXPECT_EQ(balanceOf(free.output).sounding, 0);
}

// What hosts and validators do at the edges: a block before preparation,
// buffers with fewer or more channels than the bus, empty blocks, a mono
// layout, preparing again at another rate and block size.
TEST_F(ProcessorTest, OddHostCallsAreHarmless)
{
    // MIDI note-on, channel 1, pitch 60, velocity 100; it is placed at sample 3 below.
    const juce::uint8 on[3] = {0x90, 60, 100};
    {
        auto p = makeProcessor();
        juce::MidiBuffer midi;
        midi.addEvent(on, 3, 3);
        juce::AudioBuffer<float> stereo(2, 256);
        // Only that the call returns is checked.
        p->processBlock(stereo, midi); // before prepareToPlay
        p->prepareToPlay(48000.0, 256);
        // Zero, one and four channels against a stereo bus, then two again. Each buffer is cleared
        // first, so a non-finite sample can only come from the processor.
        for (int channels : {0, 1, 4, 2})
        {
            juce::AudioBuffer<float> buffer(channels, 256);
            buffer.clear();
            p->processBlock(buffer, midi);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE(std::isfinite(buffer.getSample(c, i)));
        }
        // A zero-frame block must be accepted too.
        juce::AudioBuffer<float> empty(2, 0);
        p->processBlock(empty, midi);
    }
    {
        auto p = makeProcessor();
        juce::AudioProcessor::BusesLayout mono;
        mono.outputBuses.add(juce::AudioChannelSet::mono());
        // The mono layout must be accepted before preparing, and the preview must then play on
        // that one channel.
        ASSERT_TRUE(p->setBusesLayout(mono));
        p->prepareToPlay(44100.0, 512);
        juce::AudioBuffer<float> buffer(1, 512);
        juce::MidiBuffer midi;
        float level = 0.0f;
        for (int block = 0; block < 200; ++block)
        {
            // Each of the 200 blocks gets one note-on, cycling through pitches 60 to 64. It sits
            // at block % 512, which for blocks 0 to 199 is the block number itself.
            const juce::uint8 note[3] = {0x90, static_cast<juce::uint8>(60 + block % 5), 100};
            midi.clear();
            midi.addEvent(note, 3, block % 512);
            p->processBlock(buffer, midi);
            // Keeps the loudest block seen: the peak of channel 0 over all 512 frames.
            level = std::max(level, buffer.getMagnitude(0, 0, 512));
        }
        EXPECT_GT(level, 0.01f) << "the preview plays on a mono output";
        p->releaseResources();
        // Prepared again after release at 192 kHz with 64 frames. The same MIDI buffer from the
        // last loop is passed to each of these blocks.
        p->prepareToPlay(192000.0, 64);
        juce::AudioBuffer<float> small(1, 64);
        for (int block = 0; block < 200; ++block)
            p->processBlock(small, midi);
        // At the new rate only finiteness is checked, not level.
        EXPECT_TRUE(std::isfinite(small.getMagnitude(0, 0, 64)));
    }
}

TEST_F(ProcessorTest, PreviewOffIsSilentWhileTheMidiStillFlows)
{
    Host host;
    // With the preview off, the MIDI output still carries notes while both channels stay at
    // exactly zero.
    host.set(kSynthState, 0.0f);
    playChord(host, 512);
    EXPECT_FALSE(host.noteOns().empty());
    EXPECT_EQ(peak(host.audio[0]), 0.0f);
    EXPECT_EQ(peak(host.audio[1]), 0.0f);
}

TEST_F(ProcessorTest, WithoutTheDelayBothChannelsCarryTheSameSum)
{
    Host host;
    // With the delay off, the two channels must be identical sample for sample, and not silent.
    host.set(kSynthDelayState, 0.0f);
    playChord(host, 512);
    EXPECT_EQ(host.audio[0], host.audio[1]);
    EXPECT_GT(peak(host.audio[0]), 0.01f);
}

TEST_F(ProcessorTest, PanicEndsEverySoundingNote)
{
    Host host;
    for (int pitch : {60, 64, 67})
        host.noteOn(0, pitch);
    host.set(kGate, 400.0f); // overlapping notes sound at any moment
    host.runTo(48000, 512);
    // Notes must be sounding before the panic for it to prove anything. One block afterwards is
    // enough for all their note-offs to be in the output.
    ASSERT_GT(balanceOf(host.output).sounding, 0);
    host.processor->midiPanic();
    host.block(512);
    EXPECT_EQ(balanceOf(host.output).sounding, 0);
}

TEST_F(ProcessorTest, BypassEndsTheSoundingNotesAndPlaysOnAfterwards)
{
    Host host;
    for (int pitch : {60, 64, 67})
        host.noteOn(0, pitch);
    host.set(kGate, 400.0f);
    host.runTo(48000, 512);
    ASSERT_GT(balanceOf(host.output).sounding, 0);

    // These blocks go straight to processBlockBypassed rather than host.block. So the loop records
    // the MIDI itself and moves host.now and the beat position by 512 frames, or 512*2/48000
    // beats, each time.
    const size_t before = host.output.size();
    juce::AudioBuffer<float> buffer(2, 512);
    for (int block = 0; block < 4; ++block)
    {
        host.midi.clear();
        const juce::uint8 on[3] = {0x90, 72, 100}; // played while bypassed: never sounds
        host.midi.addEvent(on, 3, 10);
        host.processor->processBlockBypassed(buffer, host.midi);
        for (const auto m : host.midi)
            host.output.push_back({m.data[0], m.data[1], m.data[2], host.now + m.samplePosition});
        // Every channel of the bypassed block must be silent.
        EXPECT_EQ(buffer.getMagnitude(0, 512), 0.0f);
        host.now += 512;
        host.playHead.ppq += 512 * 2.0 / 48000.0;
    }
    EXPECT_GT(host.output.size(), before) << "the note-offs leave on the first bypassed block";
    EXPECT_EQ(balanceOf(host.output).sounding, 0);

    // New keys 100 samples after the bypass must again produce sounding notes within a second.
    for (int pitch : {60, 64})
        host.noteOn(host.now + 100, pitch);
    host.runTo(host.now + 48000, 512);
    EXPECT_GT(balanceOf(host.output).sounding, 0) << "plays again after the bypass";
}

// Whatever changes while notes sound, every note-on gets its note-off once
// the keys are released.
TEST_F(ProcessorTest, NotesEndThroughStateLoadsPresetChangesAndRepreparing)
{
    struct Case
    {
        const char* name;
        std::function<void(Host&)> change;
    };
    // Each case changes something in the middle of a held chord. A fresh host per case keeps the
    // cases from affecting one another.
    const Case cases[] = {
        {"state load",
         [](Host& h) {
             juce::MemoryBlock state;
             h.processor->getStateInformation(state);
             h.processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
         }},
        {"preset load",
         [](Host& h) {
             auto* presets = h.processor->getPresetManager();
             // Picks the sixth entry of the preset list, so the list must hold at least six
             // presets.
             presets->setPreset(presets->presets[5]);
         }},
        {"prepare again at another rate",
         [](Host& h) {
             // Prepares at another rate and then back, so the run goes on at 48 kHz.
             h.processor->prepareToPlay(44100.0, 512);
             h.processor->prepareToPlay(48000.0, 512);
         }},
        {"trigger mode to MIDI note", [](Host& h) { h.set(kTriggerMode, 3.0f); }},
        {"transport stops", [](Host& h) { h.playHead.playing = false; }},
    };
    for (const Case& c : cases)
    {
        Host host;
        for (int pitch : {60, 64, 67})
            host.noteOn(0, pitch);
        host.set(kGate, 400.0f);
        // With gate 400, 30000 samples leave notes sounding when the change comes. The keys stay
        // down until 60000, then the run goes on to 200000 for the last notes to end.
        host.runTo(30000, 512);
        ASSERT_GT(balanceOf(host.output).sounding, 0) << c.name;
        c.change(host);
        host.runTo(60000, 512);
        for (int pitch : {60, 64, 67})
            host.noteOff(host.now, pitch);
        host.runTo(200000, 512);
        const auto balance = balanceOf(host.output);
        EXPECT_EQ(balance.sounding, 0) << c.name;
        EXPECT_EQ(balance.doubleOns, 0) << c.name;
    }
}

TEST_F(ProcessorTest, FifteenNewPitchesGetFourteenVoicesAndTheOldestIsStolen)
{
    Host host;
    // Transport stopped and one block run before the kernel's preview notes are filled directly,
    // without going through MIDI input.
    host.playHead.playing = false;
    host.runTo(512, 512);
    auto& kernel = host.kernel();
    // Pitches 40 to 54: fifteen notes for fourteen voices. 40 to 53 get a voice and 54 is left
    // out.
    for (int pitch = 40; pitch < 55; ++pitch)
        kernel.previewNotes.addNote(pitch, 100, 0, 0);
    host.block(512);

    std::vector<int> voicedPitches;
    // A voice counts as taken when its current note has a velocity above zero.
    for (auto& voice : kernel.synth->voices)
        if (voice->currentNote.velocity > 0)
            voicedPitches.push_back(voice->currentNote.pitch);
    std::sort(voicedPitches.begin(), voicedPitches.end());
    ASSERT_EQ(voicedPitches.size(), 14u);
    EXPECT_EQ(voicedPitches.back(), 53) << "the highest pitch gets no voice";

    // Fourteen voices sound now: the next assignment steals the oldest
    // started note at once, and its pitch leaves the held set.
    kernel.previewNotes.addNote(30, 100, 0, 0);
    host.block(512);
    // Pitch 40, the oldest started note, lost its voice to the new pitch 30.
    EXPECT_FALSE(kernel.previewNotes.heldPitches.contains(40));
    EXPECT_TRUE(kernel.previewNotes.heldPitches.contains(30));
}

TEST_F(ProcessorTest, KeyboardAndWheelsAreMirroredToTheDelegate)
{
    Host host;
    RecordingDelegate delegate;
    host.processor->setDelegate(&delegate);
    // Status 0xE0 carries the wheel as two 7-bit bytes, low then high: 0 + 64*128 = 8192. The
    // delegate receives that as 8192/16383, about 0.50003.
    host.send(0, 0xE0, 0, 64);  // pitch wheel 8192, channel 1
    host.send(0, 0xE1, 0, 127); // channel 2: not mirrored
    // Controller 1 at 127 reaches the delegate as 1.0.
    host.send(0, 0xB0, 1, 127); // mod wheel, channel 1
    host.noteOn(10, 60);
    host.noteOff(20, 60);
    host.runTo(48000, 512);
    // Detached before the recorded vectors are read and before the delegate goes out of scope.
    host.processor->setDelegate(nullptr);

    ASSERT_EQ(delegate.pitchWheel.size(), 1u);
    EXPECT_FLOAT_EQ(delegate.pitchWheel[0], 8192.0f / 16383.0f);
    EXPECT_EQ(delegate.modWheel, std::vector<float>{1.0f});
    EXPECT_EQ(delegate.inOns, std::vector<int>{60});
    EXPECT_EQ(delegate.inOffs, std::vector<int>{60});
    // Every note-on the arpeggiator sent out is mirrored to the delegate as an output note.
    EXPECT_EQ(delegate.outOns.size(), host.noteOns().size());
}

TEST_F(ProcessorTest, XYControllersMoveThePadsOnlyWhileTheKeyboardIsShown)
{
    struct Case
    {
        int controller;
        int value;
        int parameter;
        float expected;
    };
    // Controllers 113 to 116 drive the two pads' X and Y axes. Value 127 is expected to give 1.0
    // and value 0 to give -1.0.
    for (const Case& c : {Case{113, 127, kXAxis1, 1.0f}, Case{114, 0, kYAxis1, -1.0f}, Case{115, 127, kXAxis2, 1.0f},
                          Case{116, 0, kYAxis2, -1.0f}})
    {
        Host host;
        const float before = host.processor->getParameterValue(c.parameter);
        host.send(0, 0xB0, c.controller, c.value);
        host.block(512);
        // With no delegate set, the controller must leave the parameter where it was.
        EXPECT_EQ(host.processor->getParameterValue(c.parameter), before) << "no editor: " << c.controller;

        RecordingDelegate delegate;
        // A set delegate stands for a shown keyboard. The same controller must then move the pad
        // to the end of its range.
        host.processor->setDelegate(&delegate);
        host.send(host.now, 0xB0, c.controller, c.value);
        host.block(512);
        host.processor->setDelegate(nullptr);
        EXPECT_NEAR(host.processor->getParameterValue(c.parameter), c.expected, 1e-3f) << c.controller;
    }
}

// The editor clears the delegate and deletes its view while the audio thread
// may be calling it: after setDelegate returns, no call reaches the old one.
TEST_F(ProcessorTest, ClearingTheDelegateWaitsForACallInFlight)
{
    // A call that reaches a delegate after setDelegate(nullptr) has returned is counted in
    // callsAfterClear, which must stay zero.
    Host host;
    std::atomic<bool> stop{false};
    std::atomic<int> callsAfterClear{0};

    // `gone` is set only after setDelegate(nullptr) returns, so any call that finds it set came
    // too late.
    struct GuardedDelegate : InstrumentProcessorDelegate
    {
        std::atomic<bool> gone{false};
        std::atomic<int>* late = nullptr;
        void touch()
        {
            if (gone)
                late->fetch_add(1);
        }
        void noteOnMIDI(int, bool) override { touch(); }
        void noteOffMIDI(int, bool) override { touch(); }
        void pitchWheelMIDI(float) override { touch(); }
        void modWheelMIDI(float) override { touch(); }
    };

    // Audio thread: blocks of 64 frames, each carrying eight channel-1 pitch-wheel events. The
    // delegate is called constantly while the main thread swaps it.
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 64);
        while (!stop)
        {
            for (int i = 0; i < 8; ++i)
            {
                const juce::uint8 wheel[3] = {0xE0, 0, static_cast<juce::uint8>(i * 8)};
                host.midi.addEvent(wheel, 3, i);
            }
            host.processor->processBlock(buffer, host.midi);
            host.midi.clear();
        }
    });
    for (int round = 0; round < 300; ++round)
    {
        // Each round's delegate lives on the stack and is destroyed at the end of the round, as an
        // editor's view is. A late call would bump the shared counter before that.
        GuardedDelegate delegate;
        delegate.late = &callsAfterClear;
        host.processor->setDelegate(&delegate);
        // Gives the audio thread a chance to be inside a delegate call when the delegate is
        // cleared.
        std::this_thread::yield();
        host.processor->setDelegate(nullptr);
        delegate.gone = true;
    }
    stop = true;
    audio.join();
    EXPECT_EQ(callsAfterClear.load(), 0);
}

TEST_F(ProcessorTest, StateHoldsTheTreeThePresetNameAndTheModifiedFlag)
{
    auto p = makeProcessor();
    juce::MemoryBlock block;
    p->getStateInformation(block);
    auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "Parameters");
    EXPECT_EQ(xml->getStringAttribute("PresetName"), "SMILEALOT");
    EXPECT_EQ(xml->getStringAttribute("HasPresetBeenModified"), "0");
    // One PARAM child per host parameter, 141 in all, each with an id and a value. The strict
    // compare also means no id may appear twice.
    EXPECT_EQ(xml->getNumChildElements(), 141);
    juce::String previous;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ(child->getTagName(), "PARAM");
        const auto id = child->getStringAttribute("id");
        EXPECT_LT(previous.compare(id), 0) << "children sorted by id: " << previous << " then " << id;
        EXPECT_TRUE(child->hasAttribute("value"));
        previous = id;
    }

    // Changing one value through the host must mark the preset modified in the next saved state.
    p->hostParameter(kGate)->setValueNotifyingHost(0.8f);
    p->getStateInformation(block);
    xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(xml->getStringAttribute("HasPresetBeenModified"), "1");

    // With no current preset, the saved name falls back to "Default".
    p->getPresetManager()->currentPreset = nullptr;
    p->getStateInformation(block);
    xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(xml->getStringAttribute("PresetName"), "Default");
}

TEST_F(ProcessorTest, StateRoundTripsExactlyIntoASecondInstance)
{
    auto a = makeProcessor();
    // A fixed seed, so every run sets the same random values.
    juce::Random random(7);
    for (auto* parameter : hostParameters(*a))
        parameter->setValueNotifyingHost(random.nextFloat());
    a->getUndoManager().beginNewTransaction();
    juce::MemoryBlock block;
    a->getStateInformation(block);

    auto b = makeProcessor();
    // b gets an undo step of its own first, so the load can be shown to clear the history.
    b->getUndoManager().beginNewTransaction();
    b->hostParameter(kGate)->setValueNotifyingHost(0.1f);
    b->getCurrentTreeState(); // records the change for undo
    ASSERT_TRUE(b->getUndoManager().canUndo());
    b->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_FALSE(b->getUndoManager().canUndo()) << "restoring clears the undo history";
    for (int i = 0; i < hostParameters(*a).size(); ++i)
    {
        auto* pa = dynamic_cast<juce::RangedAudioParameter*>(hostParameters(*a)[i]);
        auto* pb = dynamic_cast<juce::RangedAudioParameter*>(hostParameters(*b)[i]);
        // Compared in plain units and exactly, so no value may drift in the round trip.
        EXPECT_EQ(pa->convertFrom0to1(pa->getValue()), pb->convertFrom0to1(pb->getValue())) << pa->paramID;
    }
    ASSERT_NE(b->getPresetManager()->currentPreset, nullptr);
    EXPECT_EQ(b->getPresetManager()->currentPreset->name, "SMILEALOT");
    // a's values were changed, so the restored flag reports a modified preset even though its name
    // is still SMILEALOT.
    EXPECT_TRUE(b->getPresetManager()->presetModified.load());
}

TEST_F(ProcessorTest, ForeignOrBrokenStateChangesNothing)
{
    auto p = makeProcessor();
    const float gate = p->hostParameter(kGate)->getValue();
    juce::MemoryBlock other;
    // Three inputs that are not this processor's state: XML with another tag, text that is not
    // JUCE binary XML, and no data at all.
    juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("Other"), other);
    const char garbage[] = "not a state at all";
    p->setStateInformation(other.getData(), static_cast<int>(other.getSize()));
    p->setStateInformation(garbage, sizeof(garbage));
    p->setStateInformation(nullptr, 0);
    EXPECT_EQ(p->hostParameter(kGate)->getValue(), gate);
    EXPECT_EQ(p->getPresetManager()->currentPreset->name, "SMILEALOT");
}

TEST_F(ProcessorTest, AStoredPresetNameSelectsThePresetWhateverItsCase)
{
    auto p = makeProcessor();
    juce::MemoryBlock block;
    p->getStateInformation(block);
    auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    // The name is stored in another case and the current preset is cleared, so only a lookup by
    // that name can bring it back.
    xml->setAttribute("PresetName", "SmileALot");
    p->getPresetManager()->currentPreset = nullptr;
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(p->getPresetManager()->currentPreset, nullptr);
    EXPECT_EQ(p->getPresetManager()->currentPreset->name, "SMILEALOT");

    // An unknown name must leave the current preset as it was.
    xml->setAttribute("PresetName", "No Such Preset");
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(p->getPresetManager()->currentPreset->name, "SMILEALOT");
}

TEST_F(ProcessorTest, UndoAndRedoStepThroughTransactions)
{
    auto p = makeProcessor();
    auto* gate = p->hostParameter(kGate);
    const float start = gate->getValue();
    // Undo with an empty history must leave the value alone.
    p->undo(); // nothing to undo: nothing happens
    EXPECT_EQ(gate->getValue(), start);

    p->getUndoManager().beginNewTransaction();
    gate->setValueNotifyingHost(0.25f);
    // getCurrentTreeState after each edit records it in the open transaction, giving two undo
    // steps: to 0.25, then to 0.75.
    p->getCurrentTreeState();
    p->getUndoManager().beginNewTransaction();
    gate->setValueNotifyingHost(0.75f);
    p->getCurrentTreeState();

    p->undo();
    EXPECT_FLOAT_EQ(gate->getValue(), 0.25f);
    p->undo();
    EXPECT_FLOAT_EQ(gate->getValue(), start);
    p->redo();
    EXPECT_FLOAT_EQ(gate->getValue(), 0.25f);
}

TEST_F(ProcessorTest, OneRandomiseIsUndoneByOneUndo)
{
    auto p = makeProcessor();
    std::vector<float> before;
    for (auto* parameter : hostParameters(*p))
        before.push_back(parameter->getValue());

    // The getCurrentTreeState call right after records randomise's changes. More than 20 of the
    // 141 parameters must then differ.
    p->randomize();
    p->getCurrentTreeState();
    int changed = 0;
    for (int i = 0; i < hostParameters(*p).size(); ++i)
        changed += hostParameters(*p)[i]->getValue() != before[static_cast<size_t>(i)] ? 1 : 0;
    EXPECT_GT(changed, 20);
    // Never-randomised parameters keep their values.
    EXPECT_EQ(p->hostParameter(kSynthVolume)->getValue(),
              before[static_cast<size_t>(hostParameters(*p).indexOf(p->hostParameter(kSynthVolume)))]);

    // A single undo must bring back every value, so randomise has to land in one transaction.
    p->undo();
    for (int i = 0; i < hostParameters(*p).size(); ++i)
        EXPECT_EQ(hostParameters(*p)[i]->getValue(), before[static_cast<size_t>(i)])
            << hostParameters(*p)[i]->getName(64);
}

TEST_F(ProcessorTest, AnEditJustBeforeRandomiseStaysItsOwnUndoStep)
{
    // The tree records values on its own timer; nothing pumps it here, so the
    // gate edit is still unrecorded when randomise opens its transaction.
    auto p = makeProcessor();
    auto* gate = p->hostParameter(kGate);
    const float start = gate->getValue();
    p->getUndoManager().beginNewTransaction();
    // Moves the gate to the far side of 0.5 from where it starts, so the edit always changes it.
    gate->setValueNotifyingHost(start < 0.5f ? 0.9f : 0.1f);
    const float edited = gate->getValue();

    p->randomize();
    p->getCurrentTreeState();
    // The first undo reverts randomise and leaves the gate at the edited value; the second reverts
    // the edit itself.
    p->undo();
    EXPECT_FLOAT_EQ(gate->getValue(), edited) << "one undo reverts the randomise only";
    p->undo();
    EXPECT_FLOAT_EQ(gate->getValue(), start);
}

TEST_F(ProcessorTest, UndoRevertsTheLatestEditEvenBeforeTheTreeRecordedIt)
{
    // Nothing pumps the tree's timer here: the second edit is not yet in the
    // undo history when undo is asked for.
    auto p = makeProcessor();
    auto* gate = p->hostParameter(kGate);
    const float start = gate->getValue();
    // Each step is opened with beginUndoTransaction on the tree state. With nothing recorded in
    // between, undo must still step back from 0.75 to 0.25 to start.
    beginUndoTransaction(p->getTreeState());
    gate->setValueNotifyingHost(0.25f);
    beginUndoTransaction(p->getTreeState());
    gate->setValueNotifyingHost(0.75f);

    p->undo();
    EXPECT_FLOAT_EQ(gate->getValue(), 0.25f);
    p->undo();
    EXPECT_FLOAT_EQ(gate->getValue(), start);
    p->redo();
    EXPECT_FLOAT_EQ(gate->getValue(), 0.25f);
}

TEST_F(ProcessorTest, QueuedValuesReachTheHostOnTheTimer)
{
    auto p = makeProcessor();
    // setParameterValue takes plain values such as a gate of 50 or 75 and only queues them.
    // timerCallback delivers the latest, so 75 wins.
    p->setParameterValue(kGate, 50.0f);
    p->setParameterValue(kGate, 75.0f); // replaces the earlier value
    p->timerCallback();
    EXPECT_NEAR(p->getParameterValue(kGate), 75.0f, 0.5f);

    // While acceptingParameterUpdates is false, a queued value is dropped, not delivered by a
    // later timer tick.
    p->acceptingParameterUpdates = false;
    p->setParameterValue(kGate, 20.0f);
    p->acceptingParameterUpdates = true;
    p->timerCallback();
    EXPECT_NEAR(p->getParameterValue(kGate), 75.0f, 0.5f) << "values queued while a state loads are dropped";
}

namespace
{
// Kernel and preset manager that note when they are destroyed.
struct RecordingKernel : ArpDSPKernel
{
    // Holds a reference to the test's log, which must outlive the kernel.
    explicit RecordingKernel(std::vector<std::string>& log) : log(log) {}
    ~RecordingKernel() override
    {
        // The favourites are in the settings file before the kernel goes.
        log.push_back("kernel, favourites: " + AppProperties().retrieveFavoritePresets().toStdString());
    }
    std::vector<std::string>& log;
};

struct RecordingPresetManager : PresetManager
{
    explicit RecordingPresetManager(std::vector<std::string>& log)
        : PresetManager("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser()), log(log)
    {
    }
    // This body runs before the PresetManager base is destroyed, so the entry marks the start of
    // the manager's destruction.
    ~RecordingPresetManager() override { log.push_back("preset manager"); }
    std::vector<std::string>& log;
};
} // namespace

TEST_F(ProcessorTest, DestructionSavesTheFavouritesThenDeletesTheKernelThenThePresetManager)
{
    std::vector<std::string> log;
    // Both objects are handed to the processor as raw new'd pointers and never freed by the test.
    // The expected log has both destroyed by processor.reset.
    auto* manager = new RecordingPresetManager(log);
    auto processor = std::make_unique<ArpProcessor>(new RecordingKernel(log), "zlraarp", manager,
                                                    ArpProcessor::outputBuses());
    const auto it = std::find_if(manager->presets.begin(), manager->presets.end(),
                                 [](const Preset* p) { return p->name == "SMILEALOT"; });
    ASSERT_NE(it, manager->presets.end());
    // A preset must follow SMILEALOT in the list, to stand for the one starred by another
    // instance.
    ASSERT_NE(std::next(it), manager->presets.end());
    // A star is written when it is set; another instance then stars the
    // preset after it. Closing keeps both: the file is read before it is written.
    (*it)->setIsFavorite(true);
    manager->saveFavoritePresets();
    const auto* other = *std::next(it);
    // Uses the same directory/name line format as the log expects for the first star,
    // "FACTORY/SMILEALOT\n".
    const auto otherLine = other->directory->name + "/" + other->name + "\n";
    // Appends the line straight to the settings file, as another instance would, without this
    // manager knowing.
    AppProperties().saveFavoritePresets(AppProperties().retrieveFavoritePresets() + otherLine);
    processor.reset();
    // Expected order: the kernel first, seeing both stars in the file, then the preset manager.
    EXPECT_EQ(log, (std::vector<std::string>{"kernel, favourites: FACTORY/SMILEALOT\n" + otherLine.toStdString(),
                                             "preset manager"}));
}
