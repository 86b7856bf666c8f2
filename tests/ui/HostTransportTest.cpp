/*
 * Drives HostTransport::update block by block with scripted play-head positions and checks the
 * musical context and transport state it fills. The parameterised test replays one 200-block song
 * script under three kinds of host, the sparsest of which sends a position only when the transport
 * changes, so the tracker must carry the song on by sample counts. The fixture tests feed single
 * hand-built positions to check several cases: seeks that give only bar count and sample time,
 * rejection of invalid fields, fields the host leaves out, blocks without any position, and what
 * reset keeps.
 */
#include "Processors/HostTransport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using PositionInfo = juce::AudioPlayHead::PositionInfo;
using ZeloraDSP::MusicalContextStruct;
using ZeloraDSP::TransportStateStruct;

// Every scripted song and most single tests run at this rate, so 48000 samples are one second and,
// at 120 BPM, two beats.
constexpr double kSampleRate = 48000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Hands out whatever the test scripted for the next block.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    // Returns a copy of whatever the test last stored in next; an empty Optional stands for a host
    // that gives no position for that block.
    juce::Optional<PositionInfo> getPosition() const override { return next; }

    juce::Optional<PositionInfo> next;
};

constexpr double kFirstTempo = 120.0;

// The host's song: where the next block starts. It runs at 120 BPM up to the
// point where the script changes the tempo, at the new tempo after it.
struct Song
{
    int64_t frame = 0;
    double ppq = 0.0;
    double tempo = kFirstTempo;
    bool playing = true;
    int numerator = 4;
    int denominator = 4;
    double loopStart = 8.0;
    double loopEnd = 48.0;

    // Quarter-note beats per bar: 4/4 gives 4, 3/4 gives 3, and 7/8 gives 7 * 4 / 8 = 3.5.
    double barLength() const { return numerator * 4.0 / denominator; }

    // Jumps land before any tempo change, where sample time is proportional to beats.
    void jumpTo(double toPpq)
    {
        ppq = toPpq;
        tempo = kFirstTempo;
        // At 120 BPM one beat is 0.5 s, so jumping to 9.5 beats puts the frame at 9.5 * 0.5 *
        // 48000 = 228000.
        frame = std::llround(toPpq * 60.0 / tempo * kSampleRate);
    }

    void play(int samples)
    {
        // A stopped song advances neither frame nor PPQ, so a seek while stopped, as at block 35,
        // moves both only through jumpTo.
        if (!playing)
            return;
        frame += samples;
        // Beats advance at the current tempo: 512 samples at 120 BPM add 512 / 48000 * 2 = 0.02133
        // beats, and at 90 BPM three quarters of that.
        ppq += samples / kSampleRate * tempo / 60.0;
    }

    PositionInfo position(bool withPpq) const
    {
        PositionInfo p;
        p.setIsPlaying(playing);
        p.setBpm(tempo);
        p.setTimeSignature(juce::AudioPlayHead::TimeSignature{numerator, denominator});
        p.setTimeInSamples(frame);
        // The tiny bias keeps a PPQ that lands a hair below a bar line by float error in the bar
        // that starts there. For example, 9.5 beats in 4/4 give bar 2, and in 7/8 9.5 / 3.5 = 2.71
        // also gives bar 2.
        p.setBarCount(static_cast<int64_t>(std::floor(ppq / barLength() + 1e-12)));
        p.setLoopPoints(juce::AudioPlayHead::LoopPoints{loopStart, loopEnd});
        p.setIsLooping(true);
        // Hosts of kind NoPpq and OnChangesOnly leave PPQ out, so the tracker has to derive beats
        // from bar count, sample time and tempo.
        if (withPpq)
            p.setPpqPosition(ppq);
        return p;
    }
};

// Moves the song before block `block`; true when the transport changed.
bool script(int block, Song& song)
{
    // Each change is applied before the block's position is taken, so the block it returns true
    // for already reports the new state.
    switch (block)
    {
    case 0:
        song.jumpTo(9.5);
        return true; // starts mid-bar
    case 30:
        song.playing = false;
        return true;
    case 35:
        song.jumpTo(21.0);
        return true; // seek while stopped
    case 40:
        song.playing = true;
        return true;
    case 70:
        song.jumpTo(37.25);
        return true; // seek while playing
    case 100:
        song.tempo = 90.0;
        return true;
    case 130:
        // Jumping back to the loop start also resets the tempo to 120 BPM, since jumpTo assumes no
        // tempo change before its target.
        song.jumpTo(song.loopStart);
        return true; // loop wrap, back to 120 BPM
    case 160:
        song.playing = false;
        return true;
    case 170:
        song.playing = true;
        return true;
    default:
        return false;
    }
}

