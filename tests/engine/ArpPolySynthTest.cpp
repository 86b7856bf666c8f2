/*
 * Tests for the arpeggiator's poly synth and its FM operator, run through a small rig that owns
 * the parameter buffers and drives single voices. SynthRig::set publishes a constant 4096-sample
 * buffer per parameter. play hands a voice a note, and render alternates preProcess with one
 * voice's process, block by block. The tests measure the output directly: peak level, envelope
 * decay, zero-crossing frequency, agreement with reference signals, and the voice's
 * computing/finished flags across note start, release and stealing. Each test builds its own rig,
 * so parameter state is not shared between tests.
 */
#include "ArpParameterIndex.h"
#include "ArpPolySynth.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/ProcessBlock/Synths/ADSR.h"
#include "SynthOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace ZeloraDSP;
namespace P = ArpParameterIndex;

namespace
{
// The synth over a parameter buffer list whose buffers hold constants, as
// the kernel publishes them for parameters that do not move.
class SynthRig
{
public:
    // Both FM amounts start at zero, so the carrier alone reaches the output unless a test raises
    // them; the decay and coarse values are defaults that individual tests override through set.
    explicit SynthRig(double rate = 44100.0) : rate(rate)
    {
        synth.init(2, rate);
        set(P::kSynthOscDecay, 100.0f);
        set(P::kSynthOscCoarse, 1.0f);
        set(P::kSynthFm1Decay, 50.0f);
        set(P::kSynthFm1Coarse, 2.0f);
        set(P::kSynthFm1Amount, 0.0f);
        set(P::kSynthFm2Decay, 25.0f);
        set(P::kSynthFm2Coarse, 4.0f);
        set(P::kSynthFm2Amount, 0.0f);
    }

    // The vector lives in the map so its storage outlasts the call while the list points at it.
    // Every buffer is 4096 samples long, so no render block may exceed 4096.
    void set(int id, float value)
    {
        auto& b = values[id];
        b.assign(4096, value);
        buffers.writeAt(static_cast<unsigned long>(id), b.data(), true, 4096);
    }

    // Gives a voice a new note, as the processor's assignment does.
    Note play(unsigned long voice, int pitch, uint32_t velocity)
    {
        Note n;
        n.pitch = pitch;
        n.velocity = velocity;
        // The shared atomic counter gives each note a fresh, increasing arrival stamp; the
        // lifecycle test relies on an equal stamp marking the same note.
        n.arrival = NotesState::noteIterator.fetch_add(1);
        synth.voices[voice]->currentNote = n;
        synth.voices[voice]->queueNote(n);
        return n;
    }

    // Renders `frames` samples in blocks and returns one voice's output.
    std::vector<float> render(unsigned long voice, unsigned long frames, unsigned long block = 512)
    {
        std::vector<float> out;
        std::vector<float> chunk(4096);
        // The last block is shortened: 1000 frames in blocks of 512 render as 512 then 488. The
        // chunk holds 4096 samples, which also bounds the block size.
        for (unsigned long done = 0; done < frames; done += block)
        {
            const unsigned long n = std::min(block, frames - done);
            // Called before every block, as the processor would, so the voice sees this block's
            // parameters.
            synth.preProcess(n);
            synth.voices[voice]->process(chunk.data(), n, 0);
            out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
        }
        return out;
    }

    double rate;
    ParameterBufferList buffers{149};
    std::map<int, std::vector<float>> values;
    ArpPolySynth synth{&buffers};
};

// Each full cycle crosses zero twice, so crossings / 2 over the duration in seconds gives hertz;
// for example, 880 crossings in one second of 440 Hz give 440.
double countedFrequency(const std::vector<float>& x, double rate)
{
    unsigned long crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
        crossings += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
    return crossings / 2.0 / (static_cast<double>(x.size()) / rate);
}
} // namespace

