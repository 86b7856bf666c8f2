/*
 * Builds triangle and saw wavetables once, lazily, by additive synthesis. Each level adds one more
 * harmonic to running double-precision sums and stores a copy normalised to a peak of 1. A
 * function-local static holds both tables, so whichever accessor is called first does the
 * construction.
 */
#include "Common/ProcessBlock/Oscillators/BandLimitedTables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZeloraDSP
{
namespace
{
struct Tables
{
    std::vector<float> triangle;
    std::vector<float> saw;

    Tables() : triangle(kWaveTableLength, 0.0f), saw(kWaveTableLength, 0.0f)
    {
        constexpr unsigned long N = kWaveTableCycle;
        // sin(n x) at x = 2πi/N is sin(2π ((n i) mod N) / N): one cycle serves every harmonic.
        std::vector<double> sine(N);
        for (unsigned long m = 0; m < N; ++m)
            sine[m] = std::sin(2.0 * 3.14159265358979323846 * static_cast<double>(m) / static_cast<double>(N));

        std::vector<double> sawSum(N, 0.0), triangleSum(N, 0.0);
        // k starts at 1, so level 0 stays all zeros. Level k of the saw holds harmonics 1..k, each
        // at amplitude 1/n.
        for (unsigned long k = 1; k < kWaveTableLevels; ++k)
        {
            const double n = static_cast<double>(k);
            const bool odd = (k % 2) == 1;
            // Triangle harmonics are odd only, at 1/n², with signs +1 for 1, 5, 9 and -1 for 3, 7,
            // 11. An even k adds nothing, so level 2j stores the same shape as level 2j - 1.
            const double triangleSign = ((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
            for (unsigned long i = 0; i < N; ++i)
            {
                const double s = sine[(k * i) % N];
                sawSum[i] += s / n;
                if (odd)
                    triangleSum[i] += triangleSign * s / (n * n);
            }
            store(saw, k, sawSum);
            store(triangle, k, triangleSum);
        }
    }

    static void store(std::vector<float>& table, unsigned long level, const std::vector<double>& sum)
    {
        double peak = 0.0;
        for (const double v : sum)
            peak = std::max(peak, std::fabs(v));
        // An all-zero sum stays zero instead of dividing by zero.
        const double scale = peak > 0.0 ? 1.0 / peak : 0.0;
        float* out = table.data() + level * kWaveTableCycle;
        for (unsigned long i = 0; i < kWaveTableCycle; ++i)
            out[i] = static_cast<float>(sum[i] * scale);
    }
};

const Tables& tables()
{
    // A local static is initialised once, even when the first calls race from several threads.
    static const Tables built;
    return built;
}
} // namespace

const float* tritable()
{
    return tables().triangle.data();
}

const float* sawtable()
{
    return tables().saw.data();
}
} // namespace ZeloraDSP
