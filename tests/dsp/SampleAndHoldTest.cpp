#include "Common/ProcessBlock/Oscillators/SampleAndHold.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZeloraDSP;

namespace
{
std::vector<float> ramp(size_t n, float start)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = start + static_cast<float>(i);
    return v;
}
} // namespace

TEST(SampleAndHold, ValueSampledAtOneTriggerIsOutputFromTheNext)
{
    SampleAndHold hold;
    hold.init(1, 48000.0);
    auto input = ramp(8, 10.0f);
    std::vector<float> trigger{0, 0, 1, 0, 0, 1, 0, 0};
    std::vector<float> output(8, -99.0f);
    hold.process(input.data(), trigger.data(), output.data(), 0, 8);
    // Zero until the second trigger after clear, then the value taken at the first.
    EXPECT_EQ(output, (std::vector<float>{0, 0, 0, 0, 0, 12, 12, 12}));

    // The next call continues with the value taken at frame 5.
    std::vector<float> quiet(3, 0.0f), next(3, -99.0f);
    hold.process(input.data(), quiet.data(), next.data(), 0, 3);
    EXPECT_EQ(next, (std::vector<float>{12, 12, 12}));
    std::vector<float> fire{1, 0, 0};
    hold.process(input.data(), fire.data(), next.data(), 0, 3);
    EXPECT_EQ(next, (std::vector<float>{15, 15, 15}));

    hold.clear();
    hold.process(input.data(), trigger.data(), output.data(), 0, 8);
    EXPECT_EQ(output, (std::vector<float>{0, 0, 0, 0, 0, 12, 12, 12}));
}

TEST(SampleAndHold, HoldOffLeavesTheOutputAlone)
{
    SampleAndHold hold;
    hold.setHoldOff(true);
    auto input = ramp(4, 1.0f);
    std::vector<float> trigger{1, 0, 1, 0};
    std::vector<float> output{7, 7, 7, 7};
    hold.process(input.data(), trigger.data(), output.data(), 0, 4);
    EXPECT_EQ(output, (std::vector<float>{7, 7, 7, 7}));
}

TEST(SampleAndHold, ChannelsKeepTheirOwnTriggerHistory)
{
    SampleAndHold hold;
    hold.init(2, 48000.0);
    auto input = ramp(2, 1.0f);
    std::vector<float> out(2), high{1, 1}, low{0, 0}, rising{0, 1};
    // Channel 1 stays high across its calls while channel 0 goes low in between:
    // channel 1 has no crossing until frame 1 of its last call, so it still
    // outputs the value held after clear.
    hold.process(input.data(), high.data(), out.data(), 1, 2);
    hold.process(input.data(), low.data(), out.data(), 0, 2);
    hold.process(input.data(), high.data(), out.data(), 1, 2);
    hold.process(input.data(), rising.data(), out.data(), 1, 2);
    EXPECT_EQ(out, (std::vector<float>{0, 0}));
    // One more crossing brings out the value sampled at it.
    hold.process(input.data(), rising.data(), out.data(), 1, 2);
    EXPECT_EQ(out, (std::vector<float>{0, 2}));
}
