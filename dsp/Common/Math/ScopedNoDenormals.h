#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ZELORA_HAS_MXCSR 1
#endif

namespace ZeloraDSP
{
// Treats denormal inputs and results as zero while in scope (x86: the FTZ and
// DAZ bits of MXCSR), so decaying tails and feedback never slow the audio
// thread down. Restores the caller's mode on exit. Elsewhere it does nothing.
class ScopedNoDenormals
{
public:
    ScopedNoDenormals()
    {
#ifdef ZELORA_HAS_MXCSR
        saved = _mm_getcsr();
        _mm_setcsr(saved | 0x8040u); // flush-to-zero | denormals-are-zero
#endif
    }
    ~ScopedNoDenormals()
    {
#ifdef ZELORA_HAS_MXCSR
        _mm_setcsr(saved);
#endif
    }
    ScopedNoDenormals(const ScopedNoDenormals&) = delete;
    ScopedNoDenormals& operator=(const ScopedNoDenormals&) = delete;

private:
#ifdef ZELORA_HAS_MXCSR
    unsigned int saved = 0;
#endif
};
} // namespace ZeloraDSP
