/*
 * Checks that PhaseCurver remaps a phase in place as two straight segments meeting where the
 * breakpoint b lands on 1 - b. The breakpoint is clamped to [0.01, 0.99], whether it comes as a
 * constant or as a per-frame buffer, and that buffer must come back unchanged.
 */
#include "Common/ProcessBlock/Oscillators/PhaseCurver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZeloraDSP;

TEST(PhaseCurver, BreakpointMapsToItsComplement)
{
    struct Case
    {
        float breakpoint, in, out;
    };
    // With b = 0.25 the lower segment has slope 3 (0.125 -> 0.375) and the upper slope 1/3 (0.625
    // -> 0.75 + 0.375 / 3 = 0.875), while b = 0.5 is the identity.
    const Case cases[] = {
        {0.25f, 0.25f, 0.75f},
        {0.25f, 0.125f, 0.375f},
        {0.25f, 0.625f, 0.875f},
        {0.25f, 1.0f, 1.0f},
        {0.5f, 0.3f, 0.3f},
        {0.5f, 0.8f, 0.8f},
        // Limited to [0.01, 0.99].
        {0.0f, 0.01f, 0.99f},
        {1.0f, 0.99f, 0.01f},
    };
    PhaseCurver curver;
    for (const auto& c : cases)
    {
        float x = c.in;
        curver.process(&x, 1, {ParameterSlot::constant(c.breakpoint)});
        EXPECT_NEAR(x, c.out, 1e-6) << c.breakpoint << " " << c.in;
    }
}

TEST(PhaseCurver, PerFrameBreakpointsLeaveTheCallersBufferAlone)
{
    PhaseCurver curver;
    std::vector<float> breakpoint{0.25f, 0.5f, 2.0f}, phase{0.25f, 0.3f, 0.99f};
    curver.process(phase.data(), phase.size(), {ParameterSlot::fromBuffer(breakpoint.data())});
    EXPECT_NEAR(phase[0], 0.75f, 1e-6);
    EXPECT_NEAR(phase[1], 0.3f, 1e-6);
    EXPECT_NEAR(phase[2], 0.01f, 1e-5);
    EXPECT_EQ(breakpoint, (std::vector<float>{0.25f, 0.5f, 2.0f}));
}
