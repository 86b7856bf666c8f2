#include "Common/ProcessBlock/Synths/ADSR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ZeloraDSP;

namespace
{
constexpr double kRate = 44100.0;

// A stretch of constant inputs; quickRelease calls releaseNow() at its start.
struct Segment
{
    unsigned long frames;
    float gate;
    float peak;
    bool quickRelease = false;
};

// Runs the envelope over the segments in blocks of `block` frames (a block
// never spans two segments) and returns every output sample. With
// asBuffers the inputs go in as per-sample buffers, which takes the
// sample-by-sample path; otherwise as constants.
std::vector<float> run(const std::vector<Segment>& segments, unsigned long block, bool asBuffers,
                       float decayMs = 100.0f, bool square = false)
{
    ADSR env;
    env.init(1, kRate);
    env.squareOutput = square;
    std::vector<float> out, chunk(4096), gate(4096), peak(4096), decay(4096), release(4096);
    for (const auto& s : segments)
    {
        if (s.quickRelease)
            env.releaseNow();
        for (unsigned long done = 0; done < s.frames;)
        {
            const unsigned long n = std::min(block, s.frames - done);
            ADSR::Inputs in;
            if (asBuffers)
            {
                std::fill(gate.begin(), gate.end(), s.gate);
                std::fill(peak.begin(), peak.end(), s.peak);
                std::fill(decay.begin(), decay.end(), decayMs);
                std::fill(release.begin(), release.end(), decayMs * 0.5f);
                in = {ParameterSlot::fromBuffer(gate.data()), ParameterSlot::fromBuffer(peak.data()), nullptr,
                      ParameterSlot::fromBuffer(decay.data()), ParameterSlot::fromBuffer(release.data())};
            }
            else
                in = {ParameterSlot::constant(s.gate), ParameterSlot::constant(s.peak), nullptr,
                      ParameterSlot::constant(decayMs), ParameterSlot::constant(decayMs * 0.5f)};
            env.process(chunk.data(), n, in);
            out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
            done += n;
        }
    }
    return out;
}

unsigned long firstIndexOf(const std::vector<float>& v, float x)
{
    return static_cast<unsigned long>(std::find(v.begin(), v.end(), x) - v.begin());
}
} // namespace

// The block-wise path must give what stepping sample by sample gives (up to
// float rounding, which the two paths accumulate differently).
TEST(ADSR, BlockwiseStatesMatchTheSampleBySampleEnvelope)
{
    const std::vector<std::vector<Segment>> scenarios = {
        // note, release tail
        {{13230, 1, 1.0f}, {8000, 0, 1.0f}},
        // off during the attack, on again during the release, stolen while held,
        // gate falls during the quick release, new note
        {{50, 1, 1.0f}, {500, 0, 1.0f}, {3000, 1, 0.7f}, {300, 1, 0.7f, true}, {100, 0, 0.7f}, {2000, 1, 0.504f}},
        // a softer note while a louder one still sounds
        {{600, 1, 1.0f}, {100, 0, 1.0f}, {5000, 1, 0.504f}, {4000, 0, 0.504f}},
        // silence first, then a very short note
        {{700, 0, 1.0f}, {1, 1, 1.0f}, {3000, 0, 1.0f}},
    };
    for (size_t s = 0; s < scenarios.size(); ++s)
        for (unsigned long block : {1UL, 37UL, 64UL, 512UL})
        {
            const auto reference = run(scenarios[s], 1, true, 80.0f);
            const auto blockwise = run(scenarios[s], block, false, 80.0f);
            ASSERT_EQ(reference.size(), blockwise.size());
            double worst = 0.0;
            for (size_t i = 0; i < reference.size(); ++i)
                worst = std::max(worst, static_cast<double>(std::fabs(reference[i] - blockwise[i])));
            EXPECT_LT(worst, 1e-4) << "scenario " << s << ", blocks of " << block;
        }
}

TEST(ADSR, AttackReachesThePeakIn3msAndSquaringScalesIt)
{
    struct Case
    {
        float peak;
        bool square;
        float expected;
    };
    const Case cases[] = {{1.0f, false, 1.0f}, {1.0f, true, 1.0f}, {0.504f, false, 0.504f}, {0.504f, true, 0.254016f}};
    for (const auto& c : cases)
    {
        const auto out = run({{2000, 1, c.peak}}, 512, false, 100.0f, c.square);
        const float top = *std::max_element(out.begin(), out.end());
        EXPECT_FLOAT_EQ(top, c.expected);
        // 3 ms at 44100 Hz is 132.3 samples: the 133rd sample holds the peak.
        EXPECT_EQ(firstIndexOf(out, top), 132u);
        EXPECT_LT(out[131], top);
    }
}

TEST(ADSR, HeldNoteDecaysWithTheDecayTimeAsTimeConstant)
{
    // Envelope values (not squared): 100 ms after the peak the value is about
    // 1/e of it.
    const auto out = run({{133 + 4410 + 10, 1, 1.0f}}, 512, false, 100.0f);
    const unsigned long peakAt = firstIndexOf(out, 1.0f);
    EXPECT_NEAR(out[peakAt + 4410], std::exp(-1.0), 2e-3);
    // And squared, about 0.135.
    const auto squared = run({{133 + 4410 + 10, 1, 1.0f}}, 512, false, 100.0f, true);
    EXPECT_NEAR(squared[peakAt + 4410], std::exp(-2.0), 2e-3);
}

