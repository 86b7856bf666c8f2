/*
 * Shapes one channel's block in place: an offset given in percent is added, the selected transfer
 * curve is applied, an optional sine term is added and, when the filter was built, a DC-blocking
 * high-pass runs. The curve helpers borrow the six scratch buffers, all sized kMaxFrames, which is
 * why process caps frames. driveValues writes scratch[5], which no helper touches, while the
 * helpers and processAddSin reuse scratch[0] to [4] only within one call. prepare runs process on
 * a single sample to find the curve's output for silence.
 */
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <cmath>

namespace ZeloraDSP
{
namespace SP = SignalProcessing;

namespace
{
constexpr float kDbToExponent = 0.115129255f; // ln(10) / 20
constexpr float kAtanTwo = 1.10714877f;
constexpr float kPi = 3.14159265f;
constexpr unsigned long kPrepareFrames = 2048;

// Built fresh for each filter call from constant slots, so the filter never reads a parameter
// buffer.
BiquadFilterParameters dcFilterSettings()
{
    return {ParameterSlot::constant(20.0f), ParameterSlot::constant(-3.0f), ParameterSlot::constant(0.0f)};
}

void clipUnit(float* x, unsigned long n)
{
    SP::clip(x, -1.0f, 1.0f, x, n);
}
} // namespace

Waveshaper::Waveshaper(bool dcFilter_) : dcFilterEnabled(dcFilter_)
{
    for (auto& s : scratch)
        s.assign(kMaxFrames, 0.0f);
    if (dcFilterEnabled)
        dcFilter = std::make_unique<BiquadFilter>(BiquadFilterType::HighPass, 1);
}

void Waveshaper::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    if (dcFilter)
        dcFilter->init(channels, rate);
}

void Waveshaper::clear()
{
    if (dcFilter)
        dcFilter->clear();
}

void Waveshaper::process(float* buffer, unsigned long frames, unsigned long channel, WaveshaperParameters p)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;

    // The offset is in percent: a value of 50 adds 0.5 to each sample.
    if (p.offset.useBuffer)
        SP::mul_s_add(p.offset.buffer, 0.01f, buffer, buffer, frames);
    else if (p.offset.value != 0.0f)
        SP::add_s(buffer, p.offset.value * 0.01f, buffer, frames);

    processCurve(buffer, frames, p.drive);

    // The hard-clip curve gets no sine term, so its clipped output is not pushed past [-1, 1] by
    // it.
    if (addSineEnabled && curve != kHardClip)
        processAddSin(buffer, frames, p);

    if (dcFilterEnabled && dcFilter)
        dcFilter->process(buffer, frames, channel, dcFilterSettings());
}

void Waveshaper::prepare(WaveshaperParameters p)
{
    if (!dcFilter)
        return;
    // Finds the curve's response to a zero input while the DC filter is off, so this probe sample
    // leaves the filter state alone; hard clip with a constant 50 % offset gives 0.5.
    float rest = 0.0f;
    const bool wasEnabled = dcFilterEnabled;
    dcFilterEnabled = false;
    process(&rest, 1, 0, p);
    dcFilterEnabled = wasEnabled;

    float* settle = scratch[0].data();
    // Feeding kPrepareFrames samples of that level to each channel's filter brings it toward the
    // state that steady silent input reaches, so the first real block does not start with a step.
    for (int c = 0; c < channelCount; ++c)
    {
        SP::fill(settle, rest, kPrepareFrames);
        dcFilter->process(settle, kPrepareFrames, static_cast<unsigned long>(c), dcFilterSettings());
    }
}

const float* Waveshaper::driveValues(const ParameterSlot& drive, unsigned long n)
{
    if (drive.useBuffer)
        return drive.buffer;
    SP::fill(scratch[5].data(), drive.value, n);
    return scratch[5].data();
}

void Waveshaper::processCurve(float* x, unsigned long n, const ParameterSlot& drive)
{
    switch (curve)
    {
    case kHardClip:
        processHardClip(x, n);
        break;
    case kSoftClip:
        processSoftClip(x, n);
        break;
    case kTanh:
        processTanh(x, n, driveValues(drive, n));
        break;
    case kExp:
        processExp(x, n, driveValues(drive, n));
        break;
    case kSin:
        processSin(x, n);
        break;
    case kPolynomialOrder2:
        processPolynomialOrder2(x, n);
        break;
    case kPolynomialOrder3:
        processPolynomialOrder3(x, n);
        break;
    case kPolynomialOrder4:
        processPolynomialOrder4(x, n);
        break;
    case kPolynomialOrder5:
        processPolynomialOrder5(x, n);
        break;
    case kSigmoid:
        processSigmoid(x, n, drive);
        break;
    case kPow:
        processPow(x, n, driveValues(drive, n));
        break;
    case kAsym1:
        processAsym1(x, n, driveValues(drive, n));
        break;
    case kKneedLimiter:
        processKneedLimiter(x, n, driveValues(drive, n));
        break;
    // An unknown curve number leaves the signal as the offset left it.
    default:
        break;
    }
}