TEST(ArpPolySynth, BuildsFourteenIndexedVoices)
{
    SynthRig rig;
    ASSERT_EQ(rig.synth.voices.size(), 14u);
    for (unsigned long v = 0; v < 14; ++v)
        EXPECT_EQ(rig.synth.voices[v]->voiceIndex, v);
    EXPECT_FLOAT_EQ(rig.synth.outputGain, 0.501f);
    EXPECT_TRUE(rig.synth.polyphonic);
}

// Envelope values (the carrier's, before squaring) and the rendered signal
// (which carries them squared).
TEST(ArpPolySynth, VelocitySetsThePeak)
{
    struct Case
    {
        uint32_t velocity;
        float value;
        float squared;
    };
    // The squared column is the value column squared: 0.503937² ≈ 0.253953.
    for (const Case c : {Case{127, 1.0f, 1.0f}, Case{1, 0.503937f, 0.253953f}})
    {
        SynthRig rig;
        rig.play(0, 69, c.velocity);
        // A single 133-sample block covers the attack, so the last sample is taken at the envelope
        // peak.
        const auto out = rig.render(0, 133, 133); // 3 ms of attack: the 133rd sample holds the peak
        EXPECT_NEAR(rig.synth.voices[0]->operators[0].envelope.getValue(), c.value, 1e-6f);
        // The carrier has turned 132 × 440 / 44100 ≈ 1.317 cycles by sample 132; dividing by its
        // cosine leaves only the squared envelope.
        const double phase = 132.0 * 440.0 / 44100.0;
        EXPECT_NEAR(out[132] / std::cos(2.0 * M_PI * phase), c.squared, 1e-4) << c.velocity;
    }
}

TEST(ArpPolySynth, HeldNoteDecaysTo37PercentAfterTheDecayTime)
{
    // The decay is exponential with the decay time as its time constant, so after decayMs the
    // envelope sits at e⁻¹ ≈ 0.368 of the peak; 100 ms is 4410 samples at 44.1 kHz.
    for (float decayMs : {100.0f, 1000.0f})
    {
        SynthRig rig;
        rig.set(P::kSynthOscDecay, decayMs);
        rig.play(0, 60, 127);
        rig.render(0, 133, 133);
        const float peak = rig.synth.voices[0]->operators[0].envelope.getValue();
        // The factor 44.1 converts milliseconds to samples at the rig's default rate of 44100.
        rig.render(0, static_cast<unsigned long>(decayMs * 44.1f));
        // The envelope value; its square, which the signal carries, is about 0.14.
        EXPECT_NEAR(rig.synth.voices[0]->operators[0].envelope.getValue() / peak, 0.368, 0.003) << decayMs;
    }
}

TEST(ArpPolySynth, PitchAndCoarseRatioSetTheCarrierFrequency)
{
    // The coarse buffers carry the ratio of the coarse label ("0.5", "1", "2").
    struct Case
    {
        float ratio;
        double hz;
    };
    for (double rate : {44100.0, 48000.0})
        for (const Case c : {Case{1.0f, 440.0}, Case{0.5f, 220.0}, Case{2.0f, 880.0}})
        {
            SynthRig rig(rate);
            // The long decay keeps the tone audible for the whole second, so the zero crossings
            // stay countable to the end.
            rig.set(P::kSynthOscDecay, 1000.0f);
            rig.set(P::kSynthOscCoarse, c.ratio);
            // Pitch 69 gives 440 Hz at ratio 1; the 48 kHz pass checks that the frequency does not
            // depend on the sample rate.
            rig.play(3, 69, 100);
            const auto out = rig.render(3, static_cast<unsigned long>(rate));
            EXPECT_NEAR(countedFrequency(out, rate), c.hz, 1.0) << rate << " Hz, ratio " << c.ratio;
        }
}

