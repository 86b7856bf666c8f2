#include "Common/Math/SignalProcessing.h"

#include "Common/Math/FloatVector.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace ZeloraDSP::SignalProcessing
{
void init()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void add(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void add_s(const float* in, float s, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] + s;
}

void add_s_D(const double* in, double s, double* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] + s;
}

void sub(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

void mul(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void mul_s(const float* in, float s, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] * s;
}

void add_mul(const float* a, const float* b, const float* c, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * c[i];
}

void mul_add(const float* a, const float* b, const float* c, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void mul_add_s(const float* a, const float* b, float s, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + s;
}

void mul_s_add(const float* a, float s, const float* c, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] * s + c[i];
}

void mul_s_add_s(const float* in, float scale, float offset, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] * scale + offset;
}

void mul_mul_add(const float* a, const float* b, const float* c, const float* d, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i] * d[i];
}

namespace
{
enum ClipMode
{
    kNoClip,
    kClipOrdered, // low <= high, or a limit NaN: max and min
    kClipAny,     // as clip's selects, a reversed range included
};

// out = base + (in * s) * amount, optionally clipped; the products are taken
// in the order of separate mul_s, mul and add passes, so results match them.
template <bool AmountConstant, ClipMode Clip>
void mulMulAcc(const float* in, float s, const float* amount, const float* base, float* out, float low, float high,
               Count n)
{
    namespace FV = FloatVector;
    const float4 s4 = FV::splat(s);
    const float4 constantAmount = FV::splat(amount[0]);
    const float4 low4 = FV::splat(low);
    const float4 high4 = FV::splat(high);
    Count i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const float4 a = AmountConstant ? constantAmount : FV::load(amount + i);
        float4 p = FV::load(in + i) * s4;
        p = p * a;
        float4 v = FV::load(base + i) + p;
        if constexpr (Clip == kClipOrdered)
            v = FV::clipOrdered(v, low4, high4);
        else if constexpr (Clip == kClipAny)
            v = v < low4 ? low4 : (v > high4 ? high4 : v);
        FV::store(out + i, v);
    }
    for (; i < n; ++i)
    {
        float p = in[i] * s;
        p = p * (AmountConstant ? amount[0] : amount[i]);
        float v = base[i] + p;
        if constexpr (Clip != kNoClip)
            v = v < low ? low : (v > high ? high : v);
        out[i] = v;
    }
}
} // namespace

void mul_s_mul_acc(const float* in, float s, const float* amount, bool amountConstant, const float* base, float* out,
                   Count n)
{
    if (n == 0)
        return;
    if (amountConstant)
        mulMulAcc<true, kNoClip>(in, s, amount, base, out, 0.0f, 0.0f, n);
    else
        mulMulAcc<false, kNoClip>(in, s, amount, base, out, 0.0f, 0.0f, n);
}

void mul_s_mul_acc_clip(const float* in, float s, const float* amount, bool amountConstant, const float* base,
                        float* out, float low, float high, Count n)
{
    if (n == 0)
        return;
    const bool ordered = !(high < low);
    if (amountConstant)
    {
        if (ordered)
            mulMulAcc<true, kClipOrdered>(in, s, amount, base, out, low, high, n);
        else
            mulMulAcc<true, kClipAny>(in, s, amount, base, out, low, high, n);
    }
    else if (ordered)
        mulMulAcc<false, kClipOrdered>(in, s, amount, base, out, low, high, n);
    else
        mulMulAcc<false, kClipAny>(in, s, amount, base, out, low, high, n);
}

void div(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] / b[i];
}

void s_div(float s, const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = s / in[i];
}

void div_s(const float* in, float s, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] / s;
}

void truncToInt(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::trunc(in[i]);
}

void roundToInt(const float* in, float* out, Count n)
{
    // nearbyint follows the default rounding mode: halves go to even.
    for (Count i = 0; i < n; ++i)
        out[i] = std::nearbyint(in[i]);
}

void squareRoot(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::sqrt(in[i]);
}