void Waveshaper::processHardClip(float* x, unsigned long n)
{
    clipUnit(x, n);
}

void Waveshaper::processSoftClip(float* x, unsigned long n)
{
    // After clipping, 1.5(x - x^3/3) maps ±1 to ±1 with zero slope there and a slope of 1.5 at 0.
    clipUnit(x, n);
    for (unsigned long i = 0; i < n; ++i)
        x[i] = 1.5f * (x[i] - x[i] * x[i] * x[i] / 3.0f);
}

void Waveshaper::processTanh(float* x, unsigned long n, const float* d)
{
    float* k = scratch[0].data();
    float* norm = scratch[1].data();
    // k = 10d + 0.5, and dividing tanh(kx) by tanh(k) makes x = 1 come out as 1; d = 0 gives k =
    // 0.5.
    SP::mul_s_add_s(d, 10.0f, 0.5f, k, n);
    SP::tanh(k, norm, n);
    SP::mul(x, k, x, n);
    SP::tanh(x, x, n);
    SP::div(x, norm, x, n);
}

void Waveshaper::processExp(float* x, unsigned long n, const float* d)
{
    float* k = scratch[0].data();
    float* rising = scratch[1].data();
    float* falling = scratch[2].data();
    SP::mul_s_add_s(d, 10.0f, 0.5f, k, n);
    // Positive inputs become 1 - e^(-kx) and negative ones e^(kx) - 1. This is an odd curve
    // through 0 that tends to ±1 for large |x|.
    for (unsigned long i = 0; i < n; ++i)
    {
        rising[i] = -k[i] * std::max(x[i], 0.0f);
        falling[i] = k[i] * std::min(x[i], 0.0f);
    }
    SP::exp(rising, rising, n);
    SP::exp(falling, falling, n);
    for (unsigned long i = 0; i < n; ++i)
        x[i] = (1.0f - rising[i]) + (falling[i] - 1.0f);
}

void Waveshaper::processSin(float* x, unsigned long n)
{
    SP::mul_s(x, 1.5707964f, x, n);
    SP::sin(x, x, n);
}

// 2x^2 - 1 and the next three forms are the Chebyshev polynomials T2 to T5, which keep [-1, 1]
// inside [-1, 1]; the clip bounds the results of inputs from outside that range.
void Waveshaper::processPolynomialOrder2(float* x, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        x[i] = 2.0f * x[i] * x[i] - 1.0f;
    clipUnit(x, n);
}

void Waveshaper::processPolynomialOrder3(float* x, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        x[i] = 4.0f * x[i] * x[i] * x[i] - 3.0f * x[i];
    clipUnit(x, n);
}

void Waveshaper::processPolynomialOrder4(float* x, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        const float s = x[i] * x[i];
        x[i] = 8.0f * s * s - 8.0f * s + 1.0f;
    }
    clipUnit(x, n);
}

void Waveshaper::processPolynomialOrder5(float* x, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        const float v = x[i];
        const float s = v * v;
        x[i] = 16.0f * s * s * v - 20.0f * s * v + 5.0f * v;
    }
    clipUnit(x, n);
}

void Waveshaper::processSigmoid(float* x, unsigned long n, const ParameterSlot& drive)
{
    // When isZeroSlot holds, the signal passes unchanged.
    if (isZeroSlot(drive, n))
        return;
    // |k| stays below 1 so that the denominator never reaches 0 on [-1, 1].
    const float sign = positiveSign ? 0.98f : -0.98f;
    // y = x(1 - k)/(1 + k - 2k|x|) keeps 0 and ±1 fixed; with k = 0.49, x = 0.5 gives 0.255 / 1.0
    // = 0.255. A constant drive lets the k terms be worked out once, outside the loop.
    if (!drive.useBuffer || isConstantBuffer(drive.buffer, n))
    {
        const float k = sign * std::clamp(drive.at(0), -1.0f, 1.0f);
        const float numerator = 1.0f - k;
        const float base = 1.0f + k;
        const float slope = 2.0f * k;
        for (unsigned long i = 0; i < n; ++i)
            x[i] = x[i] * numerator / (base - slope * std::fabs(x[i]));
        return;
    }
    const float* d = drive.buffer;
    for (unsigned long i = 0; i < n; ++i)
    {
        const float k = sign * std::clamp(d[i], -1.0f, 1.0f);
        x[i] = x[i] * (1.0f - k) / (1.0f + k - 2.0f * k * std::fabs(x[i]));
    }
}