enum class Host
{
    Everything,    // a position with PPQ on every block
    NoPpq,         // every block, but no PPQ
    OnChangesOnly, // no PPQ, and nothing at all between transport changes
};

// One host kind, a cycle of block sizes and a time signature; name becomes the test's name.
struct FollowCase
{
    const char* name;
    Host host;
    std::vector<int> blockSizes;
    int numerator;
    int denominator;
};

class HostTransportFollowTest : public ::testing::TestWithParam<FollowCase>
{
};

TEST_P(HostTransportFollowTest, EveryBlockStartsAtTheSongPosition)
{
    const auto& c = GetParam();
    Song song;
    song.numerator = c.numerator;
    song.denominator = c.denominator;
    ScriptedPlayHead head;
    HostTransport hostTransport;
    hostTransport.reset(kSampleRate);
    MusicalContextStruct context;
    TransportStateStruct transport;

    for (int block = 0; block < 200; ++block)
    {
        SCOPED_TRACE(block);
        // Order per block: script the change, hand out the position, update, compare, then advance
        // the song by the block's samples so the next block starts where this one ended.
        const bool changed = script(block, song);
        // Between changes this host hands out nothing, so the tracker must continue from the last
        // position it was given, using the sample counts it sees.
        if (c.host == Host::OnChangesOnly && !changed)
            head.next = juce::nullopt;
        else
            head.next = song.position(c.host == Host::Everything);
        // Block sizes cycle through the list: with kOdd they run 512, 1, 63, 4096, 512 and so on.
        const int samples = c.blockSizes[static_cast<size_t>(block) % c.blockSizes.size()];

        hostTransport.update(&head, samples, context, transport);

        // PPQ derived from samples may differ by float rounding, so it is compared within 1e-9;
        // every other field must match exactly.
        ASSERT_NEAR(context.ppqPosition, song.ppq, 1e-9);
        ASSERT_EQ(transport.timeInSamples, static_cast<double>(song.frame));
        ASSERT_EQ(transport.playing, song.playing);
        ASSERT_EQ(context.tempo, song.tempo);
        ASSERT_EQ(context.timeSignatureNumerator, static_cast<double>(c.numerator));
        ASSERT_EQ(context.timeSignatureDenominator, c.denominator);
        ASSERT_EQ(transport.loopStart, song.loopStart);
        ASSERT_EQ(transport.loopEnd, song.loopEnd);
        song.play(samples);
    }
}

const std::vector<int> kSteady{512};
// Irregular sizes include a single-sample block and one far larger than the rest, so extrapolation
// cannot assume a fixed block length.
const std::vector<int> kOdd{512, 1, 63, 4096};

