// How the processor cuts a host block: a sub-block starts at every note event,
// other messages join the sub-block of the last note before them, positions
// outside the block are moved into it, and no kernel call renders more than
// 4096 frames.
#include "plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include "Binaries/FactoryPresets.h"
#include "Preset/PresetParser.h"

namespace
{
// Records the order of MIDI hand-overs and renders.
class SpyProcessor : public ArpProcessor
{
public:
    // Builds the processor directly, not through makeProcessor, so that its block splitting calls
    // the two logging overrides below.
    SpyProcessor()
        : ArpProcessor(new ArpDSPKernel(), "zlraarp",
                       new PresetManager("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser()),
                       outputBuses())
    {
    }

    // Logs each message's status with the channel masked off (0x90 on any channel logs as 144) and
    // its unchanged buffer position, then passes the same range on, so the log shows each
    // hand-over's place among the renders.
    void handleMidiMessages(juce::MidiBufferIterator begin, juce::MidiBufferIterator end, int length) override
    {
        for (auto it = begin; it != end; ++it)
            log.push_back("midi " + std::to_string((*it).data[0] & 0xF0) + "@" + std::to_string((*it).samplePosition));
        ArpProcessor::handleMidiMessages(begin, end, length);
    }

    // One log entry per kernel render, written before delegating: "render 100+412" means 412
    // frames starting at frame 100.
    void process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset) override
    {
        log.push_back("render " + std::to_string(offset) + "+" + std::to_string(frames));
        ArpProcessor::process(buffer, frames, offset);
    }

    std::vector<std::string> log;
};

// A velocity of 0 on a 0x90 status gives a note-on that cuts like a note-off; the pitch is always
// 60.
struct Message
{
    int status;
    int position;
    int velocity = 100;
};

struct Case
{
    const char* name;
    int blockLength;
    std::vector<Message> messages;
    std::vector<std::string> expected;
};

// Lets gtest name each instance by its case in failure output instead of dumping the struct's
// bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class SubBlockTest : public ::testing::TestWithParam<Case>
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};

// Worked example for the long block: a note at 9000 in 10000 frames renders 0+4096, 4096+4096 and
// 8192+808 (9000 − 8192), then the note, then 9000+1000. Positions 512 and 9000 are moved to 511,
// the last frame, while the log still shows their raw values.
const Case kCases[] = {
    {"no MIDI: one sub-block", 512, {}, {"render 0+512"}},
    {"note-on at 0 and note-off at 100",
     512,
     {{0x90, 0}, {0x80, 100}},
     {"midi 144@0", "render 0+100", "midi 128@100", "render 100+412"}},
    {"a controller joins the sub-block of the last note before it",
     512,
     {{0xB0, 50}, {0x90, 100}, {0xB0, 300}},
     {"midi 176@50", "render 0+100", "midi 144@100", "midi 176@300", "render 100+412"}},
    {"two notes at one position share a sub-block",
     512,
     {{0x90, 200}, {0x90, 200}},
     {"render 0+200", "midi 144@200", "midi 144@200", "render 200+312"}},
    {"a velocity-0 note-on cuts like a note-off",
     512,
     {{0x90, 64, 0}},
     {"render 0+64", "midi 144@64", "render 64+448"}},
    {"long blocks render in pieces of 4096",
     10000,
     {{0x90, 9000}},
     {"render 0+4096", "render 4096+4096", "render 8192+808", "midi 144@9000", "render 9000+1000"}},
    {"positions outside the block are moved into it",
     512,
     {{0x90, -1}, {0x90, 512}, {0x90, 9000}},
     {"midi 144@-1", "render 0+511", "midi 144@512", "midi 144@9000", "render 511+1"}},
    {"an empty block still hands its MIDI on", 0, {{0x90, 0}}, {"midi 144@0", "render 0+0"}},
};

TEST_P(SubBlockTest, CutsAtNoteEvents)
{
    const Case& c = GetParam();
    SpyProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, c.blockLength);
    juce::MidiBuffer midi;
    for (const Message& m : c.messages)
    {
        const juce::uint8 bytes[3] = {static_cast<juce::uint8>(m.status), 60, static_cast<juce::uint8>(m.velocity)};
        midi.addEvent(bytes, 3, m.position);
    }
    // One host block; the whole log is compared, so order matters as much as content.
    processor.processBlock(buffer, midi);
    EXPECT_EQ(processor.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubBlockTest, ::testing::ValuesIn(kCases));
} // namespace