void powTwo(float* buf, Count n)
{
    for (Count i = 0; i < n; ++i)
        buf[i] = buf[i] * buf[i];
}

void pow_s(float* dest, float e, const float* base, Count n)
{
    for (Count i = 0; i < n; ++i)
        dest[i] = std::pow(base[i], e);
}

void pow(float* dest, const float* exponents, const float* base, Count n)
{
    for (Count i = 0; i < n; ++i)
        dest[i] = std::pow(base[i], exponents[i]);
}

void clip(const float* in, float low, float high, float* out, Count n)
{
    // Four lanes by hand: the compiler leaves these float selects scalar.
    // NaN fails both comparisons and passes through, as in the scalar tail.
    namespace FV = FloatVector;
    const float4 low4 = FV::splat(low);
    const float4 high4 = FV::splat(high);
    Count i = 0;
    if (!(high < low))
        for (; i + 4 <= n; i += 4)
            FV::store(out + i, FV::clipOrdered(FV::load(in + i), low4, high4));
    for (; i + 4 <= n; i += 4)
    {
        const float4 v = FV::load(in + i);
        FV::store(out + i, v < low4 ? low4 : (v > high4 ? high4 : v));
    }
    for (; i < n; ++i)
    {
        const float v = in[i];
        out[i] = v < low ? low : (v > high ? high : v);
    }
}

void clipLow(const float* in, float low, float* out, Count n)
{
    clip(in, low, FLT_MAX, out, n);
}

void clipHigh(const float* in, float high, float* out, Count n)
{
    clip(in, -FLT_MAX, high, out, n);
}

void ramp(float start, float step, float* out, Count n)
{
    // A 32-bit index converts to float in vector registers (a 64-bit one
    // does not); counts never exceed 4096.
    const int count = static_cast<int>(n);
    for (int i = 0; i < count; ++i)
        out[i] = start + static_cast<float>(i) * step;
}

void ramp(double start, double step, double* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = start + static_cast<double>(i) * step;
}

namespace
{
// Bit for bit x - trunc(x), written without std::trunc or float comparisons
// so that loops over it vectorise: the magnitude is capped at 2^30 in the
// integer domain (from 2^23 on every float is whole), truncated by an int32
// conversion, given back its sign, and x - x carries NaN and infinities
// through (and turns -0 into +0 as the subtraction does).
inline float fractionOf(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const float magnitude = std::bit_cast<float>(std::min(bits & 0x7fffffffu, 0x4e800000u));
    const float fraction = magnitude - static_cast<float>(static_cast<int32_t>(magnitude));
    return std::bit_cast<float>(std::bit_cast<uint32_t>(fraction) | (bits & 0x80000000u)) + (x - x);
}
} // namespace

void frac(float* buf, Count n)
{
    for (Count i = 0; i < n; ++i)
        buf[i] = fractionOf(buf[i]);
}

void add_frac(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = fractionOf(a[i] + b[i]);
}

void ramp_add_frac(float start, float step, const float* b, float* out, Count n)
{
    // The index is carried as a float: whole numbers below 2^24 (counts
    // never exceed 4096) are exact, so it equals ramp's converted index.
    namespace FV = FloatVector;
    const float4 start4 = FV::splat(start);
    const float4 step4 = FV::splat(step);
    const float4 four = FV::splat(4.0f);
    float4 index = FV::lanes();
    Count i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const float4 r = start4 + index * step4;
        const float4 x = r + FV::load(b + i);
        float4 f;
        for (int lane = 0; lane < 4; ++lane)
            f[lane] = fractionOf(x[lane]);
        FV::store(out + i, f);
        index += four;
    }
    for (; i < n; ++i)
    {
        const float r = start + static_cast<float>(static_cast<int>(i)) * step;
        out[i] = fractionOf(r + b[i]);
    }
}

void abs(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::fabs(in[i]);
}

void fill(float* out, float v, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = v;
}

void fill(double* out, double v, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = v;
}

void clear(float* out, Count n)
{
    if (n > 0)
        std::memset(out, 0, n * sizeof(float));
}