TEST(ArpPolySynth, AmountsZeroGiveAPureCosineAndModulationChangesIt)
{
    SynthRig rig;
    rig.play(0, 69, 127);
    // Ten blocks of 441 samples give 100 ms of output at 44.1 kHz.
    const auto pure = rig.render(0, 4410, 441);

    // An independent envelope and cosine at 440 Hz.
    ADSR env;
    env.init(1, 44100.0);
    std::vector<float> e(4410);
    // Five slots: the constants 1, 1, 100 and 50, with the third slot null.
    env.process(e.data(), 4410,
                {ParameterSlot::constant(1.0f), ParameterSlot::constant(1.0f), nullptr, ParameterSlot::constant(100.0f),
                 ParameterSlot::constant(50.0f)});
    double worst = 0.0;
    for (size_t i = 0; i < pure.size(); ++i)
        worst = std::max(worst, std::fabs(pure[i] - e[i] * std::cos(2.0 * M_PI * 440.0 * i / 44100.0)));
    EXPECT_LT(worst, 2e-4);

    SynthRig fm;
    // Non-zero amounts on both modulators must change the waveform noticeably (by more than 0.3
    // somewhere) without raising any sample above 1.
    fm.set(P::kSynthFm1Amount, 0.75f);
    fm.set(P::kSynthFm2Amount, 0.5f);
    fm.play(0, 69, 127);
    const auto modulated = fm.render(0, 4410, 441);
    double difference = 0.0;
    for (size_t i = 0; i < pure.size(); ++i)
        difference = std::max(difference, static_cast<double>(std::fabs(modulated[i] - pure[i])));
    EXPECT_GT(difference, 0.3);
    EXPECT_LE(*std::max_element(modulated.begin(), modulated.end()), 1.0f + 1e-6f);
}

// The operator gives the same signal whether its inputs come as constants
// (rendered block-wise) or as per-sample buffers (rendered sample by sample).
TEST(SynthOperator, ConstantAndPerSampleInputsRenderAlike)
{
    const float amount = 0.6f;
    // The pm buffer is the same slowly varying sine for both operators, so any difference between
    // them comes only from how the slots are read.
    std::vector<float> decay(4096, 80.0f), freq(4096, 523.25f), gate(4096, 1.0f), peak(4096, 0.9f), ratio(4096, 3.0f),
        amt(4096, amount), pm(4096);
    for (size_t i = 0; i < pm.size(); ++i)
        pm[i] = 0.3f * std::sin(static_cast<float>(i) * 0.01f);
    SynthOperator a, b;
    a.init(1, 48000.0);
    b.init(1, 48000.0);
    SynthOperatorParameters constant{ParameterSlot::constant(80.0f),
                                     ParameterSlot::constant(523.25f),
                                     ParameterSlot::constant(1.0f),
                                     ParameterSlot::constant(0.9f),
                                     nullptr,
                                     ParameterSlot::constant(amount),
                                     ParameterSlot::constant(3.0f),
                                     pm.data()};
    SynthOperatorParameters perSample{ParameterSlot::fromBuffer(decay.data()),
                                      ParameterSlot::fromBuffer(freq.data()),
                                      ParameterSlot::fromBuffer(gate.data()),
                                      ParameterSlot::fromBuffer(peak.data()),
                                      nullptr,
                                      ParameterSlot::fromBuffer(amt.data()),
                                      ParameterSlot::fromBuffer(ratio.data()),
                                      pm.data()};
    std::vector<float> outA(4096), outB(4096);
    double worst = 0.0;
    // Blocks 0, 3, …, 18 are 37 samples long and the rest 512, for 7 × 37 + 13 × 512 = 6915
    // samples in all. The odd lengths keep the constant path away from aligned block sizes.
    for (int block = 0; block < 20; ++block)
    {
        const unsigned long n = block % 3 == 0 ? 37 : 512;
        a.process(outA.data(), n, constant);
        b.process(outB.data(), n, perSample);
        for (unsigned long i = 0; i < n; ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(outA[i] - outB[i])));
    }
    EXPECT_LT(worst, 5e-4);
}

