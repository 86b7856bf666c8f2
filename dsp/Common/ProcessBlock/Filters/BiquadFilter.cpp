/*
 * Designs bilinear-transform biquad coefficients from a frequency, a resonance and a gain, and
 * runs a cascade of identical sections per channel. BiquadFilter owns one state per channel and
 * section in a flat vector, rebuilt on every init. process cuts a call into stretches;
 * processFilter redesigns only when a setting, the type or the sample rate changed, then runs each
 * active section in place over chunks of at most kMaxFrames. setOrder clears the states of the
 * sections it switches off, so they restart from silence when switched back on.
 */
#include "Common/ProcessBlock/Filters/BiquadFilter.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace ZeloraDSP
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kSqrt2 = 1.41421356f;
// Cutoff limits, in times the sample rate. At and beyond Nyquist the bilinear
// design has poles outside the unit circle. Toward 0 Hz its poles close in on
// z = 1 by about K^2 (K^2 / V for a shelf that cuts by V), which single
// precision loses below some 6e-5 of the sample rate: a pole then lands on or
// outside the circle and the history grows without end.
constexpr float kHighestCutoff = 1.0f / 2.01f;
constexpr float kLowestCutoff = 1.0e-4f;
} // namespace

void BiquadCoefficients::calculateParams(float frequency, float resonance, float gain, BiquadFilterType filterType)
{
    const int t = static_cast<int>(filterType);
    if (t < 0 || t > 7)
        return;

    const float level = filterType == BiquadFilterType::Peak ? gain : resonance;
    // V is the linear level, about 1.995 for ±6 dB; the sign only chooses between the boost and
    // cut formulas.
    const float V = std::pow(10.0f, std::fabs(level) / 20.0f);
    const bool boost = level >= 0.0f;
    const bool shelfCut = !boost
                          && (filterType == BiquadFilterType::LowShelf || filterType == BiquadFilterType::HighShelf);

    const float highest = sampleRate * kHighestCutoff;
    // A shelf cut raises the floor by sqrt(V) to match its closer poles. min keeps the floor below
    // the ceiling at tiny rates or huge cuts. At 48 kHz the range runs from 4.8 Hz to about 23881
    // Hz.
    const float lowest = std::min(sampleRate * kLowestCutoff * (shelfCut ? std::sqrt(V) : 1.0f), highest);
    if (!(frequency > lowest)) // also NaN
        frequency = lowest;
    else if (frequency > highest)
        frequency = highest;

    // K = tan(π f / fs) is the prewarped analogue frequency: 1 at fs/4, growing without bound
    // toward Nyquist.
    const float K = std::tan(static_cast<float>(kPi * static_cast<double>(frequency) / sampleRate));
    const float K2 = K * K;
    // +6 dB gives Q ≈ 2 and -6 dB gives Q ≈ 0.5. The shelves ignore Q and use a fixed sqrt(2)
    // slope.
    const float Q = std::pow(10.0f, resonance / 20.0f);

    switch (filterType)
    {
    case BiquadFilterType::LowPass:
    {
        // Dividing by 1 + K/Q + K² makes the leading feedback term 1. At fs/4 with Q = 1 this
        // gives a0 = a2 = 1/3, a1 = 2/3, b1 = 0 and b2 = 1/3, so the DC gain is (4/3)/(4/3) = 1.
        const float norm = 1.0f / (1.0f + K / Q + K2);
        a0 = K2 * norm;
        a1 = 2.0f * a0;
        a2 = a0;
        b1 = 2.0f * (K2 - 1.0f) * norm;
        b2 = (1.0f - K / Q + K2) * norm;
        break;
    }
    case BiquadFilterType::HighPass:
    {
        const float norm = 1.0f / (1.0f + K / Q + K2);
        a0 = norm;
        a1 = -2.0f * a0;
        a2 = a0;
        b1 = 2.0f * (K2 - 1.0f) * norm;
        b2 = (1.0f - K / Q + K2) * norm;
        break;
    }
    case BiquadFilterType::BandPass:
    {
        const float norm = 1.0f / (1.0f + K / Q + K2);
        // Numerator a0(1 - z⁻²) puts zeros at DC and Nyquist, and the K/Q scaling gives a gain of
        // 1 at the centre frequency.
        a0 = K / Q * norm;
        a1 = 0.0f;
        a2 = -a0;
        b1 = 2.0f * (K2 - 1.0f) * norm;
        b2 = (1.0f - K / Q + K2) * norm;
        break;
    }
    case BiquadFilterType::Notch:
    {
        const float norm = 1.0f / (1.0f + K / Q + K2);
        // The numerator's zeros lie on the unit circle at the centre frequency, so that frequency
        // is removed completely.
        a0 = (1.0f + K2) * norm;
        a1 = 2.0f * (K2 - 1.0f) * norm;
        a2 = a0;
        b1 = a1;
        b2 = (1.0f - K / Q + K2) * norm;
        break;
    }
    case BiquadFilterType::Peak:
    {
        // The cut swaps the boost's numerator and denominator, so a cut by V is the exact inverse
        // of a boost by V. The gain at the centre frequency is V or 1/V.
        if (boost)
        {
            const float norm = 1.0f / (1.0f + K / Q + K2);
            a0 = (1.0f + V * K / Q + K2) * norm;
            a1 = 2.0f * (K2 - 1.0f) * norm;
            a2 = (1.0f - V * K / Q + K2) * norm;
            b1 = a1;
            b2 = (1.0f - K / Q + K2) * norm;
        }
        else
        {
            const float norm = 1.0f / (1.0f + V * K / Q + K2);
            a0 = (1.0f + K / Q + K2) * norm;
            a1 = 2.0f * (K2 - 1.0f) * norm;
            a2 = (1.0f - K / Q + K2) * norm;
            b1 = a1;
            b2 = (1.0f - V * K / Q + K2) * norm;
        }
        break;
    }
    case BiquadFilterType::LowShelf:
    {
        // For the low shelf, boost gives V at DC and 1 at Nyquist (the sums at z = 1 are 4VK² over
        // 4K²); cut gives 1/V at DC.
        const float s2V = std::sqrt(2.0f * V);
        if (boost)
        {
            const float norm = 1.0f / (1.0f + kSqrt2 * K + K2);
            a0 = (1.0f + s2V * K + V * K2) * norm;
            a1 = 2.0f * (V * K2 - 1.0f) * norm;
            a2 = (1.0f - s2V * K + V * K2) * norm;
            b1 = 2.0f * (K2 - 1.0f) * norm;
            b2 = (1.0f - kSqrt2 * K + K2) * norm;
        }
        else
        {
            const float norm = 1.0f / (1.0f + s2V * K + V * K2);
            a0 = (1.0f + kSqrt2 * K + K2) * norm;
            a1 = 2.0f * (K2 - 1.0f) * norm;
            a2 = (1.0f - kSqrt2 * K + K2) * norm;
            b1 = 2.0f * (V * K2 - 1.0f) * norm;
            b2 = (1.0f - s2V * K + V * K2) * norm;
        }
        break;
    }
    case BiquadFilterType::HighShelf:
    {
        const float s2V = std::sqrt(2.0f * V);
        if (boost)
        {
            const float norm = 1.0f / (1.0f + kSqrt2 * K + K2);
            // The high shelf mirrors this: gain 1 at DC and V (boost) or 1/V (cut) at Nyquist.
            a0 = (V + s2V * K + K2) * norm;
            a1 = 2.0f * (K2 - V) * norm;
            a2 = (V - s2V * K + K2) * norm;
            b1 = 2.0f * (K2 - 1.0f) * norm;
            b2 = (1.0f - kSqrt2 * K + K2) * norm;
        }
        else
        {
            const float norm = 1.0f / (V + s2V * K + K2);
            a0 = (1.0f + kSqrt2 * K + K2) * norm;
            a1 = 2.0f * (K2 - 1.0f) * norm;
            a2 = (1.0f - kSqrt2 * K + K2) * norm;
            b1 = 2.0f * (K2 - V) * norm;
            b2 = (V - s2V * K + K2) * norm;
        }
        break;
    }
    case BiquadFilterType::AllPass:
    {
        const float norm = 1.0f / (1.0f + K / Q + K2);
        // The numerator is the denominator in reverse (a0 = b2, a1 = b1, a2 = 1), so the magnitude
        // is 1 everywhere and only the phase turns.
        a0 = (1.0f - K / Q + K2) * norm;
        a1 = 2.0f * (K2 - 1.0f) * norm;
        a2 = (1.0f + K / Q + K2) * norm;
        b1 = a1;
        b2 = a0;
        break;
    }
    }
}

