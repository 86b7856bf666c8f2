#pragma once
// Element-wise vector functions through which every block does its arithmetic.
// Portable C++: plain indexed loops over contiguous arrays that the compiler
// vectorises. Unless a function says otherwise, `in`, `out` and the other
// arrays may be the same array. Nothing here allocates (except
// biquad_createState) or checks its arguments.

#include "Common/Math/BiquadState.h"

namespace ZeloraDSP::SignalProcessing
{
using Count = unsigned long;

// Seeds the C library's random generator with the current time in seconds.
void init();

void add(const float* a, const float* b, float* out, Count n);                     // a + b
void add_s(const float* in, float s, float* out, Count n);                         // in + s
void add_s_D(const double* in, double s, double* out, Count n);                    // in + s
void sub(const float* a, const float* b, float* out, Count n);                     // a - b
void mul(const float* a, const float* b, float* out, Count n);                     // a * b
void mul_s(const float* in, float s, float* out, Count n);                         // in * s
void add_mul(const float* a, const float* b, const float* c, float* out, Count n); // (a + b) * c
void mul_add(const float* a, const float* b, const float* c, float* out, Count n); // a * b + c
void mul_add_s(const float* a, const float* b, float s, float* out, Count n);      // a * b + s
void mul_s_add(const float* a, float s, const float* c, float* out, Count n);      // a * s + c
void mul_s_add_s(const float* in, float scale, float offset, float* out, Count n); // in * scale + offset
void mul_mul_add(const float* a, const float* b, const float* c, const float* d, float* out, Count n); // a*b + c*d
void div(const float* a, const float* b, float* out, Count n);                                         // a / b
// out = base + (in * s) * amount, in that order, one pass (base may be out).
// With amountConstant, amount[0] stands for the whole block. The _clip form
// then limits the sum to low..high as clip does.
void mul_s_mul_acc(const float* in, float s, const float* amount, bool amountConstant, const float* base, float* out,
                   Count n);
void mul_s_mul_acc_clip(const float* in, float s, const float* amount, bool amountConstant, const float* base,
                        float* out, float low, float high, Count n);
void s_div(float s, const float* in, float* out, Count n); // s / in
void div_s(const float* in, float s, float* out, Count n); // in / s

void truncToInt(const float* in, float* out, Count n); // toward zero
void roundToInt(const float* in, float* out, Count n); // nearest, halves to even
void squareRoot(const float* in, float* out, Count n);
void powTwo(float* buf, Count n);                                          // in place: x * x
void pow_s(float* dest, float e, const float* base, Count n);              // base ^ e
void pow(float* dest, const float* exponents, const float* base, Count n); // base ^ exponents

void clip(const float* in, float low, float high, float* out, Count n);
void clipLow(const float* in, float low, float* out, Count n);
void clipHigh(const float* in, float high, float* out, Count n);

void ramp(float start, float step, float* out, Count n); // start + i * step
void ramp(double start, double step, double* out, Count n);
void frac(float* buf, Count n);                                     // in place; keeps the sign: -1.25 -> -0.25
void add_frac(const float* a, const float* b, float* out, Count n); // frac(a + b), one pass
// frac((start + i * step) + b): ramp and add_frac in one pass, same results.
void ramp_add_frac(float start, float step, const float* b, float* out, Count n);
void abs(const float* in, float* out, Count n);
void fill(float* out, float v, Count n);
void fill(double* out, double v, Count n);
void clear(float* out, Count n);
void clear(double* out, Count n);

// Linear interpolation at fractional positions, clamped to the first and last
// entries outside 0 .. tableLength - 1.
void tableRead(const float* positions, const float* table, Count tableLength, float* out, Count n);

void cos(const float* in, float* out, Count n);
void sin(const float* in, float* out, Count n);
void tanh(const float* in, float* out, Count n);
void atan(const float* in, float* out, Count n);
void exp(const float* in, float* out, Count n);
void log(const float* in, float* out, Count n);
void log_ten(const float* in, float* out, Count n);

void peak(const float* in, float* out, Count n); // largest magnitude
void minMax(const float* in, float* min, float* max, Count n);
void max(const float* in, float* out, Count n);
void min(const float* in, float* out, Count n);
// First occurrence of the extreme value.
void max_index(const float* in, float* max, unsigned long* index, Count n);
void min_index(const float* in, float* min, unsigned long* index, Count n);
void min_compare(const float* a, const float* b, float* out, Count n);
void max_compare(const float* a, const float* b, float* out, Count n);
// Sign-bit changes between neighbours (-0 counts as negative), at most maxCount.
void zero_crossings_index(const float* in, unsigned long maxCount, unsigned long* lastIndex, unsigned long* count,
                          Count n);
void rms(const float* in, float* out, Count n);
void limit(const float* in, float threshold, float value, float* out, Count n);        // >= t ? v : -v
void booleanLimit(const float* in, float threshold, float value, float* out, Count n); // >= t ? v : 0
void threshold(const float* in, float t, float* out, Count n);                         // >= t ? in : 0
void mod(const float* a, const float* b, float* out, Count n);                         // fmod, sign of a
void mod(const double* a, const double* b, double* out, Count n);
// out holds 2n floats; must not alias left or right.
void interleaveStereo(const float* left, const float* right, float* out, Count n);
void doubleToFloat(const double* in, float* out, Count n);
void reverse(float* buf, Count n);

// One biquad section over n <= 4096 frames; coefficients c0, c1, c2 feed
// forward, c3, c4 feed back (leading feedback coefficient 1).
void biquad(const float* in, const float* coefficients, float* out, Count n, BiquadState* state);
// The same filter with a shorter dependency chain: sixteen frames per step
// through the precomputed impulse response. Results differ from biquad by
// rounding and depend on where calls split the signal. The outputs carried
// from step to step are kept in double, so low-passes stay within about 3e-6
// of full scale down to 20 Hz at 48 kHz; high-passes below about a
// twentieth of the sample rate lose accuracy (1e-4 of full scale at 200 Hz).
void biquadBlocked(const float* in, const float* coefficients, float* out, Count n, BiquadState* state);
BiquadState* biquad_createState();
void biquad_destroyState(BiquadState* state);
} // namespace ZeloraDSP::SignalProcessing
