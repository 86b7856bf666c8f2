#pragma once

namespace ZeloraDSP::CycleTrig
{
// out[i] = sin(2π × phase[i]) and cos(2π × phase[i]), phases in cycles.
// Polynomial, within 3e-7 of the library functions for phases below 2^22
// cycles and within [-1, 1] for any phase, and vectorised by the compiler (the
// library's scalar calls would dominate every oscillator).
void sinCycles(const float* phase, float* out, unsigned long n);
void cosCycles(const float* phase, float* out, unsigned long n);
// cos of (phase + shift) cycles, the sum rounded to float first: one pass
// instead of an add and a cosCycles.
void cosCycles(const float* phase, float shift, float* out, unsigned long n);
} // namespace ZeloraDSP::CycleTrig