double BiquadCoefficients::magnitudeForFrequency(double x) const
{
    // x = 1 is Nyquist, so w is in radians per sample. Both polynomials are multiplied by z²,
    // which cancels in the ratio.
    const double w = kPi * x;
    const std::complex<double> z1 = std::polar(1.0, w);
    const std::complex<double> z2 = std::polar(1.0, 2.0 * w);
    const std::complex<double> numerator = double(a0) * z2 + double(a1) * z1 + double(a2);
    const std::complex<double> denominator = z2 + double(b1) * z1 + double(b2);
    return std::abs(numerator) / std::abs(denominator);
}

// At least one section, which also keeps std::clamp's bounds in order in setOrder.
BiquadFilter::BiquadFilter(BiquadFilterType filterType, int maximum)
    : type(filterType), maximumSections(std::max(maximum, 1))
{
    // Recompute on the first stretch whatever its settings are.
    dirty = true;
    createStates();
}

BiquadFilter::~BiquadFilter()
{
    destroyStates();
}

void BiquadFilter::createStates()
{
    // A negative channel count yields no states, and processFilter then returns early for every
    // channel.
    stateChannels = std::max(channelCount, 0);
    // States sit at channel + stateChannels × section: with 2 channels and 3 sections there are 6
    // states, and channel 1, section 2 is at index 5.
    const auto count = static_cast<size_t>(stateChannels) * static_cast<size_t>(maximumSections);
    states.reserve(count);
    for (size_t i = 0; i < count; ++i)
        states.push_back(SignalProcessing::biquad_createState());
}