INSTANTIATE_TEST_SUITE_P(Hosts, HostTransportFollowTest,
                         ::testing::Values(FollowCase{"Everything", Host::Everything, kSteady, 4, 4},
                                           FollowCase{"EverythingOddBlocksSevenEight", Host::Everything, kOdd, 7, 8},
                                           FollowCase{"NoPpq", Host::NoPpq, kSteady, 4, 4},
                                           FollowCase{"NoPpqOddBlocksSevenEight", Host::NoPpq, kOdd, 7, 8},
                                           FollowCase{"OnChangesOnly", Host::OnChangesOnly, kSteady, 4, 4},
                                           FollowCase{"OnChangesOnlyOddBlocksThreeFour", Host::OnChangesOnly, kOdd, 3,
                                                      4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A seek that only gives bar count and sample time: the place inside the bar
// comes from the sample time, where rounding must not move a bar line into the
// bar before, and pre-roll before the song start counts back from bar 0.
// One tracker at 48 kHz with the play head it reads and the structs it fills.
class HostTransportTest : public ::testing::Test
{
protected:
    void SetUp() override { hostTransport.reset(kSampleRate); }

    ScriptedPlayHead head;
    HostTransport hostTransport;
    MusicalContextStruct context;
    TransportStateStruct transport;
};

TEST_F(HostTransportTest, SeeksWithoutPpqLandInTheGivenBar)
{
    struct Case
    {
        double sampleRate;
        double tempo;
        int numerator;
        int denominator;
        int64_t bar;
        int64_t frame;
        double ppq;
    };
    // Each case places the sample time at a known beat. 3780000 samples at 44.1 kHz and 42 BPM are
    // 85.71 s, or 60 beats, exactly the start of bar 15 in 4/4, so the result must be 60 and must
    // not fall into bar 14. In 7/8, 192000 samples at 120 BPM are 8 beats, one beat past bar 2's
    // start at 7. The last case is pre-roll: -24000 samples are -1 beat, inside bar -1.
    const Case cases[] = {
        {44100.0, 42.0, 4, 4, 15, 3780000, 60.0},
        {44100.0, 42.0, 3, 4, 5, 945000, 15.0},
        {48000.0, 120.0, 7, 8, 2, 192000, 8.0},
        {48000.0, 120.0, 4, 4, -1, -24000, -1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tempo << " BPM, bar " << c.bar << ", frame " << c.frame);
        ScriptedPlayHead head;
        HostTransport hostTransport;
        hostTransport.reset(c.sampleRate);
        MusicalContextStruct context;
        TransportStateStruct transport;
        PositionInfo p;
        p.setIsPlaying(true);
        p.setBpm(c.tempo);
        p.setTimeSignature(juce::AudioPlayHead::TimeSignature{c.numerator, c.denominator});
        p.setBarCount(c.bar);
        p.setTimeInSamples(c.frame);
        head.next = p;

        hostTransport.update(&head, 512, context, transport);

        EXPECT_NEAR(context.ppqPosition, c.ppq, 1e-9);
    }
}

// A playing song at 100 BPM in 3/4, 5 beats in at frame 1000.
PositionInfo knownPosition()
{
    PositionInfo p;
    p.setIsPlaying(true);
    p.setBpm(100.0);
    p.setTimeSignature(juce::AudioPlayHead::TimeSignature{3, 4});
    p.setPpqPosition(5.0);
    p.setTimeInSamples(1000);
    p.setLoopPoints(juce::AudioPlayHead::LoopPoints{4.0, 8.0});
    return p;
}

TEST_F(HostTransportTest, InvalidValuesNeverReachTheContext)
{
    struct Case
    {
        const char* name;
        std::function<void(PositionInfo&)> spoil;
    };
    const Case cases[] = {
        {"tempo 0", [](PositionInfo& p) { p.setBpm(0.0); }},
        {"negative tempo", [](PositionInfo& p) { p.setBpm(-20.0); }},
        {"NaN tempo", [](PositionInfo& p) { p.setBpm(kNaN); }},
        {"infinite tempo", [](PositionInfo& p) { p.setBpm(kInfinity); }},
        {"NaN PPQ", [](PositionInfo& p) { p.setPpqPosition(kNaN); }},
        {"infinite PPQ", [](PositionInfo& p) { p.setPpqPosition(-kInfinity); }},
        {"zero numerator",
         [](PositionInfo& p) {
             p.setTimeSignature(juce::AudioPlayHead::TimeSignature{0, 4});
         }},
        {"zero denominator",
         [](PositionInfo& p) {
             p.setTimeSignature(juce::AudioPlayHead::TimeSignature{4, 0});
         }},
        {"negative numerator",
         [](PositionInfo& p) {
             p.setTimeSignature(juce::AudioPlayHead::TimeSignature{-3, 4});
         }},
    };
    // Beats the tracker should add per 512-sample block at 100 BPM: 512 / 48000 * 100 / 60 =
    // 0.01778.
    const double beatsPerBlock = 512.0 / kSampleRate * 100.0 / 60.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedPlayHead head;
        HostTransport hostTransport;
        hostTransport.reset(kSampleRate);
        MusicalContextStruct context;
        TransportStateStruct transport;

        head.next = knownPosition();
        hostTransport.update(&head, 512, context, transport);

        // Next block: an LV2-style position (no PPQ) with one bad field.
        PositionInfo next;
        next.setIsPlaying(true);
        next.setBpm(100.0);
        next.setTimeSignature(juce::AudioPlayHead::TimeSignature{3, 4});
        next.setTimeInSamples(1512);
        // Only one field is spoiled per case, and sample time 1512 is the first block's 1000 plus
        // 512. The expected PPQ therefore follows from the sample time at the last valid tempo.
        c.spoil(next);
        head.next = next;
        hostTransport.update(&head, 512, context, transport);
        EXPECT_EQ(context.tempo, 100.0);
        EXPECT_EQ(context.timeSignatureNumerator, 3.0);
        EXPECT_EQ(context.timeSignatureDenominator, 4);
        EXPECT_NEAR(context.ppqPosition, 5.0 + beatsPerBlock, 1e-12);

        // And the block after, with nothing from the host, runs on at the last valid tempo.
        head.next = juce::nullopt;
        hostTransport.update(&head, 512, context, transport);
        EXPECT_EQ(context.tempo, 100.0);
        EXPECT_NEAR(context.ppqPosition, 5.0 + 2.0 * beatsPerBlock, 1e-12);
        // With no position, the tracker advances its own sample time by the block length: 1512 +
        // 512 = 2024.
        EXPECT_EQ(transport.timeInSamples, 2024.0);
    }
}

TEST_F(HostTransportTest, WithoutAnyValidTempoTheSongRunsAt120)
{

    // Neither a valid tempo nor a time signature is given, yet PPQ is still derived from the
    // sample time.
    PositionInfo p;
    p.setIsPlaying(true);
    p.setBpm(kNaN);
    p.setTimeInSamples(48000);
    head.next = p;
    hostTransport.update(&head, 512, context, transport);

    EXPECT_EQ(context.tempo, 120.0);
    // 48000 samples are one second, which at the fallback of 120 BPM is 2 beats.
    EXPECT_NEAR(context.ppqPosition, 2.0, 1e-12);
}

TEST_F(HostTransportTest, FieldsTheHostLeavesOutKeepTheirValues)
{
    head.next = knownPosition();
    hostTransport.update(&head, 512, context, transport);

    PositionInfo sparse;
    // A default PositionInfo reports not playing, so this sparse position also stops the
    // transport.
    sparse.setPpqPosition(6.0); // and not playing
    head.next = sparse;
    hostTransport.update(&head, 512, context, transport);

    EXPECT_EQ(context.tempo, 100.0);
    EXPECT_EQ(context.timeSignatureNumerator, 3.0);
    EXPECT_EQ(context.timeSignatureDenominator, 4);
    EXPECT_EQ(context.ppqPosition, 6.0);
    EXPECT_FALSE(transport.playing);
    // The sparse position leaves out the sample time, so it keeps the earlier 1000 rather than
    // being advanced.
    EXPECT_EQ(transport.timeInSamples, 1000.0);
    EXPECT_EQ(transport.loopStart, 4.0);
    EXPECT_EQ(transport.loopEnd, 8.0);
}

TEST_F(HostTransportTest, WithoutAnyPositionNothingIsWritten)
{
    ScriptedPlayHead silentHead; // a free-standing host: never a position
    // Covers both a null play head and one that is present but returns no position.
    for (juce::AudioPlayHead* head :
         {static_cast<juce::AudioPlayHead*>(nullptr), static_cast<juce::AudioPlayHead*>(&silentHead)})
    {
        SCOPED_TRACE(head == nullptr ? "no play head" : "play head without a position");
        HostTransport hostTransport;
        hostTransport.reset(kSampleRate);
        // Non-default values make any write by the tracker show. The alternating 512- and
        // 63-sample blocks would also move a position if one were being advanced.
        const MusicalContextStruct givenContext{97.0, 5.0, 8, 3.25, 1.0, 2.0};
        const TransportStateStruct givenTransport{true, 777.0, 1.0, 9.0};
        auto context = givenContext;
        auto transport = givenTransport;

        for (int block = 0; block < 50; ++block)
            hostTransport.update(head, block % 2 == 0 ? 512 : 63, context, transport);

        // The context is compared byte for byte, covering all of its fields at once; the transport
        // fields are compared one by one.
        EXPECT_EQ(std::memcmp(&context, &givenContext, sizeof(context)), 0);
        EXPECT_EQ(transport.playing, givenTransport.playing);
        EXPECT_EQ(transport.timeInSamples, givenTransport.timeInSamples);
        EXPECT_EQ(transport.loopStart, givenTransport.loopStart);
        EXPECT_EQ(transport.loopEnd, givenTransport.loopEnd);
    }
}

TEST_F(HostTransportTest, ResetForgetsThePositionButKeepsTheTempo)
{
    PositionInfo before;
    before.setIsPlaying(true);
    before.setBpm(140.0);
    before.setPpqPosition(10.0);
    before.setTimeInSamples(0);
    head.next = before;
    hostTransport.update(&head, 512, context, transport);

    hostTransport.reset(kSampleRate);
    MusicalContextStruct freshContext;
    TransportStateStruct freshTransport;
    head.next = juce::nullopt;
    hostTransport.update(&head, 512, freshContext, freshTransport);
    // After reset and with no position, a fresh context shows PPQ 0 and not playing, so no beat
    // count survives the reset.
    EXPECT_EQ(freshContext.ppqPosition, 0.0);
    EXPECT_FALSE(freshTransport.playing);

    // Sample time 512 would continue the old position (10 beats in); after a
    // reset it is read afresh, at the tempo learnt before.
    PositionInfo after;
    after.setIsPlaying(true);
    after.setTimeInSamples(512);
    head.next = after;
    hostTransport.update(&head, 512, freshContext, freshTransport);
    EXPECT_EQ(freshContext.tempo, 140.0);
    // 512 samples at the remembered 140 BPM are 512 / 48000 * 140 / 60 = 0.02489 beats, not 10
    // beats plus that.
    EXPECT_NEAR(freshContext.ppqPosition, 512.0 / kSampleRate * 140.0 / 60.0, 1e-12);
}
} // namespace
