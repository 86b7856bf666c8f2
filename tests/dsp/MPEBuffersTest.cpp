/*
 * Tests tensionCurve, an odd shaping of -1..1 that keeps 0 and ±1 and bends the values between,
 * and MPEBuffers, whose per-channel setters store a shaped target and whose getters return a block
 * of frames ramping to it over 12.5 ms; extra modulation jumps instead. Each get advances the ramp
 * by the frames it asks for, so consecutive gets continue one ramp.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <thread>

#include "Instrument/MPEBuffers.h"
#include "Instrument/TensionCurve.h"

using namespace ZeloraDSP;

TEST(TensionCurveTest, KeepsZeroAndTheEndsAndBendsBetween)
{
    for (float k : {-0.98f, -0.5f, 0.0f, 0.5f, 0.98f})
    {
        // Zero is checked exactly, the ends only to float precision.
        EXPECT_EQ(tensionCurve(0.0f, k), 0.0f) << k;
        EXPECT_FLOAT_EQ(tensionCurve(1.0f, k), 1.0f) << k;
        EXPECT_FLOAT_EQ(tensionCurve(-1.0f, k), -1.0f) << k;
    }
    EXPECT_EQ(tensionCurve(0.3f, 0.0f), 0.3f);
    EXPECT_LT(tensionCurve(0.5f, 0.5f), 0.5f);        // k > 0 bends down
    EXPECT_GT(tensionCurve(0.5f, -0.5f), 0.5f);       // k < 0 bends up
    EXPECT_FLOAT_EQ(tensionCurve(0.5f, 0.5f), 0.25f); // (0.5 - 0.25) / (1.5 - 0.5)
    // Odd: the shape of -x is minus the shape of x.
    EXPECT_FLOAT_EQ(tensionCurve(-0.4f, 0.3f), -tensionCurve(0.4f, 0.3f));

    const float zero = 0.0f, half = 0.5f;
    // A null or zero tension leaves the value as it is.
    EXPECT_EQ(applyTensionCurve(0.7f, nullptr), 0.7f);
    EXPECT_EQ(applyTensionCurve(0.7f, &zero), 0.7f);
    EXPECT_EQ(applyTensionCurve(0.5f, &half), tensionCurve(0.5f, 0.5f));
}

namespace
{
// Only the given channel gets the value; the other fifteen stay 0.
std::array<float, 16> channelValues(int channel, float value)
{
    std::array<float, 16> values{};
    values[static_cast<std::size_t>(channel)] = value;
    return values;
}
} // namespace

TEST(MPEBuffersTest, NewValuesRampInOverTwelveAndAHalfMilliseconds)
{
    MPEBuffers mpe;
    mpe.init(48000.0); // 600 samples
    const auto values = channelValues(3, 1.0f);
    mpe.setPitchBendPositions(values.data(), 0.0f);

    // The first get consumes 512 of the 600 ramp frames; frame 300 is halfway, at 0.5.
    float* first = mpe.getPitchBendPosition(3, 512);
    EXPECT_NEAR(first[0], 0.0f, 1e-6f);
    EXPECT_NEAR(first[300], 0.5f, 1e-5f);
    EXPECT_LT(first[511], 1.0f);
    float* second = mpe.getPitchBendPosition(3, 512);
    EXPECT_LT(second[87], 1.0f);
    EXPECT_NEAR(second[88], 1.0f, 1e-6f); // 512 + 88 = 600
    EXPECT_EQ(second[511], 1.0f);

    // Other channels stay where they were.
    EXPECT_EQ(mpe.getPitchBendPosition(2, 64)[63], 0.0f);
}

// Member pointers let one loop check every setter and getter pair.
TEST(MPEBuffersTest, EveryRampedKindRampsAndExtraModulationJumps)
{
    using Setter = void (MPEBuffers::*)(const float*, float);
    using Getter = float* (MPEBuffers::*)(unsigned long, unsigned long);
    struct Kind
    {
        const char* name;
        Setter set;
        Getter get;
        bool ramped;
    };
    const Kind kinds[] = {
        {"note-off velocity", &MPEBuffers::setNoteOffVelocities, &MPEBuffers::getNoteOffVelocity, true},
        {"pitch bend", &MPEBuffers::setPitchBendPositions, &MPEBuffers::getPitchBendPosition, true},
        {"pressure", &MPEBuffers::setPressures, &MPEBuffers::getPressure, true},
        {"timbre", &MPEBuffers::setTimbres, &MPEBuffers::getTimbre, true},
        {"extra modulation", &MPEBuffers::setExtraModulations, &MPEBuffers::getExtraModulation, false},
    };
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        MPEBuffers mpe;
        mpe.init(44100.0); // trunc(551.25) = 551 samples
        const auto values = channelValues(0, -0.5f);
        (mpe.*kind.set)(values.data(), 0.0f);
        // One get of 1024 frames covers the whole 551-frame ramp.
        const float* b = (mpe.*kind.get)(0, 1024);
        if (kind.ramped)
        {
            EXPECT_NEAR(b[0], 0.0f, 1e-6f);
            EXPECT_GT(b[550], -0.5f); // one step short of the end
            EXPECT_NEAR(b[551], -0.5f, 1e-6f);
            EXPECT_EQ(b[1023], -0.5f);
        }
        else
        {
            EXPECT_EQ(b[0], -0.5f);
        }
    }
}

TEST(MPEBuffersTest, ValuesAreShapedAndRepeatsStartNoNewRamp)
{
    MPEBuffers mpe;
    mpe.init(48000.0);
    const auto values = channelValues(5, 0.5f);
    // The second argument is the tension, so the stored target is the curved value, 0.25, not 0.5.
    mpe.setPressures(values.data(), 0.5f);
    EXPECT_FLOAT_EQ(mpe.channels[5].pressure.target.load(), tensionCurve(0.5f, 0.5f));
    // Consuming 400 of the 600 ramp frames leaves 200.
    mpe.getPressure(5, 400);

    // The same shaped value again: the running ramp goes on undisturbed.
    const int count = mpe.channels[5].pressure.changeCount.load();
    mpe.setPressures(values.data(), 0.5f);
    EXPECT_EQ(mpe.channels[5].pressure.changeCount.load(), count);
    EXPECT_EQ(mpe.channels[5].pressure.remaining, 200u);
}

// The setters run on the message thread; the renderer picks the value up at
// its next get.
TEST(MPEBuffersTest, ValuesSetOnAnotherThreadReachTheRenderer)
{
    MPEBuffers mpe;
    mpe.init(48000.0);
    // The setter runs on a separate thread that is joined before the renderer side reads.
    std::thread([&] {
        const auto values = channelValues(9, 1.0f);
        mpe.setTimbres(values.data(), 0.0f);
    }).join();
    // Rendering 600 frames runs the whole ramp, so the next get starts at the target.
    mpe.getTimbre(9, 600);
    EXPECT_EQ(mpe.getTimbre(9, 16)[0], 1.0f);
}