TEST(SynthOperator, PhaseModulationIsAddedInCycles)
{
    // At 0 Hz the phase stays 0: half a cycle of modulation gives cos(pi) = -1.
    SynthOperator op;
    op.init(1, 44100.0);
    std::vector<float> pm(256, 0.5f), out(256);
    op.process(out.data(), 256,
               {ParameterSlot::constant(1000.0f), ParameterSlot::constant(0.0f), ParameterSlot::constant(1.0f),
                ParameterSlot::constant(1.0f), nullptr, ParameterSlot::constant(1.0f), ParameterSlot::constant(1.0f),
                pm.data()});
    // With the phase fixed at 0.5 cycle the cosine is −1, so the output is minus the squared
    // envelope.
    EXPECT_NEAR(out[255], -op.envelope.getValue() * op.envelope.getValue(), 1e-4);
    EXPECT_LT(out[255], -0.9f);
}

TEST(ArpPolySynth, VoiceLifecycle)
{
    SynthRig rig;
    auto& voice = *rig.synth.voices[5];
    // Before any note is queued the voice must be idle and finished.
    rig.synth.preProcess(64);
    EXPECT_FALSE(voice.computing);
    EXPECT_TRUE(voice.isFinished());

    const Note held = rig.play(5, 64, 100);
    rig.render(5, 1000);
    EXPECT_TRUE(voice.computing);
    EXPECT_FALSE(voice.isFinished());
    EXPECT_EQ(voice.lastStartedStamp, held.arrival);

    // Re-queuing the held note (same arrival stamp) does not restart it.
    const float before = voice.operators[0].envelope.getValue();
    // The stamp matches the one already started, so the envelope keeps decaying instead of
    // attacking again.
    voice.queueNote(held);
    rig.render(5, 64, 64);
    EXPECT_LT(voice.operators[0].envelope.getValue(), before);
    EXPECT_EQ(voice.operators[0].envelope.getState(), ADSR::Decay);

    // Released: the tail runs out (half the 100 ms decay), then the voice is idle.
    voice.releaseNote(false);
    rig.render(5, 512);
    EXPECT_TRUE(voice.computing);
    rig.render(5, 44100 / 20 + 64);
    EXPECT_TRUE(voice.isFinished());
    // isFinished is already true here, but computing only clears at the next preProcess.
    rig.synth.preProcess(64);
    EXPECT_FALSE(voice.computing);
}

TEST(ArpPolySynth, StolenVoiceIsSilentWithin128Samples)
{
    SynthRig rig;
    rig.set(P::kSynthFm1Amount, 0.75f);
    rig.play(2, 48, 127);
    rig.render(2, 3000);
    // Stealing must end the sound quickly: the first sample is still non-zero, but from sample 128
    // on every sample must be exactly zero.
    rig.synth.voices[2]->releaseNote(true);
    const auto out = rig.render(2, 256, 64);
    EXPECT_NE(out[0], 0.0f);
    for (size_t i = 128; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_TRUE(rig.synth.voices[2]->isFinished());
}

TEST(ArpPolySynth, MixesComputingVoicesWithTheOutputGain)
{
    SynthRig rig;
    rig.play(0, 60, 127);
    rig.play(9, 67, 127);
    rig.synth.preProcess(256);
    std::vector<float> mix(256), a(256), b(256);
    // The mix must equal the two voices' own outputs summed and scaled by the output gain of
    // 0.501.
    rig.synth.mixVoices(mix.data(), 256);
    rig.synth.voices[0]->process(a.data(), 256, 0);
    rig.synth.voices[9]->process(b.data(), 256, 1);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_NEAR(mix[i], (a[i] + b[i]) * 0.501f, 1e-6f);
}

TEST(ArpPolySynth, RendersBeforeAnyParameterBlockWasPublished)
{
    // No buffer in this list is ever written, yet a queued note must still produce positive
    // output.
    ParameterBufferList empty(149);
    ArpPolySynth synth(&empty);
    synth.init(2, 44100.0);
    Note n;
    n.pitch = 69;
    n.velocity = 100;
    n.arrival = NotesState::noteIterator.fetch_add(1);
    synth.voices[0]->currentNote = n;
    synth.voices[0]->queueNote(n);
    synth.preProcess(512);
    std::vector<float> out(512);
    synth.mixVoices(out.data(), 512);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.0f);
}
