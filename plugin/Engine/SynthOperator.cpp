/*
 * Renders one operator: the envelope is computed into the envelope buffer, the phase is advanced,
 * and one of sixteen specialised loops writes or adds the cosine output. The phase persists
 * between calls in [0, 1). The work buffer first holds the release times and later the per-sample
 * phases, so envelope.process must consume the release times before renderPhases overwrites them.
 * The loop is picked from a four-bit mode: add or write, a phase buffer or a ramp, phase
 * modulation or none, and a buffered or constant amount.
 */
#include "SynthOperator.h"

#include "Common/Math/PolyCosine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace ZeloraDSP;

namespace
{
using FloatVector::load;
using FloatVector::splat;
using FloatVector::store;

// A phase step beyond a few cycles per sample only aliases; the bound keeps
// absurd pitches (and non-finite ones) from growing the phase past the range
// of the cosine.
float boundedStep(float step)
{
    // Traced: 0.01 stays, 7 and +inf become 4, -0.5 stays, and -9 and NaN become 0, because NaN
    // fails both comparisons.
    return step >= 0.0f ? (step < 4.0f ? step : 4.0f) : (step > -4.0f ? step : 0.0f);
}

// Bundles every argument so that all sixteen loop variants share one signature and can be stored
// in one function table.
struct LoopArgs
{
    float* out;
    unsigned long frames;
    float phase;
    float step;
    const float* phases; // per-sample phases, or null for the ramp phase + i * step
    const float* pm;
    const float* env;
    float amount;
    const float* amounts;
};

// out (=|+=) cos(2 pi (phase[i] + pm[i])) * env[i] * amount[i], one pass.
// The arguments are copied into locals first: the output stores could
// otherwise alias them and force a reload on every iteration.
template <int Mode>
void renderLoop(const LoopArgs& args)
{
    // Mode bits: 1 adds to out, 2 reads phases from a buffer, 4 adds phase modulation, 8 reads the
    // amount from a buffer. Mode 13, for example, adds with modulation and a buffered amount over
    // a ramp phase.
    constexpr bool adding = Mode & 1;
    constexpr bool phaseBuffer = Mode & 2;
    constexpr bool hasPm = Mode & 4;
    constexpr bool amountBuffer = Mode & 8;

    float* const out = args.out;
    const unsigned long frames = args.frames;
    const float phase = args.phase;
    const float step = args.step;
    const float* const phases = args.phases;
    const float* const pm = args.pm;
    const float* const env = args.env;
    const float amount = args.amount;
    const float* const amounts = args.amounts;

    const float4 phase4 = splat(phase);
    const float4 step4 = splat(step);
    const float4 amount4 = splat(amount);
    float4 index = FloatVector::lanes();
    unsigned long i = 0;
    for (; i + 4 <= frames; i += 4)
    {
        float4 x;
        if constexpr (phaseBuffer)
            x = load(phases + i);
        else
            x = phase4 + index * step4;
        index += splat(4.0f);
        if constexpr (hasPm)
            x += load(pm + i);
        float4 v = PolyCosine::cos2pi(x) * load(env + i);
        if constexpr (amountBuffer)
            v *= load(amounts + i);
        else
            v *= amount4;
        if constexpr (adding)
            v += load(out + i);
        store(out + i, v);
    }
    // The scalar tail covers frame counts that are not a multiple of four: with 10 frames, 8 are
    // vectorised and 2 are done here.
    for (; i < frames; ++i)
    {
        float x = phaseBuffer ? phases[i] : phase + static_cast<float>(i) * step;
        if constexpr (hasPm)
            x += pm[i];
        const float v = PolyCosine::cos2pi(x) * env[i] * (amountBuffer ? amounts[i] : amount);
        out[i] = adding ? out[i] + v : v;
    }
}

template <int... Modes>
constexpr auto makeLoopTable(std::integer_sequence<int, Modes...>)
{
    return std::array<void (*)(const LoopArgs&), sizeof...(Modes)>{&renderLoop<Modes>...};
}

// Table index equals the mode, so render can call kLoops[mode] directly.
constexpr auto kLoops = makeLoopTable(std::make_integer_sequence<int, 16>{});
} // namespace

