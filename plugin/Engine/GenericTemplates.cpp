/*
 * Converts blocks of values in place between the normalised 0..1 scale and a parameter range,
 * using the SignalProcessing vector routines. Each public function runs its steps through
 * inPieces, so a run longer than kBufferSize is handled in slices no longer than the
 * constant-initialised exponent buffers. Forward maps clip to 0..1, shape the value, then scale it
 * into min..max. Inverse maps clip to min..max, normalise, then apply the opposite shape.
 */
#include "GenericTemplates.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace SP = ZeloraDSP::SignalProcessing;

namespace
{
using Exponents = std::array<float, GenericTemplates::kBufferSize>;

constexpr Exponents filled(float value)
{
    Exponents values{};
    values.fill(value);
    return values;
}

// Constant-initialised, so they are ready before any static constructor runs.
constinit Exponents threeData = filled(3.0f);
constinit Exponents invertThreeData = filled(1.0f / 3.0f);
constinit Exponents workData = filled(0.0f);

// Runs `convert` over pieces that fit the exponent buffers.
template <typename Convert>
void inPieces(float* values, unsigned long count, Convert convert)
{
    // Splits, for example, 10000 values into pieces of 4096, 4096 and 1808; a count of zero never
    // calls convert.
    while (count > 0)
    {
        const unsigned long n = std::min(count, GenericTemplates::kBufferSize);
        convert(values, n);
        values += n;
        count -= n;
    }
}

void powerMap(const Buffer<float>& exponent, float min, float max, float* values, unsigned long count)
{
    inPieces(values, count, [&](float* v, unsigned long n) {
        SP::clip(v, 0.0f, 1.0f, v, n);
        // SP::pow reads one exponent per element, which is why a piece must not be longer than the
        // exponent buffers. With exponent 3, x = 0.5 becomes 0.125 and then min + 0.125 * (max -
        // min).
        SP::pow(v, exponent.data, v, n);
        SP::mul_s_add_s(v, max - min, min, v, n);
    });
}

void invertPowerMap(const Buffer<float>& exponent, float min, float max, float* values, unsigned long count)
{
    inPieces(values, count, [&](float* v, unsigned long n) {
        // Clipping first keeps the normalised base within 0..1, so the fractional power stays
        // real.
        SP::clip(v, min, max, v, n);
        SP::add_s(v, -min, v, n);
        SP::div_s(v, max - min, v, n);
        SP::pow(v, exponent.data, v, n);
    });
}

// Pitch (MIDI note number) of a frequency bound; -1500 stands for 0 Hz and below.
float pitchOf(float frequency)
{
    return frequency > 0.0f ? 17.31234f * std::log(0.1223122f * frequency) : -1500.0f;
}
} // namespace

const Buffer<float> GenericTemplates::three = {threeData.data(), kBufferSize};
const Buffer<float> GenericTemplates::invertThree = {invertThreeData.data(), kBufferSize};
const Buffer<float> GenericTemplates::four = {threeData.data(), kBufferSize};
const Buffer<float> GenericTemplates::invertFour = {invertThreeData.data(), kBufferSize};
const Buffer<float> GenericTemplates::workBuf = {workData.data(), kBufferSize};

void GenericTemplates::powThree(float min, float max, float* values, unsigned long count)
{
    powerMap(three, min, max, values, count);
}

void GenericTemplates::invertPowThree(float min, float max, float* values, unsigned long count)
{
    invertPowerMap(invertThree, min, max, values, count);
}

void GenericTemplates::powFour(float min, float max, float* values, unsigned long count)
{
    powerMap(four, min, max, values, count);
}

void GenericTemplates::invertPowFour(float min, float max, float* values, unsigned long count)
{
    invertPowerMap(invertFour, min, max, values, count);
}

void GenericTemplates::squareRoot(float min, float max, float* values, unsigned long count)
{
    inPieces(values, count, [&](float* v, unsigned long n) {
        SP::clip(v, 0.0f, 1.0f, v, n);
        SP::squareRoot(v, v, n);
        SP::mul_s_add_s(v, max - min, min, v, n);
    });
}

void GenericTemplates::invertSquareRoot(float min, float max, float* values, unsigned long count)
{
    inPieces(values, count, [&](float* v, unsigned long n) {
        SP::clip(v, min, max, v, n);
        SP::add_s(v, -min, v, n);
        SP::div_s(v, max - min, v, n);
        // Squaring undoes the forward square root: a value a quarter of the way up the range
        // normalises to 0.25 and returns 0.0625.
        SP::powTwo(v, n);
    });
}

void GenericTemplates::ratioToFrequencies(float min, float max, float* values, unsigned long count)
{
    const float low = pitchOf(min);
    const float high = pitchOf(max);
    inPieces(values, count, [&](float* v, unsigned long n) {
        SP::clip(v, 0.0f, 1.0f, v, n);
        // Pitch is interpolated linearly, so frequency moves geometrically. With min 20 and max
        // 20000, x = 0.5 lands near 632 Hz, the geometric mean of the two bounds.
        SP::mul_s_add_s(v, high - low, low, v, n);
        // These constants are the reciprocals of those in pitchOf, so the multiply, exp and
        // multiply turn the pitch back into a frequency.
        SP::mul_s(v, 0.057762265f, v, n);
        SP::exp(v, v, n);
        SP::mul_s(v, 8.175799f, v, n);
    });
}

void GenericTemplates::frequenciesToRatio(float min, float max, float* values, unsigned long count)
{
    const float low = pitchOf(min);
    const float high = pitchOf(max);
    inPieces(values, count, [&](float* v, unsigned long n) {
        // This mirrors ratioToFrequencies. The clipped frequency goes through the same formula as
        // pitchOf, then its distance from the low pitch is divided by the pitch span.
        SP::clip(v, min, max, v, n);
        SP::mul_s(v, 0.1223122f, v, n);
        SP::log(v, v, n);
        SP::mul_s(v, 17.31234f, v, n);
        SP::add_s(v, -low, v, n);
        SP::div_s(v, high - low, v, n);
    });
}
