// What the on-screen keyboard and wheels send: the MIDI editor's messages
// as the kernel receives them after the hand-over (an audio thread is bound
// first, so nothing reaches the kernel until the next block), with their
// bytes, sample position and stamps in tenths of a millisecond.

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ArpDSPKernel.h"
#include "Binaries/FactoryPresets.h"
#include "Preset/PresetParser.h"
#include "UI/Performance/PerformanceView.h"
#include "gui/Editor/EditorRig.h"
#include "support/MouseEvents.h"

namespace
{
using EditorRig::Rig;

// One message as the kernel's MIDI input saw it, kept so a test can check it after the audio
// thread has been joined.
struct Received
{
    std::vector<int> bytes;
    long long stamp;
    // The sample offset inside the block; every message checked here lands at 0, the start of the
    // block.
    long long position;
    bool onAudioThread;
};

// The product kernel, recording every message its MIDI input receives.
class RecordingKernel : public ArpDSPKernel
{
public:
    // Written by handleMIDIEvent on the audio thread and read only after that thread is joined, so
    // the two never overlap.
    std::vector<Received> received;

protected:
    // Records the message first and then forwards it, so the real kernel still acts on it, for
    // example by holding the note that a test checks in heldPitches.
    void handleMIDIEvent(unsigned char* bytes, long long stamp, long long position) override
    {
        // Always copies three bytes, so every expected byte list below has three entries.
        received.push_back({{bytes[0], bytes[1], bytes[2]}, stamp, position, isOnAudioThread()});
        ArpDSPKernel::handleMIDIEvent(bytes, stamp, position);
    }
};

// Builds the processor around a RecordingKernel, which makes the cast in kernel() valid; Rig calls
// this after constructing its home, so the preset manager is created inside that home.
ArpProcessor* recordingProcessor()
{
    auto* manager = new PresetManager("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser());
    return new ArpProcessor(new RecordingKernel(), "zlraarp", manager, ArpProcessor::outputBuses());
}

class EditorMidi : public ::testing::Test
{
protected:
    EditorMidi()
    {
        // Prepared at 256 samples, the same size that block() processes.
        rig.processor->setRateAndBufferSizeDetails(48000.0, 256);
        rig.processor->prepareToPlay(48000.0, 256);
        rig.open();
        // Another thread plays: what the editor sends waits for its next block.
        std::thread audio([this] { kernel().bindAudioThread(); });
        // Joined at once, because only the binding is needed; the message thread stays unbound
        // afterwards, so the editor's messages queue until the next block.
        audio.join();
    }

    // Valid only for a rig built by recordingProcessor.
    RecordingKernel& kernel() { return static_cast<RecordingKernel&>(*rig.processor->getKernel()); }

    // One host block on an audio thread of its own.
    std::vector<Received> block()
    {
        // Cleared first so the result holds this block's messages only.
        kernel().received.clear();
        std::thread audio([this] {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            rig.processor->processBlock(buffer, midi);
        });
        audio.join();
        // Returns a copy, so later clears leave a test's result intact.
        return kernel().received;
    }

    // Rig closes the editor in its destructor, before its processor is destroyed.
    Rig rig{1920.0f, recordingProcessor};
};

TEST_F(EditorMidi, KeysAndWheelsSendTheirMessagesOnChannelOne)
{
    struct Case
    {
        const char* name;
        void (*play)(MidiEditor&);
        std::vector<int> bytes;
    };
    // Modulation scales 0..1 to 0..127; pitch scales it to 0..16383, sent low 7 bits then high 7
    // bits, so 1.0 gives 16383 as 0x7F 0x7F; notes carry velocity 100 on and 0 off.
    const Case cases[] = {
        {"NoteOn", [](MidiEditor& e) { e.noteOnUI(60); }, {0x90, 60, 100}},
        {"NoteOff", [](MidiEditor& e) { e.noteOffUI(60); }, {0x80, 60, 0}},
        {"HighestNote", [](MidiEditor& e) { e.noteOnUI(127); }, {0x90, 127, 100}},
        {"ModWheelFull",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kModulationWheel, 1.0f); },
         {0xB0, 1, 127}},
        // 63.5 rounds away from zero.
        {"ModWheelHalf",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kModulationWheel, 0.5f); },
         {0xB0, 1, 64}},
        {"ModWheelOff",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kModulationWheel, 0.0f); },
         {0xB0, 1, 0}},
        // 8191.5 rounds to 8192: 0x00 0x40.
        {"PitchCentred",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kPitchWheel, 0.5f); },
         {0xE0, 0x00, 0x40}},
        {"PitchUp",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kPitchWheel, 1.0f); },
         {0xE0, 0x7F, 0x7F}},
        {"PitchDown",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kPitchWheel, 0.0f); },
         {0xE0, 0x00, 0x00}},
        // Values beyond the wheel are held to it: no data byte exceeds 127.
        {"ModWheelBeyond",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kModulationWheel, 1.7f); },
         {0xB0, 1, 127}},
        {"PitchBelow",
         [](MidiEditor& e) { e.onWheelValueChanged(WheelViewDelegate::kPitchWheel, -0.3f); },
         {0xE0, 0x00, 0x00}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears anything left over so the empty check below refers to this case alone.
        kernel().received.clear();
        c.play(*rig.editor);
        EXPECT_TRUE(kernel().received.empty()) << "handed over, not applied on the message thread";
        const auto got = block();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].bytes, c.bytes);
        EXPECT_EQ(got[0].position, 0);
        EXPECT_TRUE(got[0].onAudioThread);
    }
}