void clear(double* out, Count n)
{
    if (n > 0)
        std::memset(out, 0, n * sizeof(double));
}

void tableRead(const float* positions, const float* table, Count tableLength, float* out, Count n)
{
    if (tableLength == 0)
        return;
    const float last = static_cast<float>(tableLength - 1);
    for (Count i = 0; i < n; ++i)
    {
        const float p = positions[i];
        if (!(p >= 0.0f)) // below zero (and NaN) read the first entry
        {
            out[i] = table[0];
        }
        else if (p >= last)
        {
            out[i] = table[tableLength - 1];
        }
        else
        {
            const float q = std::floor(p);
            const auto k = static_cast<Count>(q);
            const float r = p - q;
            out[i] = table[k] + r * (table[k + 1] - table[k]);
        }
    }
}

void cos(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::cos(in[i]);
}

void sin(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::sin(in[i]);
}

void tanh(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::tanh(in[i]);
}

void atan(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::atan(in[i]);
}

void exp(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::exp(in[i]);
}

void log(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::log(in[i]);
}

void log_ten(const float* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::log10(in[i]);
}

void peak(const float* in, float* out, Count n)
{
    // Four running maxima: a float max reduction does not vectorise by
    // itself. NaN never compares greater, so it is skipped as in a plain
    // scan, and the order of a maximum of magnitudes does not matter.
    namespace FV = FloatVector;
    float4 m4 = FV::splat(0.0f);
    Count i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const float4 a = FV::abs(FV::load(in + i));
        m4 = a > m4 ? a : m4;
    }
    float m = 0.0f;
    for (int lane = 0; lane < 4; ++lane)
        m = m4[lane] > m ? m4[lane] : m;
    for (; i < n; ++i)
    {
        const float a = std::fabs(in[i]);
        m = a > m ? a : m;
    }
    *out = m;
}

void max(const float* in, float* out, Count n)
{
    float m = -std::numeric_limits<float>::infinity();
    for (Count i = 0; i < n; ++i)
        m = in[i] > m ? in[i] : m;
    *out = m;
}

void min(const float* in, float* out, Count n)
{
    float m = std::numeric_limits<float>::infinity();
    for (Count i = 0; i < n; ++i)
        m = in[i] < m ? in[i] : m;
    *out = m;
}

void minMax(const float* in, float* minOut, float* maxOut, Count n)
{
    max(in, maxOut, n);
    min(in, minOut, n);
}

void max_index(const float* in, float* maxOut, unsigned long* index, Count n)
{
    float m = -std::numeric_limits<float>::infinity();
    unsigned long at = 0;
    for (Count i = 0; i < n; ++i)
    {
        if (in[i] > m)
        {
            m = in[i];
            at = i;
        }
    }
    *maxOut = m;
    *index = at;
}

void min_index(const float* in, float* minOut, unsigned long* index, Count n)
{
    float m = std::numeric_limits<float>::infinity();
    unsigned long at = 0;
    for (Count i = 0; i < n; ++i)
    {
        if (in[i] < m)
        {
            m = in[i];
            at = i;
        }
    }
    *minOut = m;
    *index = at;
}

void min_compare(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] < b[i] ? a[i] : b[i];
}

void max_compare(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = a[i] > b[i] ? a[i] : b[i];
}

void zero_crossings_index(const float* in, unsigned long maxCount, unsigned long* lastIndex, unsigned long* count,
                          Count n)
{
    unsigned long found = 0;
    unsigned long last = 0;
    for (Count i = 1; i < n && found < maxCount; ++i)
    {
        if (std::signbit(in[i - 1]) != std::signbit(in[i]))
        {
            ++found;
            last = i;
        }
    }
    *count = found;
    *lastIndex = last;
}

void rms(const float* in, float* out, Count n)
{
    if (n == 0)
    {
        *out = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (Count i = 0; i < n; ++i)
        sum += in[i] * in[i];
    *out = std::sqrt(sum / static_cast<float>(n));
}

void limit(const float* in, float thresholdValue, float value, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] >= thresholdValue ? value : -value;
}

