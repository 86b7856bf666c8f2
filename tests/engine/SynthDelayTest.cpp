/*
 * Tests for SynthDelay that feed impulses and short tones through a two-channel delay and check
 * where the echoes land, how loud they are and how they split between left and right. DelayRig
 * builds a delay and runs both channels block by block with constant parameter slots taken from
 * Settings. The helpers loudest and energy then find echo positions and measure the power around
 * them. Across these tests an echo appears at the delay time plus 65 samples. That is why periods
 * are written as 4410 + 65 for 100 ms at 44100 Hz.
 */
#include "ArpParameterIndex.h"
#include "ArpPolySynth.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "DelayLine.h"
#include "SynthDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace ZeloraDSP;
namespace P = ArpParameterIndex;

namespace
{
// Plain values for the seven delay parameters, in the order slots() hands them to SynthDelay. The
// defaults are wet only (mix 100), no feedback and an open filter band.
struct Settings
{
    float feedback = 0.0f;
    float mix = 100.0f;
    float syncTime = 0.1875f;
    float freeTimeMs = 100.0f;
    float lowPassHz = 20000.0f;
    float highPassHz = 20.0f;
    float stereo = 1.0f;

    SynthDelayParameters slots() const
    {
        // Each value becomes a constant slot, so it holds for every frame of a block.
        return {ParameterSlot::constant(feedback),  ParameterSlot::constant(mix),
                ParameterSlot::constant(syncTime),  ParameterSlot::constant(freeTimeMs),
                ParameterSlot::constant(lowPassHz), ParameterSlot::constant(highPassHz),
                ParameterSlot::constant(stereo)};
    }
};

class DelayRig
{
public:
    // The switches are set through updateParameter before any audio runs, so the first block
    // already uses the chosen sync and ping-pong modes.
    explicit DelayRig(double rate = 44100.0, bool sync = false, bool pingPong = false) : rate(rate)
    {
        delay.init(2, rate);
        delay.updateParameter(P::kSynthDelaySyncMode, sync ? 1.0f : 0.0f);
        delay.updateParameter(P::kSynthDelayPingPong, pingPong ? 1.0f : 0.0f);
    }

    // Runs both channels through the delay in blocks, as the processor does.
    void run(std::vector<float>& left, std::vector<float>& right, const Settings& s, unsigned long block = 512)
    {
        // The last block may be short. For example, 2000 samples in blocks of 512 run as 512, 512,
        // 512 and 464.
        for (size_t done = 0; done < left.size(); done += block)
        {
            const unsigned long n = std::min<unsigned long>(block, left.size() - done);
            // For each block, channel 0 is processed and then channel 1, over the same span of
            // frames.
            delay.process(left.data() + done, n, 0, s.slots());
            delay.process(right.data() + done, n, 1, s.slots());
        }
    }

    double rate;
    SynthDelay delay;
};

std::vector<float> impulse(size_t n, float height = 1.0f)
{
    std::vector<float> x(n, 0.0f);
    x[0] = height;
    return x;
}

// Returns the first index of the largest magnitude in [from, min(to, size)). Ties keep the earlier
// sample, and with an empty range it returns from.
size_t loudest(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, x.size());
    size_t best = from;
    for (size_t i = from; i < to; ++i)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    return best;
}

// Sums squared samples over [centre - halfWidth, centre + halfWidth), clipped to the vector. With
// the default of 40, that is 80 samples around an echo.
double energy(const std::vector<float>& x, long centre, long halfWidth = 40)
{
    double e = 0.0;
    for (long i = std::max(0L, centre - halfWidth); i < std::min<long>(static_cast<long>(x.size()), centre + halfWidth);
         ++i)
        e += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
    return e;
}
} // namespace

