// The main of the benchmarks without a main of their own (the DSP, engine
// and processor ones): the processor runs its audio callback with denormals
// flushed to zero (juce::ScopedNoDenormals), and so do they, so that their
// figures are the processor's. Free of JUCE, as the DSP library is.
#include "RunBenchmarks.h"

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define ZELORA_HAS_MXCSR 1
#endif

namespace
{
// Flush-to-zero and denormals-are-zero in the x86 MXCSR register, as JUCE's
// ScopedNoDenormals sets them; other processors are left as they are.
void flushDenormalsToZero()
{
#ifdef ZELORA_HAS_MXCSR
    _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
}
} // namespace

int main(int argc, char** argv)
{
    flushDenormalsToZero();
    return runBenchmarks(argc, argv);
}