SynthOperator::SynthOperator(float* envelopeScratch, float* workScratch)
{
    // If either pointer is null, both are replaced by one owned vector: the first half for the
    // envelope, the second for work.
    if (envelopeScratch == nullptr || workScratch == nullptr)
    {
        ownScratch.assign(2 * kMaxFrames, 0.0f);
        envelopeScratch = ownScratch.data();
        workScratch = ownScratch.data() + kMaxFrames;
    }
    envelopeBuffer = envelopeScratch;
    workBuffer = workScratch;
}

void SynthOperator::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    envelope.init(channels, rate);
    phase = 0.0f;
}

void SynthOperator::clear()
{
    envelope.clear();
    phase = 0.0f;
}

void SynthOperator::process(float* out, unsigned long frames, SynthOperatorParameters parameters)
{
    // render leaves out untouched when it is silent, so process, which replaces rather than adds,
    // has to zero the buffer itself.
    if (!render(out, frames, parameters, false))
        std::fill(out, out + frames, 0.0f);
}

// Per-sample phases into the work buffer, wrapped as they accumulate.
void SynthOperator::renderPhases(unsigned long frames, const SynthOperatorParameters& p)
{
    // At 44.1 kHz, a 440 Hz voice with ratio 1 advances about 0.00998 cycles per sample. Wrapping
    // every sample keeps the stored phases small enough for float precision.
    const float toCycles = static_cast<float>(1.0 / sampleRate);
    float x = phase;
    for (unsigned long i = 0; i < frames; ++i)
    {
        workBuffer[i] = x;
        x += boundedStep(p.frequency.at(i) * p.ratio.at(i) * toCycles);
        x -= std::floor(x);
    }
    phase = x;
}

bool SynthOperator::render(float* out, unsigned long frames, const SynthOperatorParameters& p, bool adding)
{
    if (frames == 0)
        return false;

    // The release is half the decay; a buffered decay has its halves written into the work buffer,
    // which replaces the constant release slot.
    ADSR::Inputs env{p.gate, p.peak, p.trigger, p.decay, ParameterSlot::constant(p.decay.value * 0.5f)};
    if (p.decay.useBuffer)
    {
        for (unsigned long i = 0; i < frames; ++i)
            workBuffer[i] = p.decay.buffer[i] * 0.5f;
        env.releaseMs = ParameterSlot::fromBuffer(workBuffer);
    }
    const bool silent = envelope.process(envelopeBuffer, frames, env);
    // A buffered amount never counts as mute here, even if every sample is 0.
    const bool mute = silent || (!p.amount.useBuffer && p.amount.value == 0.0f);

    const bool constantFrequency = !p.frequency.useBuffer && !p.ratio.useBuffer;
    const float step = constantFrequency
                           ? boundedStep(static_cast<float>(p.frequency.value * p.ratio.value / sampleRate))
                           : 0.0f;
    const float start = phase;
    if (constantFrequency)
    {
        // The end phase is computed in double: start 0.9, step 0.01 and 512 frames give 6.02,
        // which wraps to 0.02. The cast to float can round a value just below 1 up to 1.0f, which
        // the check resets to keep the phase in [0, 1).
        const double end = static_cast<double>(start) + static_cast<double>(frames) * step;
        phase = static_cast<float>(end - std::floor(end));
        if (phase >= 1.0f)
            phase = 0.0f;
    }
    else if (!mute)
        renderPhases(frames, p);
    else
    {
        // Keep the oscillator free-running through silence.
        for (unsigned long i = 0; i < frames; ++i)
            phase += boundedStep(static_cast<float>(p.frequency.at(i) * p.ratio.at(i) / sampleRate));
        phase -= std::floor(phase);
    }

    if (mute)
        return false;

    // With constant frequency, the loop builds the ramp from start and step itself, so no phase
    // buffer is passed.
    const LoopArgs args{out,
                        frames,
                        start,
                        step,
                        constantFrequency ? nullptr : workBuffer,
                        p.phaseModulation,
                        envelopeBuffer,
                        p.amount.value,
                        p.amount.useBuffer ? p.amount.buffer : nullptr};
    // Example: adding with constant frequency, no modulation and a constant amount gives mode 1.
    const int mode = (adding ? 1 : 0) | (constantFrequency ? 0 : 2) | (p.phaseModulation ? 4 : 0)
                     | (p.amount.useBuffer ? 8 : 0);
    kLoops[mode](args);
    return true;
}