void BiquadFilter::destroyStates()
{
    for (BiquadState* state : states)
        SignalProcessing::biquad_destroyState(state);
    states.clear();
    stateChannels = 0;
}

BiquadState* BiquadFilter::stateFor(unsigned long channel, int section) const
{
    // No bounds check here; callers keep channel < stateChannels and section < sections ≤
    // maximumSections.
    return states[channel + static_cast<size_t>(stateChannels) * static_cast<size_t>(section)];
}

void BiquadFilter::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    // Only a real rate change marks the coefficients stale, but the states are rebuilt in every
    // case, which drops all filter history.
    if (coefficients.sampleRate != static_cast<float>(rate))
    {
        dirty = true;
        coefficients.sampleRate = static_cast<float>(rate);
    }
    destroyStates();
    createStates();
}

void BiquadFilter::clear()
{
    for (BiquadState* state : states)
        state->clear();
}

// processFilter notices the new type through lastType; clearing first makes the new response start
// from silence.
void BiquadFilter::setType(BiquadFilterType newType)
{
    if (newType == type)
        return;
    type = newType;
    clear();
}

void BiquadFilter::setOrder(int n)
{
    n = std::clamp(n, 0, maximumSections);
    // With no states, stateChannels is 0 and nothing is cleared.
    if (!states.empty() && n < sections)
        for (int s = n; s < sections; ++s)
            for (int c = 0; c < stateChannels; ++c)
                stateFor(static_cast<unsigned long>(c), s)->clear();
    sections = n;
}

void BiquadFilter::process(float* buffer, unsigned long frames, unsigned long channel, BiquadFilterParameters p)
{
    // A buffered gain alone is still sampled once at frame 0. With both buffered, 200 frames run
    // as stretches of 64, 64, 64 and 8, reading the settings at frames 0, 64, 128 and 192.
    const bool perStretch = p.frequency.useBuffer && p.resonance.useBuffer;
    const unsigned long stretch = perStretch ? std::min(subBlockSize, frames) : frames;
    // A zero stretch would never advance `start`, so it returns here instead of looping.
    if (stretch == 0)
        return;
    for (unsigned long start = 0; start < frames; start += stretch)
    {
        const unsigned long n = std::min(stretch, frames - start);
        processFilter(buffer + start, n, channel, p.frequency.at(start), p.resonance.at(start), p.gain.at(start));
    }
}

void BiquadFilter::process(float* buffer, unsigned long frames, unsigned long channel, float* frequency,
                           float* resonance, float* gain)
{
    process(buffer, frames, channel,
            {ParameterSlot::fromBuffer(frequency), ParameterSlot::fromBuffer(resonance),
             ParameterSlot::fromBuffer(gain)});
}

void BiquadFilter::processFilter(float* buffer, unsigned long frames, unsigned long channel, float frequency,
                                 float resonance, float gain)
{
    // A channel with no state leaves the buffer untouched.
    if (channel >= static_cast<unsigned long>(stateChannels))
        return;

    const int typeIndex = static_cast<int>(type);
    // Exact comparisons: a NaN setting never equals itself, so it redesigns on every call.
    if (dirty || frequency != lastFrequency || resonance != lastResonance || gain != lastGain || typeIndex != lastType)
    {
        coefficients.calculateParams(frequency, resonance, gain, type);
        lastFrequency = frequency;
        lastResonance = resonance;
        lastGain = gain;
        lastType = typeIndex;
        dirty = false;
    }

    const float c[5] = {coefficients.a0, coefficients.a1, coefficients.a2, coefficients.b1, coefficients.b2};
    // A section's history holds at most kMaxFrames samples per call.
    for (unsigned long start = 0; start < frames; start += kMaxFrames)
    {
        const unsigned long n = std::min(kMaxFrames, frames - start);
        // Sections run in series in place, each filtering the previous one's output; with order 0
        // the buffer passes through unchanged.
        for (int s = 0; s < sections; ++s)
        {
            BiquadState* state = stateFor(channel, s);
            if (blockedRecursion)
                SignalProcessing::biquadBlocked(buffer + start, c, buffer + start, n, state);
            else
                SignalProcessing::biquad(buffer + start, c, buffer + start, n, state);
            state->clearBadStateValue();
        }
    }
}
} // namespace ZeloraDSP