TEST(ADSR, NoteOffDuringTheAttackFallsInAStraightLineOverHalfTheDecayTime)
{
    // Decay 100 ms: the release takes 50 ms = 2205 samples from the value reached.
    const auto out = run({{60, 1, 1.0f}, {2300, 0, 1.0f}}, 64, false, 100.0f);
    const float reached = out[59];
    EXPECT_NEAR(reached, 60.0f / 132.3f, 1e-3f);
    const float step = out[60] - out[61];
    EXPECT_NEAR(step, reached / 2205.0f, 1e-6f);
    EXPECT_NEAR(out[60 + 1000] - out[60 + 1001], step, 1e-6f);
    EXPECT_GT(out[60 + 2203], 0.0f);
    EXPECT_EQ(out[60 + 2206], 0.0f);
}

TEST(ADSR, QuickReleaseFallsByAHundredAndTwentyEighthOfThePeakPerSample)
{
    // From the peak the stolen voice is silent within 128 samples; from a
    // value held above a softer note's peak it takes value / (peak / 128).
    struct Case
    {
        const char* name;
        std::vector<Segment> segments; // the last one is the quick release, 300 frames
        float peak;
    };
    const std::vector<Case> cases = {
        {"held note", {{1000, 1, 1.0f}, {300, 1, 1.0f, true}}, 1.0f},
        {"gate falls meanwhile", {{1000, 1, 0.7f}, {300, 0, 0.7f, true}}, 0.7f},
        {"above a softer peak", {{300, 1, 1.0f}, {10, 0, 1.0f}, {50, 1, 0.5f}, {300, 1, 0.5f, true}}, 0.5f},
    };
    for (const auto& c : cases)
        for (unsigned long block : {1UL, 512UL})
        {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            const auto out = run(c.segments, block, block == 1);
            const unsigned long start = out.size() - 300;
            const float before = out[start - 1];
            ASSERT_GT(before, 0.0f);
            EXPECT_NEAR(out[start], before - c.peak / 128.0f, 1e-5f);
            EXPECT_NEAR(out[start + 10], before - 11.0f * c.peak / 128.0f, 1e-4f);
            const auto silentAfter = static_cast<unsigned long>(std::ceil(before / (c.peak / 128.0f)));
            EXPECT_GT(out[start + silentAfter - 2], 0.0f);
            EXPECT_EQ(out[start + silentAfter], 0.0f);
            if (c.peak == 1.0f)
            {
                EXPECT_LE(silentAfter, 128u);
            }
        }
}

TEST(ADSR, ASofterNoteOverALouderTailHoldsItsLevelUntilTheGateFalls)
{
    // The new peak (0.5) lies below the value still sounding: the value
    // holds while the gate is up, then the release runs from it.
    const auto out = run({{600, 1, 1.0f}, {20, 0, 1.0f}, {4410, 1, 0.5f}, {3000, 0, 0.5f}}, 512, false, 100.0f);
    const float held = out[620];
    EXPECT_GT(held, 0.5f);
    for (unsigned long i = 620; i < 620 + 4410; ++i)
        ASSERT_EQ(out[i], held) << i;
    // Release over half the decay time (2205 samples) from the held value.
    EXPECT_NEAR(out[620 + 4410], held - held / 2205.0f, 1e-5f);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(ADSR, TriggersRestartTheAttackOnlyWithTheRetriggerFlag)
{
    for (bool retrigger : {false, true})
    {
        ADSR env;
        env.init(1, kRate);
        env.squareOutput = false;
        env.retriggerOnTrigger = retrigger;
        std::vector<float> out(4096), trigger(4096, 0.0f);
        ADSR::Inputs in{ParameterSlot::constant(1.0f), ParameterSlot::constant(1.0f), trigger.data(),
                        ParameterSlot::constant(30.0f), ParameterSlot::constant(15.0f)};
        env.process(out.data(), 4096, in);
        const float before = env.getValue();
        trigger[0] = 1.0f;
        env.process(out.data(), 200, in);
        if (retrigger)
        {
            EXPECT_EQ(env.getState(), ADSR::Decay);
            EXPECT_FLOAT_EQ(*std::max_element(out.begin(), out.begin() + 200), 1.0f);
        }
        else
            EXPECT_LT(env.getValue(), before);
    }
}

TEST(ADSR, RestingEnvelopeReportsSilenceAndClearResets)
{
    ADSR env;
    env.init(1, kRate);
    std::vector<float> out(64, 1.0f);
    ADSR::Inputs off{ParameterSlot::constant(0.0f), ParameterSlot::constant(1.0f), nullptr,
                     ParameterSlot::constant(100.0f), ParameterSlot::constant(50.0f)};
    EXPECT_TRUE(env.process(out.data(), 64, off));
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);

    ADSR::Inputs on = off;
    on.gate = ParameterSlot::constant(1.0f);
    EXPECT_FALSE(env.process(out.data(), 64, on));
    EXPECT_GT(env.getValue(), 0.0f);
    env.clear();
    EXPECT_EQ(env.getValue(), 0.0f);
    EXPECT_EQ(env.getState(), ADSR::Release);
    // After clear the gate counts as down again: a held gate starts a new attack.
    EXPECT_FALSE(env.process(out.data(), 64, on));
    EXPECT_EQ(env.getState(), ADSR::Attack);
}