void Waveshaper::processPow(float* x, unsigned long n, const float* d)
{
    float* exponent = scratch[0].data();
    float* magnitude = scratch[1].data();
    // The exponent is 1 - 0.75d: d = 0 leaves x unchanged, while d = 1 gives |x|^0.25, so 0.0625
    // becomes 0.5 with its sign restored; -0 comes out as +0.
    SP::mul_s_add_s(d, -0.75f, 1.0f, exponent, n);
    SP::abs(x, magnitude, n);
    SP::pow(magnitude, exponent, magnitude, n);
    for (unsigned long i = 0; i < n; ++i)
        x[i] = std::signbit(x[i]) && x[i] != 0.0f ? -magnitude[i] : magnitude[i];
}

void Waveshaper::processAsym1(float* x, unsigned long n, const float* d)
{
    float* g = scratch[0].data();
    float* shaped = scratch[1].data();
    float* normaliser = scratch[2].data();
    float* tilt = scratch[3].data();
    float* ripple = scratch[4].data();
    // g = 6d + 1; at d = 0 the body is atan(x)/atan(1), and the lean and ripple terms vanish.
    SP::mul_s_add_s(d, 6.0f, 1.0f, g, n);
    SP::mul(g, x, shaped, n);
    SP::atan(shaped, shaped, n);
    SP::atan(g, normaliser, n);
    SP::mul_s_add_s(x, 2.0f, 1.0f, tilt, n);
    SP::atan(tilt, tilt, n);
    // The ripple term 0.26d(1 - cos) is 0 for x ≤ 0 and for x ≥ 1/3 and peaks at 0.52d for x =
    // 1/6, so it bends only the low positive range.
    for (unsigned long i = 0; i < n; ++i)
        ripple[i] = 6.0f * kPi * std::clamp(x[i], 0.0f, 1.0f / 3.0f);
    SP::cos(ripple, ripple, n);
    for (unsigned long i = 0; i < n; ++i)
    {
        const float drive = d[i];
        const float body = shaped[i] / (normaliser[i] * (1.0f + 0.1f * drive));
        // At x = 0.5 the tilt equals kAtanTwo, so lean is 1 - 0.3d; lower inputs are scaled down
        // less.
        const float lean = 1.0f - 0.15f * drive * (1.0f + tilt[i] / kAtanTwo);
        x[i] = body * lean + 0.26f * drive * (1.0f - ripple[i]);
    }
}

void Waveshaper::processKneedLimiter(float* x, unsigned long n, const float* d)
{
    float* level = scratch[0].data();
    float* gain = scratch[1].data();
    SP::abs(x, level, n);
    // Levels are floored at 1e-6 (-120 dBFS) so that the logarithm stays finite.
    SP::clipLow(level, 1e-6f, level, n);
    SP::log_ten(level, level, n);
    SP::mul_s(level, 20.0f, level, n);
    for (unsigned long i = 0; i < n; ++i)
    {
        const float L = level[i];
        const float knee = d[i];
        float g = 0.0f;
        // Gain reduction in dB: none below -knee, the full -L above knee so the output magnitude
        // is 1, and a quadratic in between that meets both ends; knee 6 at L = 0 gives -36/24 =
        // -1.5 dB. A NaN knee also takes the no-knee branch.
        if (!(knee > 0.0f))
            g = L > 0.0f ? -L : 0.0f; // no knee: a hard limit at 0 dBFS
        else if (L > knee)
            g = -L;
        else if (L >= -knee)
            g = -(L + knee) * (L + knee) / (4.0f * knee);
        // Scaling by this constant turns dB into a natural exponent, so exp yields 10^(g/20).
        gain[i] = g * kDbToExponent;
    }
    SP::exp(gain, gain, n);
    SP::mul(x, gain, x, n);
}

void Waveshaper::processAddSin(float* x, unsigned long n, const WaveshaperParameters& p)
{
    float* angle = scratch[0].data();
    // The sine's rate grows with addSineFrequency and its level with addSineAmount. at() reads
    // either kind of slot per sample, and scratch[0] is free again once the curve is done.
    for (unsigned long i = 0; i < n; ++i)
        angle[i] = 15.707963f * x[i] * (5.0f * p.addSineFrequency.at(i) + 0.1f);
    SP::sin(angle, angle, n);
    for (unsigned long i = 0; i < n; ++i)
        x[i] += 0.3f * p.addSineAmount.at(i) * angle[i];
}
} // namespace ZeloraDSP