TEST_F(EditorMidi, NothingIsSentForValuesThatAreNoMidi)
{
    rig.editor->noteOnUI(128);
    rig.editor->noteOnUI(-1);
    rig.editor->noteOffUI(200);
    rig.editor->onWheelValueChanged(WheelViewDelegate::kPitchWheel, std::numeric_limits<float>::quiet_NaN());
    // A single block covers all four calls: two notes above 127, one below 0 and a NaN wheel must
    // produce no message.
    EXPECT_TRUE(block().empty());
}

TEST_F(EditorMidi, StampsCountTenthsOfAMillisecondSinceTheEditorOpened)
{
    // Both this origin and the stamps use the high-resolution millisecond counter times ten.
    const double opened = rig.editor->timeOrigin;
    rig.editor->noteOnUI(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rig.editor->noteOffUI(60);
    // Read after both calls, so the note-off's stamp cannot exceed now minus opened.
    const double now = juce::Time::getMillisecondCounterHiRes() * 10.0;
    const auto got = block();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_GE(got[0].stamp, 0);
    EXPECT_LE(static_cast<double>(got[1].stamp), now - opened);
    // 20 ms apart: at least 200 tenths.
    EXPECT_GE(got[1].stamp - got[0].stamp, 200);
    // Twenty milliseconds in microseconds would be 20000, well above the bound of 10200 tenths.
    EXPECT_LT(got[1].stamp - got[0].stamp, 200 + 10 * 1000) << "not in microseconds";
}

TEST_F(EditorMidi, KeyPressedWithTheMouseReachesTheKernelAsItsHeldNote)
{
    auto& key = *rig.editor->performanceView->keyboard->keys[64];
    TestSupport::EventClock clock;
    // The point (2, 2) is in the key's own coordinates; clock.next() gives each event a later
    // time.
    key.mouseDown(TestSupport::mouseEvent(key, {2.0f, 2.0f}, TestSupport::leftButton(), clock.next()));
    auto got = block();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, (std::vector<int>{0x90, 64, 100}));
    // Checked only after the block, since the note reaches the kernel only then.
    EXPECT_TRUE(kernel().notes.heldPitches.contains(64)) << "the key is held in the kernel";

    // No mouse buttons are held on release, so the modifiers are empty.
    key.mouseUp(TestSupport::mouseEvent(key, {2.0f, 2.0f}, {}, clock.next()));
    got = block();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, (std::vector<int>{0x80, 64, 0}));
}

TEST_F(EditorMidi, ClosingEndsAHeldKeyAndCentresTheBentWheel)
{
    auto& key = *rig.editor->performanceView->keyboard->keys[62];
    TestSupport::EventClock clock;
    key.mouseDown(TestSupport::mouseEvent(key, {2.0f, 2.0f}, TestSupport::leftButton(), clock.next()));
    // 0.9 bends the wheel off centre, so closing has a bend to reset to 8192, sent as 0x00 0x40.
    rig.editor->performanceView->pitchWheel->slider->setValue(0.9, juce::sendNotificationSync);
    // This block delivers the note and the bend, so the next block holds only what closing sent.
    block();
    rig.close();
    const auto got = block();
    std::vector<std::vector<int>> bytes;
    for (const auto& r : got)
        bytes.push_back(r.bytes);
    // Searches the whole list: the order of the two messages and any other messages are not
    // checked.
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), std::vector<int>{0x80, 62, 0}), bytes.end());
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), std::vector<int>{0xE0, 0x00, 0x40}), bytes.end());
}
} // namespace