void booleanLimit(const float* in, float thresholdValue, float value, float* out, Count n)
{
    const float half = value / 2.0f;
    limit(in, thresholdValue, half, out, n);
    add_s(out, half, out, n);
}

void threshold(const float* in, float t, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = in[i] >= t ? in[i] : 0.0f;
}

void mod(const float* a, const float* b, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::fmod(a[i], b[i]);
}

void mod(const double* a, const double* b, double* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = std::fmod(a[i], b[i]);
}

void interleaveStereo(const float* left, const float* right, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
    {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

void doubleToFloat(const double* in, float* out, Count n)
{
    for (Count i = 0; i < n; ++i)
        out[i] = static_cast<float>(in[i]);
}

void reverse(float* buf, Count n)
{
    for (Count i = 0, j = n; i + 1 < j; ++i)
    {
        --j;
        const float t = buf[i];
        buf[i] = buf[j];
        buf[j] = t;
    }
}

void biquad(const float* in, const float* coefficients, float* out, Count n, BiquadState* state)
{
    auto* s = static_cast<AccelerateBiquadState*>(state);
    float* x = s->input;
    float* y = s->output;
    std::memcpy(x + 2, in, n * sizeof(float));

    const float c0 = coefficients[0], c1 = coefficients[1], c2 = coefficients[2];
    const float c3 = coefficients[3], c4 = coefficients[4];
    float y1 = y[1], y2 = y[0];
    for (Count k = 0; k < n; ++k)
    {
        // The feedback of the newest output is applied last: it is the only
        // term that waits for the previous sample.
        const float v = (c0 * x[k + 2] + c1 * x[k + 1] + c2 * x[k] - c4 * y2) - c3 * y1;
        y[k + 2] = v;
        y2 = y1;
        y1 = v;
    }

    std::memcpy(out, y + 2, n * sizeof(float));
    x[0] = x[n];
    x[1] = x[n + 1];
    y[0] = y[n];
    y[1] = y[n + 1];
}

void biquadBlocked(const float* in, const float* coefficients, float* out, Count n, BiquadState* state)
{
    namespace FV = FloatVector;
    if (n == 0)
        return;
    auto* s = static_cast<AccelerateBiquadState*>(state);
    const float c0 = coefficients[0], c1 = coefficients[1], c2 = coefficients[2];
    const float c3 = coefficients[3], c4 = coefficients[4];

    const float xm2 = s->input[0];
    const float xm1 = s->input[1];
    // The input history, read before `out` (possibly `in`) is written.
    const float lastInput = in[n - 1];
    const float inputBefore = n > 1 ? in[n - 2] : xm1;

    // Sixteen frames per step: each is the feed-forward part convolved with
    // the all-pole impulse response h plus the response to the two previous
    // outputs, so only one multiply-add pair per step waits on the last
    // output. Frame j of a step: sum over i <= j of h[j - i] f[i], plus
    // h[j + 1] y[-1] - c4 h[j] y[-2]. Each quarter's zero-state response
    // carries on into the next like the response to two previous outputs.
    // The two outputs carried into the next step are worked out again in
    // double from h in double: the sixteen-frame response rounded to float
    // moves close poles (a low cutoff) far enough to change the filter's
    // gain, and that error would compound from step to step.
    constexpr int kQuarters = 4;
    constexpr int kStep = 4 * kQuarters;
    AccelerateBiquadState::BlockedTables& t = s->blocked;
    const unsigned feedback[2] = {std::bit_cast<unsigned>(c3), std::bit_cast<unsigned>(c4)};
    if (!t.made || t.feedback[0] != feedback[0] || t.feedback[1] != feedback[1])
    {
        // The tables depend on the feedback coefficients only: made once per
        // coefficient change, not per call.
        double h[kStep + 1] = {1.0, -static_cast<double>(c3)};
        for (int j = 2; j <= kStep; ++j)
            h[j] = -static_cast<double>(c3) * h[j - 1] - static_cast<double>(c4) * h[j - 2];
        for (int lane = 0; lane < 4; ++lane)
        {
            for (int i = 0; i < 4; ++i)
                t.response[i][lane] = lane >= i ? static_cast<float>(h[lane - i]) : 0.0f;
            for (int q = 0; q < kQuarters; ++q)
            {
                t.previous[q][lane] = static_cast<float>(h[4 * q + lane + 1]);
                t.before[q][lane] = static_cast<float>(-static_cast<double>(c4) * h[4 * q + lane]);
            }
        }
        t.lastToLast = h[kStep];
        t.beforeToLast = -static_cast<double>(c4) * h[kStep - 1];
        t.lastToBeforeLast = h[kStep - 1];
        t.beforeToBeforeLast = -static_cast<double>(c4) * h[kStep - 2];
        t.feedback[0] = feedback[0];
        t.feedback[1] = feedback[1];
        t.made = true;
    }
    float4 response[4], previous[kQuarters], before[kQuarters];
    for (int i = 0; i < 4; ++i)
    {
        response[i] = FV::load(t.response[i]);
        previous[i] = FV::load(t.previous[i]);
        before[i] = FV::load(t.before[i]);
    }
    const double lastToLast = t.lastToLast, beforeToLast = t.beforeToLast;
    const double lastToBeforeLast = t.lastToBeforeLast, beforeToBeforeLast = t.beforeToBeforeLast;

    double lastExact = s->output[1];
    double beforeLastExact = s->output[0];
    float4 last = FV::splat(s->output[1]);
    float4 beforeLast = FV::splat(s->output[0]);
    float4 previousInput{0.0f, 0.0f, xm2, xm1};
    Count k = 0;
    for (; k + kStep <= n; k += kStep)
    {
        float4 zero[kQuarters];
        for (int q = 0; q < kQuarters; ++q)
        {
            const float4 x = FV::load(in + k + 4 * static_cast<Count>(q));
            // Feed-forward part.
            const float4 f = c0 * x + c1 * FV::window<3>(previousInput, x)
                             + c2 * FV::window<2>(previousInput, x); // one and two frames back
            previousInput = x;
            zero[q] = (response[0] * FV::broadcastLane<0>(f) + response[1] * FV::broadcastLane<1>(f))
                      + (response[2] * FV::broadcastLane<2>(f) + response[3] * FV::broadcastLane<3>(f));
            if (q > 0)
                zero[q] += previous[0] * FV::broadcastLane<3>(zero[q - 1])
                           + before[0] * FV::broadcastLane<2>(zero[q - 1]);
        }
        for (int q = 0; q < kQuarters; ++q)
            FV::store(out + k + 4 * static_cast<Count>(q), zero[q] + (previous[q] * last + before[q] * beforeLast));

        const double newLast = static_cast<double>(zero[kQuarters - 1][3])
                               + (lastToLast * lastExact + beforeToLast * beforeLastExact);
        beforeLastExact = static_cast<double>(zero[kQuarters - 1][2])
                          + (lastToBeforeLast * lastExact + beforeToBeforeLast * beforeLastExact);
        lastExact = newLast;
        last = FV::splat(static_cast<float>(lastExact));
        beforeLast = FV::splat(static_cast<float>(beforeLastExact));
    }
    float y1 = last[0];
    float y2 = beforeLast[0];
    float x1 = previousInput[3];
    float x2 = previousInput[2];
    for (; k < n; ++k)
    {
        const float x = in[k];
        const float v = ((c0 * x + c1 * x1 + c2 * x2) - c4 * y2) - c3 * y1;
        out[k] = v;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = v;
    }

    s->input[0] = inputBefore;
    s->input[1] = lastInput;
    s->output[0] = y2;
    s->output[1] = y1;
}

BiquadState* biquad_createState()
{
    return new AccelerateBiquadState();
}

void biquad_destroyState(BiquadState* state)
{
    delete state;
}
} // namespace ZeloraDSP::SignalProcessing