TEST(SynthDelay, MixLaw)
{
    Settings s;
    s.freeTimeMs = 10.0f;
    // A 10 ms delay at mix 100. The impulse at sample 0 must not pass through dry, so echoOnly[0]
    // stays 0.
    std::vector<float> echoOnly = impulse(2000), r(2000);
    DelayRig wetRig;
    wetRig.run(echoOnly, r, s);
    const size_t echoAt = loudest(echoOnly);
    EXPECT_EQ(echoOnly[0], 0.0f);

    struct Case
    {
        float mix;
        float dry;
        float wet;
    };
    // Each case gives the expected gains of the dry signal and of the wet-only echo. At mix 50
    // both are at full level, not halved.
    for (const Case c : {Case{0.0f, 1.0f, 0.0f}, Case{50.0f, 1.0f, 1.0f}, Case{100.0f, 0.0f, 1.0f}})
    {
        s.mix = c.mix;
        std::vector<float> x(2000), l(2000), rr(2000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = l[i] = std::sin(0.05f * static_cast<float>(i)) * (i < 300 ? 1.0f : 0.0f);
        DelayRig rig;
        rig.run(l, rr, s);
        std::vector<float> echo(2000), r2(2000);
        echo = x;
        // A fresh rig with the same settings but mix 100 supplies the wet part that the mixed
        // output is compared against.
        DelayRig ref;
        Settings wetOnly = s;
        wetOnly.mix = 100.0f;
        ref.run(echo, r2, wetOnly);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(l[i], c.dry * x[i] + c.wet * echo[i], 1e-6f) << "mix " << c.mix << " at " << i;
    }
    // Checked after the loop: the wet-only echo from the first run must be louder than 0.5.
    EXPECT_GT(std::fabs(echoOnly[echoAt]), 0.5f);
}

TEST(SynthDelay, EchoTimes)
{
    struct Case
    {
        bool sync;
        float time;
        float tempo;
        double rate;
        double echoSamples;
    };
    // Free times are in milliseconds. Synced times are a fraction of a four-beat bar. For example,
    // 0.25 at 100 BPM is one beat of 0.6 s, which is 28800 samples at 48000 Hz. 250 ms at 48000 Hz
    // is 12000 samples.
    const Case cases[] = {
        {false, 1.0f, 120.0f, 44100.0, 129.0}, // clipped to 64, heard 65 later
        {false, 250.0f, 120.0f, 48000.0, 12000.0 + 65},
        {true, 0.1875f, 120.0f, 44100.0, 16537.5 + 65}, // 3/16 at 120 BPM: 375 ms
        {true, 0.25f, 100.0f, 48000.0, 28800.0 + 65},   // 1/4 at 100 BPM: 600 ms
    };
    for (const auto& c : cases)
    {
        DelayRig rig(c.rate, c.sync);
        rig.delay.setTempo(c.tempo);
        Settings s;
        s.syncTime = c.time;
        // Both time fields get the same number; the sync switch decides which one the delay reads.
        s.freeTimeMs = c.time;
        const size_t n = static_cast<size_t>(c.echoSamples) + 1000;
        std::vector<float> l = impulse(n), r(n);
        // Blocks of 441 samples, so the long echoes fall across many block boundaries.
        rig.run(l, r, s, 441);
        EXPECT_NEAR(static_cast<double>(loudest(l)), c.echoSamples, 1.0) << c.time << (c.sync ? " sync" : " ms");
    }
}

TEST(SynthDelay, TempoOfZeroOrLessKeepsTheLastValidOne)
{
    DelayRig rig(44100.0, true);
    EXPECT_FLOAT_EQ(rig.delay.getTempo(), 120.0f); // before the host has sent any
    // Zero, negative, NaN and infinite tempos must all be ignored.
    for (float bad : {0.0f, -30.0f, NAN, INFINITY})
        rig.delay.setTempo(bad);
    EXPECT_FLOAT_EQ(rig.delay.getTempo(), 120.0f);
    Settings s;
    std::vector<float> l = impulse(20000), r(20000);
    rig.run(l, r, s);
    // The default 3/16 sync time at the kept tempo of 120 gives 16537.5 samples plus the 65-sample
    // offset.
    EXPECT_NEAR(static_cast<double>(loudest(l)), 16537.5 + 65, 1.0);

    // A new tempo applies from the next block on.
    rig.delay.setTempo(60.0f);
    EXPECT_FLOAT_EQ(rig.delay.getTempo(), 60.0f);
}

// At the longest delay the reads run along the ring's wrap: every read must
// stay inside the ring (checked by AddressSanitizer builds) and hear only the
// signal delayed by the clipped time.
TEST(SynthDelay, LongestDelayAt60BpmStaysInsideTheRing)
{
    for (double rate : {44100.0, 48000.0})
        for (unsigned long block : {512UL, 441UL, 100UL, 37UL})
        {
            // Sync and ping-pong both on, with one bar at 60 BPM.
            DelayRig rig(rate, true, true);
            rig.delay.setTempo(60.0f);
            Settings s;
            s.syncTime = 1.0f; // one bar, 4000 ms
            s.feedback = 0.5f;
            s.stereo = 1.0f;
            DelayWrite probe;
            // A DelayWrite made for the same rate with 2100 gives the ring length, and the clipped
            // echo is expected 2 samples short of it.
            probe.init(rate, 2100.0f);
            const long echo = static_cast<long>(probe.length()) - 2;
            // Long enough for two echoes plus 2000 samples of margin.
            const size_t n = static_cast<size_t>(echo) * 2 + 2000;
            std::vector<float> l = impulse(n), r = impulse(n);
            rig.run(l, r, s, block);
            for (float v : l)
                ASSERT_TRUE(std::isfinite(v));
            // First echo on the left (line 1), second on the right (line 2).
            EXPECT_NEAR(static_cast<double>(loudest(l, 0, static_cast<size_t>(echo) + 100)), echo, 2.0)
                << rate << " Hz, blocks of " << block;
            // Nothing may leak out before the first echo. The window runs from sample 0 up to 50
            // samples short of it.
            EXPECT_LT(energy(l, 0, echo - 50), 1e-12);
            // The right channel's loudest sample, searched only after the first echo, must be the
            // second echo, at twice the delay.
            EXPECT_NEAR(static_cast<double>(loudest(r, static_cast<size_t>(echo) + 100)), 2.0 * echo, 3.0);
        }
}

TEST(SynthDelay, PingPongWidth)
{
    // Impulse on both channels, 100 ms, feedback 0.5. With width 100 the left
    // carries echoes 1 and 3 (line 1), the right 2 and 4 (line 2); width 0
    // gives both the average; -100 swaps them.
    struct Case
    {
        float stereo;
        double leftOdd;
        double leftEven;
    };
    for (const Case c : {Case{1.0f, 1.0, 0.0}, Case{0.0f, 0.5, 0.5}, Case{-1.0f, 0.0, 1.0}})
    {
        DelayRig rig(44100.0, false, true);
        Settings s;
        s.feedback = 0.5f;
        s.stereo = c.stereo;
        s.lowPassHz = 20000.0f;
        // 100 ms at 44100 Hz is 4410 samples, plus the 65-sample offset.
        const long period = 4410 + 65;
        std::vector<float> l = impulse(5 * period), r = impulse(5 * period);
        rig.run(l, r, s);
        // Total energy of echo 1 over both channels. Dividing each channel's energy by it and
        // taking roots gives amplitude shares. For example, at width 0 each channel holds half, so
        // the left share is 0.5.
        const double first = energy(l, period) + energy(r, period);
        const double second = energy(l, 2 * period) + energy(r, 2 * period);
        ASSERT_GT(first, 0.1);
        ASSERT_GT(second, 0.01);
        // Echo amplitude shares (energy ~ amplitude^2).
        EXPECT_NEAR(std::sqrt(energy(l, period) / first)
                        / (std::sqrt(energy(l, period) / first) + std::sqrt(energy(r, period) / first)),
                    c.leftOdd, 0.02)
            << c.stereo;
        EXPECT_NEAR(std::sqrt(energy(l, 2 * period) / second)
                        / (std::sqrt(energy(l, 2 * period) / second) + std::sqrt(energy(r, 2 * period) / second)),
                    c.leftEven, 0.02)
            << c.stereo;
        // Each echo is half the one before.
        EXPECT_NEAR(std::sqrt(second / first), 0.5, 0.02);
    }
}

TEST(SynthDelay, WithoutPingPongEachChannelEchoesItselfAndWidthHasNoEffect)
{
    std::vector<float> results[2];
    for (float stereo : {1.0f, -1.0f})
    {
        DelayRig rig(44100.0, false, false);
        Settings s;
        s.feedback = 0.5f;
        s.stereo = stereo;
        const long period = 4410 + 65;
        // Only the left channel gets an impulse, so any echo showing up on the right would mean
        // the channels cross.
        std::vector<float> l = impulse(4 * period), r(4 * period, 0.0f);
        rig.run(l, r, s);
        // Only the largest right-channel sample is checked, and it must be exactly zero.
        EXPECT_EQ(*std::max_element(r.begin(), r.end()), 0.0f);
        EXPECT_GT(energy(l, period), 0.1);
        EXPECT_NEAR(std::sqrt(energy(l, 2 * period) / energy(l, period)), 0.5, 0.02);
        results[stereo > 0 ? 0 : 1] = l;
    }
    // Widths of +1 and -1 must give sample-identical left outputs.
    EXPECT_EQ(results[0], results[1]);
}

TEST(SynthDelay, FeedbackZeroGivesOneEchoAndTheFirstEchoIsFiltered)
{
    DelayRig rig;
    Settings s;
    s.lowPassHz = 500.0f;
    const long period = 4410 + 65;
    std::vector<float> l = impulse(3 * period), r(3 * period);
    rig.run(l, r, s);
    // A window of 400 samples on either side, because the 500 Hz low-pass spreads the echo out in
    // time.
    EXPECT_GT(energy(l, period, 400), 1e-4);
    // Only the high-pass filter's slow tail reaches the second period.
    EXPECT_LT(energy(l, 2 * period, 400), energy(l, period, 400) * 1e-5);
    // A 500 Hz low-pass spreads the impulse: the echo's peak is far below 1.
    EXPECT_LT(std::fabs(l[loudest(l)]), 0.2f);
}

TEST(SynthDelay, Switches)
{
    SynthDelay delay;
    delay.init(2, 44100.0);
    // After init, all three switches start on.
    EXPECT_TRUE(delay.enabled);
    EXPECT_TRUE(delay.pingPong);
    EXPECT_TRUE(delay.sync);
    struct Case
    {
        unsigned long index;
        float value;
        bool on;
    };
    // The cases expect 0.6 and 1.2 to switch a flag on and 0 to switch it off. They also expect
    // 2.0 to switch ping-pong off.
    for (const Case c : {Case{139, 0.0f, false}, Case{139, 0.6f, true}, Case{140, 2.0f, false}, Case{140, 1.0f, true},
                         Case{141, 0.0f, false}, Case{141, 1.2f, true}})
    {
        delay.updateParameter(c.index, c.value);
        // Index 139 is read as enabled, 140 as pingPong and 141 as sync.
        const bool actual = c.index == 139 ? delay.enabled : c.index == 140 ? delay.pingPong : delay.sync;
        EXPECT_EQ(actual, c.on) << c.index << " = " << c.value;
    }
    // Writes to the neighbouring indices 138 and 142 must leave every switch on.
    delay.updateParameter(138, 0.0f);
    delay.updateParameter(142, 0.0f);
    EXPECT_TRUE(delay.enabled && delay.pingPong && delay.sync);
}

TEST(SynthDelay, EchoesWaitInTheLinesWhileTheDelayIsOff)
{
    // An impulse enters a 50 ms delay (2205 + 65 samples), then the delay is
    // switched off for a while. The processor skips it while it is off, so
    // the echo comes out once it is back on; a call made while it is off
    // leaves the signal alone and empties the lines.
    for (const bool calledWhileOff : {false, true})
    {
        SCOPED_TRACE(calledWhileOff ? "called while off" : "skipped while off");
        DelayRig rig(44100.0, false, false);
        Settings s;
        s.freeTimeMs = 50.0f;
        std::vector<float> l = impulse(1000), r = impulse(1000);
        // The first 1000 samples leave the impulse inside the 2270-sample delay, not yet heard.
        rig.run(l, r, s);
        rig.delay.updateParameter(P::kSynthDelayState, 0.0f);
        if (calledWhileOff)
        {
            std::vector<float> untouched{0.25f, -0.5f};
            rig.delay.process(untouched.data(), 2, 0, s.slots());
            EXPECT_EQ(untouched, (std::vector<float>{0.25f, -0.5f}));
        }
        rig.delay.updateParameter(P::kSynthDelayState, 1.0f);
        std::vector<float> later(4000, 0.0f), laterR(4000, 0.0f);
        rig.run(later, laterR, s);
        if (calledWhileOff)
            EXPECT_EQ(energy(later, 2000, 2000), 0.0);
        else
        {
            // The echo left over from before: 2270 minus the 1000 samples already run.
            EXPECT_EQ(loudest(later), 2270u - 1000u);
            EXPECT_GT(std::fabs(later[loudest(later)]), 0.5f);
            EXPECT_EQ(loudest(laterR), 2270u - 1000u);
        }
    }
}

TEST(SynthDelay, OddCallsAreSafe)
{
    SynthDelay delay;
    delay.init(2, 44100.0);
    Settings s;
    std::vector<float> x(8192, 0.5f);
    delay.process(x.data(), 0, 0, s.slots());
    delay.process(x.data(), 64, 7, s.slots()); // no such channel: untouched
    EXPECT_EQ(x[0], 0.5f);
    delay.process(x.data(), 8192, 0, s.slots()); // longer than a block: the first 4096 frames
    EXPECT_EQ(x[5000], 0.5f);
    // A NaN time together with full feedback must still give only finite samples.
    s.freeTimeMs = NAN;
    s.feedback = 1.0f;
    std::vector<float> y(512, 1.0f);
    delay.process(y.data(), 512, 1, s.slots());
    for (float v : y)
        ASSERT_TRUE(std::isfinite(v));
}

// Fourteen voices into a delay at full feedback for a minute of audio.
TEST(SynthDelay, FullFeedbackPreviewStaysFiniteAndBounded)
{
    const double rate = 48000.0;
    // Parameter buffers for the synth. Each value set here is a block of 4096 constant samples.
    ParameterBufferList buffers(149);
    std::map<int, std::vector<float>> values;
    // Each vector stays in the values map for the whole test, next to the buffer list that was
    // given its data pointer.
    auto set = [&](int id, float v) {
        values[id].assign(4096, v);
        buffers.writeAt(static_cast<unsigned long>(id), values[id].data(), true, 4096);
    };
    set(P::kSynthOscDecay, 1000.0f);
    set(P::kSynthOscCoarse, 1.0f);
    set(P::kSynthFm1Decay, 1000.0f);
    set(P::kSynthFm1Coarse, 2.0f);
    set(P::kSynthFm1Amount, 1.0f);
    set(P::kSynthFm2Decay, 1000.0f);
    set(P::kSynthFm2Coarse, 8.0f);
    set(P::kSynthFm2Amount, 1.0f);
    ArpPolySynth synth(&buffers);
    synth.init(2, rate);
    SynthDelay delay;
    delay.init(2, rate);
    delay.setTempo(137.0f);
    Settings s;
    s.feedback = 1.0f;
    s.mix = 50.0f;
    s.syncTime = 0.1875f;
    s.lowPassHz = 20000.0f;
    s.highPassHz = 20.0f;

    std::vector<float> l(512), r(512);
    float peak = 0.0f;
    bool finite = true;
    // 60 s at 48000 Hz in blocks of 512 gives 5625 blocks.
    const unsigned long blocks = static_cast<unsigned long>(60.0 * rate / 512);
    for (unsigned long b = 0; b < blocks; ++b)
    {
        // A new chord every 32 blocks, the old notes released.
        if (b % 32 == 0)
            for (unsigned long v = 0; v < 14; ++v)
            {
                auto& voice = *synth.voices[v];
                voice.releaseNote(false);
                Note n;
                // Fourteen voices whose pitches step by 7, shifted by one for each chord and
                // wrapped into 36..95.
                n.pitch = 36 + static_cast<int>((v * 7 + b / 32) % 60);
                n.velocity = 127;
                // Each note takes the next number from the shared arrival counter, so every note
                // gets a distinct arrival order.
                n.arrival = NotesState::noteIterator.fetch_add(1);
                voice.currentNote = n;
                voice.queueNote(n);
            }
        synth.preProcess(512);
        synth.mixVoices(l.data(), 512);
        // The synth renders into the left buffer only, and the right channel gets a copy.
        std::copy(l.begin(), l.end(), r.begin());
        delay.process(l.data(), 512, 0, s.slots());
        delay.process(r.data(), 512, 1, s.slots());
        for (unsigned long i = 0; i < 512; ++i)
        {
            finite = finite && std::isfinite(l[i]) && std::isfinite(r[i]);
            peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
        }
    }
    EXPECT_TRUE(finite);
    // The peak must exceed 0.1, so the synth really fed the delay.
    EXPECT_GT(peak, 0.1f);
    // Filters and feedback keep the loop gain at or below 1 (a peak near 5 here).
    EXPECT_LT(peak, 50.0f);
}
