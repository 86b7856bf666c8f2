#include "Common/Math/PolyCosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZeloraDSP;

TEST(PolyCosine, MatchesTheLibraryCosineOverPhasesAnOperatorReaches)
{
    // Wrapped phases, phase-modulated ones (up to two cycles either way) and
    // the unwrapped ramp of a high operator over a long block.
    struct Range
    {
        double from;
        double to;
    };
    const Range ranges[] = {{0.0, 1.0}, {-3.0, 3.0}, {1000.0, 1010.0}, {16000.0, 16384.0}};
    for (const auto& r : ranges)
    {
        const unsigned long n = 40001;
        std::vector<float> in(n), out(n);
        for (unsigned long i = 0; i < n; ++i)
            in[i] = static_cast<float>(r.from + (r.to - r.from) * static_cast<double>(i) / (n - 1));
        PolyCosine::cos2pi(in.data(), out.data(), n);
        double worst = 0.0;
        for (unsigned long i = 0; i < n; ++i)
            worst = std::max(worst, std::fabs(out[i] - std::cos(2.0 * M_PI * static_cast<double>(in[i]))));
        EXPECT_LT(worst, 1e-6) << "phases " << r.from << " .. " << r.to;
    }
}

TEST(PolyCosine, KeyPhasesAndInPlaceUse)
{
    std::vector<float> v{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -0.5f, 2.0f};
    const float expected[] = {1.0f, 0.0f, -1.0f, 0.0f, 1.0f, -1.0f, 1.0f};
    PolyCosine::cos2pi(v.data(), v.data(), v.size()); // the vector body and the scalar tail
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-6) << i;
    for (float x : {0.0f, 0.5f, -1.0f})
        EXPECT_LE(std::fabs(PolyCosine::cos2pi(x)), 1.0f + 1e-6f);
}
