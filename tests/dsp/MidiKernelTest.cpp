/*
 * Drives a MidiTestKernel with raw MIDI messages and checks the held-note list, the expression
 * fields and the order of the recorded hooks. Each message goes in through send, or through
 * sendMIDIEvent with an explicit size when a test needs malformed or short input. The kernel
 * records every hook it runs in its hooks vector. Tests clear that vector before the step they
 * check, so only the hooks of that step are compared. process, setup and sendMidiPanic are then
 * checked against the note state that these messages build up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/KernelRig.h"

using namespace ZeloraDSP;
using namespace ZeloraDSP::testing;

namespace
{
class MidiKernelTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each TEST_F, so held notes, the sustain flag and recorded
    // hooks never carry over from one test to the next.
    MidiKernelTest() { kernel.init(2, 48000.0); }

    // Copies the pitches in list order, so one vector comparison checks both which notes are held
    // and that nothing extra is held.
    std::vector<int> heldPitches() const
    {
        std::vector<int> pitches;
        for (const Note& n : kernel.notes.notes)
            pitches.push_back(n.pitch);
        return pitches;
    }

    MidiTestKernel kernel;
};
} // namespace

// The low nibble of the status byte is the channel: 0x90 and 0x92 are note-ons on channels 0 and
// 2. The second note-on for pitch 60 must replace the first, not add a second entry.
TEST_F(MidiKernelTest, SameNoteOnTwoChannelsKeepsTheLatest)
{
    kernel.send({0x90, 60, 100});
    kernel.send({0x92, 60, 80});
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    const Note& n = kernel.notes.notes.back();
    EXPECT_EQ(n.channel, 2u);
    EXPECT_EQ(n.velocity, 80u);
    EXPECT_TRUE(kernel.notesChanged);
}

TEST_F(MidiKernelTest, NoteOnAndOffRunTheirHooksInOrder)
{
    kernel.send({0x90, 60, 100});
    // A note-on first runs the per-channel resets (extra modulation, note-off velocity, timbre)
    // and only then adds the note.
    EXPECT_EQ(kernel.hooks,
              (std::vector<Hook>{Hook::ExtraModulation, Hook::NoteOffVelocity, Hook::Timbre, Hook::AddNote}));
    kernel.hooks.clear();
    kernel.send({0x80, 60, 127});
    EXPECT_EQ(kernel.hooks, (std::vector<Hook>{Hook::RemoveNote, Hook::NoteOffVelocity}));
    // A note-off velocity of 127 is stored as 127 / 127 = 1.0 for channel 0.
    EXPECT_FLOAT_EQ(kernel.noteOffVelocity[0], 1.0f);
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.notes.lastNote, 60);
}

TEST_F(MidiKernelTest, VelocityZeroIsANoteOffThatLeavesNoteOffVelocityAtZero)
{
    // The velocity-100 note-off on channel 3 comes before any note on that channel. The note-on
    // that follows resets the channel, and the velocity-0 note-on is then handled as a note-off
    // that ends with RemoveNote and sets no note-off velocity.
    kernel.send({0x83, 62, 100});
    kernel.send({0x93, 64, 90});
    kernel.send({0x93, 64, 0});
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.noteOffVelocity[3], 0.0f);
    EXPECT_EQ(kernel.hooks.back(), Hook::RemoveNote);
}

// CC 64 counts as pedal down when value / 127 is above one half: 64 gives about 0.504 (down) and
// 63 about 0.496 (up). While the pedal is down, a note-off only marks the note released. Lifting
// the pedal removes the released notes.
TEST_F(MidiKernelTest, SustainPedalHoldsReleasedNotesFromSixtyFourOn)
{
    kernel.send({0x90, 60, 100});
    kernel.send({0xB0, 64, 64}); // 64 / 127 is above a half: down
    EXPECT_TRUE(kernel.notes.sustain);
    kernel.send({0x80, 60, 0});
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    EXPECT_TRUE(kernel.notes.notes[0].released);
    kernel.send({0xB0, 64, 63}); // up
    EXPECT_FALSE(kernel.notes.sustain);
    EXPECT_TRUE(kernel.notes.notes.empty());
}

TEST_F(MidiKernelTest, LastNoteChangesOnlyWhenTheLastKeyIsReleased)
{
    // With 60 and 67 held, releasing 67 still leaves 60 held, so lastNote keeps its earlier value.
    // Releasing 60, the last held key, sets it to 60. The lone note 72 on channel 5 then sets both
    // lastNote and lastChannel.
    kernel.send({0x90, 60, 100});
    kernel.send({0x91, 67, 100});
    kernel.send({0x81, 67, 0});
    EXPECT_EQ(kernel.notes.lastNote, 60); // the construction value: one note is still held
    kernel.send({0x80, 60, 0});
    EXPECT_EQ(kernel.notes.lastNote, 60);
    kernel.send({0x95, 72, 100});
    kernel.send({0x85, 72, 0});
    EXPECT_EQ(kernel.notes.lastNote, 72);
    EXPECT_EQ(kernel.notes.lastChannel, 5u);
}

// 0xE0 uses only the MSB, and the two halves have different steps. MSB 0 gives -1, 64 gives 0, 96
// gives (96 - 64) / 63 and 127 gives 1. Other channels combine the bytes as MSB * 128 + LSB,
// subtract 8192, divide by 8192 and scale by 48. For 127, 127 that is 16383 - 8192 = 8191, and
// 8191 / 8192 * 48 = 47.994141.
TEST_F(MidiKernelTest, PitchBendRangesAndExtremes)
{
    struct Case
    {
        uint8_t status, lsb, msb;
        float expected;
    };
    // Channel 1: the MSB alone, -1..+1. Other channels: 14 bits over -48..+48 semitones.
    const Case cases[] = {
        {0xE0, 0, 64, 0.0f},  {0xE0, 127, 127, 1.0f}, {0xE0, 0, 0, -1.0f},          {0xE0, 0, 96, 32.0f / 63.0f},
        {0xE1, 0, 0, -48.0f}, {0xE1, 0, 64, 0.0f},    {0xE1, 127, 127, 47.994141f},
    };
    for (const Case& c : cases)
    {
        kernel.hooks.clear();
        kernel.send({c.status, c.lsb, c.msb});
        if (c.status == 0xE0)
        {
            EXPECT_FLOAT_EQ(kernel.pitchBend, c.expected) << int(c.lsb) << " " << int(c.msb);
            EXPECT_EQ(kernel.hooks, std::vector<Hook>{Hook::PitchBend});
        }
        else
        {
            EXPECT_NEAR(kernel.channelPitchBend[1], c.expected, 1e-4f) << int(c.lsb) << " " << int(c.msb);
            EXPECT_EQ(kernel.hooks, std::vector<Hook>{Hook::ChannelPitchBend});
        }
    }
    // 0xE0 messages only write the global pitchBend, so the per-channel entry for channel 0 keeps
    // its start value.
    EXPECT_EQ(kernel.channelPitchBend[0], 0.0f);
}

TEST_F(MidiKernelTest, ControllersReachTheirValueAndOnlyTheirHook)
{
    struct Case
    {
        uint8_t controller, value;
        // A pointer to member lets one table check the mod wheel and both axes.
        float MidiTestKernel::*field;
        float expected;
        Hook hook;
    };
    // The mod wheel maps 0..127 onto 0..1. CC 113 and 114 are bipolar around 64: 0 gives -1, 64
    // gives 0 and 32 gives (32 - 64) / 64 = -0.5, while 127 still reaches 1.
    const Case cases[] = {
        {1, 127, &MidiKernel::modWheel, 1.0f, Hook::ModWheel}, {1, 0, &MidiKernel::modWheel, 0.0f, Hook::ModWheel},
        {113, 127, &MidiKernel::xAxis, 1.0f, Hook::XAxis},     {113, 0, &MidiKernel::xAxis, -1.0f, Hook::XAxis},
        {113, 64, &MidiKernel::xAxis, 0.0f, Hook::XAxis},      {114, 32, &MidiKernel::yAxis, -0.5f, Hook::YAxis},
        {114, 127, &MidiKernel::yAxis, 1.0f, Hook::YAxis},
    };
    for (const Case& c : cases)
    {
        kernel.hooks.clear();
        kernel.send({0xB0, c.controller, c.value});
        EXPECT_FLOAT_EQ(kernel.*c.field, c.expected) << int(c.controller) << " = " << int(c.value);
        EXPECT_EQ(kernel.hooks, std::vector<Hook>{c.hook}) << int(c.controller);
    }

    kernel.hooks.clear();
    kernel.send({0xB0, 7, 100}); // any other controller is ignored
    EXPECT_TRUE(kernel.hooks.empty());
}

TEST_F(MidiKernelTest, TimbreAndExtraModulationPerChannel)
{
    // In absolute mode CC 74 sets the timbre and the raw timbre alike, so 127 gives 1 for both.
    kernel.send({0xB2, 74, 127});
    EXPECT_FLOAT_EQ(kernel.timbre[2], 1.0f);
    EXPECT_FLOAT_EQ(kernel.rawTimbre[2], 1.0f);

    // CC 75 needs a note on its channel.
    kernel.send({0xB2, 75, 127});
    EXPECT_EQ(kernel.extraModulation[2], 0.0f);
    kernel.send({0x92, 60, 100});
    kernel.send({0xB2, 75, 0});
    EXPECT_FLOAT_EQ(kernel.extraModulation[2], -1.0f);
    // A new note starts its channel's extra modulation afresh.
    kernel.send({0x92, 62, 100});
    EXPECT_EQ(kernel.extraModulation[2], 0.0f);

    // Relative timbre moves from the value at the last note-on.
    kernel.relativeTimbre = true;
    // In relative mode the raw value at note-on (64) becomes the zero point. A later 96 gives 2 *
    // (96 - 64) / 127, about 0.504. A later 0 works out to 2 * -64 / 127, about -1.008, and the
    // test expects it limited to -1.
    kernel.send({0xB4, 74, 64});
    kernel.send({0x94, 60, 100});
    EXPECT_EQ(kernel.timbre[4], 0.0f);
    kernel.send({0xB4, 74, 96});
    EXPECT_NEAR(kernel.timbre[4], 2.0f * 32.0f / 127.0f, 1e-6f);
    kernel.send({0xB4, 74, 0});
    EXPECT_FLOAT_EQ(kernel.timbre[4], -1.0f);
}

TEST_F(MidiKernelTest, ChannelPressureIsSquared)
{
    // Channel pressure 64 becomes (64 / 127)^2, about 0.254, on channel 3, and only the Pressure
    // hook runs.
    kernel.send({0xD3, 64});
    EXPECT_NEAR(kernel.pressure[3], (64.0f / 127.0f) * (64.0f / 127.0f), 1e-6f);
    EXPECT_NEAR(kernel.pressure[3], 0.254f, 1e-3f);
    EXPECT_EQ(kernel.hooks, std::vector<Hook>{Hook::Pressure});
}

// With a curve of 0.5 and velocity 64, x is about 0.504. The formula gives 127 * 0.252 / 0.996,
// about 32.1, and the cast truncates it to 32.
TEST_F(MidiKernelTest, VelocityCurveShapesNewNotes)
{
    kernel.velocityCurve = 0.5f;
    kernel.send({0x90, 60, 64});
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    const float x = 64.0f / 127.0f;
    const float shaped = 127.0f * (x - x * 0.5f) / (1.0f + 0.5f - 2.0f * 0.5f * x);
    EXPECT_EQ(kernel.notes.notes[0].velocity, static_cast<uint32_t>(shaped));
    // A curve never takes a velocity to 0.
    kernel.velocityCurve = 0.98f;
    // At a curve of 0.98, velocity 1 works out to about 0.01, which would truncate to 0. The test
    // expects it held at 1 instead.
    kernel.send({0x90, 61, 1});
    EXPECT_EQ(kernel.notes.notes.back().velocity, 1u);
}

// A data byte of 128 or more makes the whole message invalid. Note-ons still
// reset their channel's expression first.
TEST_F(MidiKernelTest, MessagesWithBadDataBytesAreIgnored)
{
    // These messages move every checked value away from its default first, so that a bad message
    // that got through would show up as a change.
    kernel.send({0x90, 60, 100});
    kernel.send({0xB0, 1, 40});
    kernel.send({0xB0, 113, 90});
    kernel.send({0xB0, 114, 20});
    kernel.send({0xE0, 0, 100});
    kernel.send({0xE1, 0, 100});
    kernel.send({0xD2, 50});
    const float modWheel = kernel.modWheel, x = kernel.xAxis, y = kernel.yAxis, bend = kernel.pitchBend,
                channelBend = kernel.channelPitchBend[1], pressure = kernel.pressure[2];
    kernel.hooks.clear();

    const std::vector<std::vector<uint8_t>> bad = {
        {0x80, 60, 200},  {0x80, 200, 0},   {0x90, 61, 200}, {0x90, 200, 100}, {0xB0, 1, 200},
        {0xB0, 113, 200}, {0xB0, 114, 128}, {0xB0, 64, 255}, {0xB0, 200, 1},   {0xE0, 0, 200},
        {0xE0, 200, 64},  {0xE1, 0, 130},   {0xD2, 200},
    };
    // Each bad message carries at least one data byte of 128 or more, in either data position. The
    // only hooks allowed afterwards are the note-on pre-actions.
    for (const auto& message : bad)
        kernel.sendMIDIEvent(message.data(), message.size(), 0, 0);

    EXPECT_EQ(heldPitches(), std::vector<int>{60});
    EXPECT_FALSE(kernel.notes.sustain);
    EXPECT_EQ(kernel.modWheel, modWheel);
    EXPECT_EQ(kernel.xAxis, x);
    EXPECT_EQ(kernel.yAxis, y);
    EXPECT_EQ(kernel.pitchBend, bend);
    EXPECT_EQ(kernel.channelPitchBend[1], channelBend);
    EXPECT_EQ(kernel.pressure[2], pressure);
    for (Hook h : kernel.hooks)
    {
        const bool noteOnPreAction = h == Hook::ExtraModulation || h == Hook::NoteOffVelocity || h == Hook::Timbre;
        EXPECT_TRUE(noteOnPreAction) << static_cast<int>(h);
    }
}

TEST_F(MidiKernelTest, ShortOrSystemMessagesNeverReachTheParser)
{
    // None of these can be parsed: a 2-byte note-on or controller message, a lone status byte, a
    // first byte below 0x80, and a system message. A null pointer with size 3 must be ignored as
    // well.
    const std::vector<std::vector<uint8_t>> ignored = {{0x90, 60}, {0xB0, 1}, {0xE0}, {60, 100, 0}, {0xF0, 1, 2}};
    for (const auto& message : ignored)
        kernel.sendMIDIEvent(message.data(), message.size(), 0, 0);
    kernel.sendMIDIEvent(nullptr, 3, 0, 0);
    EXPECT_TRUE(kernel.hooks.empty());
    EXPECT_TRUE(kernel.notes.notes.empty());

    // Polyphonic aftertouch and program change are ignored too.
    kernel.send({0xA0, 60, 100});
    kernel.send({0xC0, 5});
    EXPECT_TRUE(kernel.hooks.empty());
}

// Voice 0 runs NotesUpdate, then the per-channel pitch bend, pressure and timbre hooks, and clears
// notesChanged. A second call without a new message runs nothing.
TEST_F(MidiKernelTest, ProcessRunsTheNotesHooksOncePerChange)
{
    kernel.send({0x90, 60, 100});
    kernel.hooks.clear();
    kernel.process(64, 0, 0);
    EXPECT_EQ(kernel.hooks,
              (std::vector<Hook>{Hook::NotesUpdate, Hook::ChannelPitchBend, Hook::Pressure, Hook::Timbre}));
    EXPECT_FALSE(kernel.notesChanged);
    kernel.hooks.clear();
    kernel.process(64, 0, 0);
    EXPECT_TRUE(kernel.hooks.empty());

    // Other voices leave the notes to voice 0.
    kernel.send({0x80, 60, 0});
    kernel.hooks.clear();
    // A voice index other than 0 runs no hooks and leaves notesChanged set for voice 0.
    kernel.process(64, 0, 1);
    EXPECT_TRUE(kernel.hooks.empty());
    EXPECT_TRUE(kernel.notesChanged);
}

TEST_F(MidiKernelTest, ProcessClearsTheOutputFromItsOffset)
{
    std::vector<float> left(32, 1.0f), right(32, 1.0f);
    float* channels[2] = {left.data(), right.data()};
    kernel.setBuffers(channels);
    // Sixteen frames starting at offset 8 are cleared, so only samples 8..23 become 0 and the 1.0
    // fill stays on both sides.
    kernel.process(16, 8, 0);
    for (int i = 0; i < 32; ++i)
    {
        const float expected = (i >= 8 && i < 24) ? 0.0f : 1.0f;
        EXPECT_EQ(left[i], expected) << i;
        EXPECT_EQ(right[i], expected) << i;
    }
    kernel.setBuffers(nullptr);
}

TEST_F(MidiKernelTest, SetupAndPanicForgetTheHeldNotes)
{
    kernel.send({0x90, 60, 100});
    kernel.send({0xB0, 64, 127});
    // setup clears held notes and the sustain pedal. setup and sendMidiPanic together leave the
    // clear counter at exactly 1.
    kernel.setup();
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_FALSE(kernel.notes.sustain);

    kernel.send({0x90, 62, 100});
    kernel.sendMidiPanic();
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.clears, 1);
}

TEST_F(MidiKernelTest, AKernelThatRefusesMidiIgnoresItAll)
{
    kernel.send({0x90, 60, 100});
    // Once midiAccepted is false, messages, setup and panic change nothing. The note held from
    // before stays, and the mod wheel keeps its default.
    kernel.midiAccepted = false;
    kernel.hooks.clear();
    kernel.send({0x90, 62, 100});
    kernel.send({0xB0, 1, 127});
    kernel.setup();
    kernel.sendMidiPanic();
    EXPECT_TRUE(kernel.hooks.empty());
    EXPECT_EQ(heldPitches(), std::vector<int>{60});
    EXPECT_EQ(kernel.modWheel, 0.0f);
    EXPECT_EQ(kernel.clears, 0);
}
