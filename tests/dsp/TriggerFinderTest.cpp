/*
 * Tests for TriggerFinder in its two modes: maximum search, and upward crossings, with the
 * constructor's flag choosing the threshold. processTriggerIndices returns the frames that fire in
 * one call, and isIndexTriggered answers for the last call. In crossing mode the finder carries
 * the last sample into the next call, and reset drops that.
 */
#include "Common/ProcessBlock/Oscillators/TriggerFinder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZeloraDSP;

using Positions = std::vector<uint64_t>;

TEST(TriggerFinder, MaximumSearchReportsMarksFromTheLargestOn)
{
    struct Case
    {
        std::vector<float> trigger;
        Positions expected;
    };
    // The reported frames are the positive samples from the first occurrence of the maximum
    // onward. So {1, 0.5, 0.25} reports all three frames, and a silent block reports nothing.
    const Case cases[] = {
        {{0.0f, 0.5f, 0.0f, 1.0f}, {3}},    // a smaller mark before a larger one is skipped
        {{0.0f, 1.0f, 0.0f, 1.0f}, {1, 3}}, // equal marks are reported one by one
        {{1.0f, 0.0f, 0.0f}, {0}},          {{0.0f, 0.0f, 0.0f}, {}},
        {{-1.0f, 0.5f, -1.0f}, {1}},        {{1.0f, 0.5f, 0.25f}, {0, 1, 2}},
    };
    TriggerFinder finder(TriggerFinder::kMaximumSearch, true);
    for (const auto& c : cases)
    {
        auto trigger = c.trigger;
        EXPECT_EQ(finder.processTriggerIndices(trigger.data(), trigger.size()), c.expected);
    }
    // Null data yields an empty result rather than a read.
    EXPECT_TRUE(finder.processTriggerIndices(nullptr, 16).empty());
}

TEST(TriggerFinder, UpwardCrossingsOfOneHalfAcrossCalls)
{
    TriggerFinder finder(TriggerFinder::kUpwardZeroCrossings, true);
    std::vector<float> first{0.0f, 1.0f, 0.0f, 1.0f, 0.2f};
    // With the flag true, the threshold is 0.5. The steps 0 to 1 at frames 1 and 3 cross it, while
    // 1 to 0.2 falls and does not.
    EXPECT_EQ(finder.processTriggerIndices(first.data(), first.size()), (Positions{1, 3}));
    // isIndexTriggered answers for the positions of the last call.
    EXPECT_TRUE(finder.isIndexTriggered(3));
    EXPECT_FALSE(finder.isIndexTriggered(2));
    // The previous call ended below 0.5: a call starting at 0.5 crosses at its first frame.
    std::vector<float> second{0.5f, 0.9f, 0.1f};
    // The carried 0.2 rising to exactly 0.5 counts as a crossing, so reaching the threshold is
    // enough.
    EXPECT_EQ(finder.processTriggerIndices(second.data(), second.size()), (Positions{0}));
    // Ending below and starting below: nothing at the boundary.
    std::vector<float> third{0.4f, 0.4f};
    EXPECT_TRUE(finder.processTriggerIndices(third.data(), third.size()).empty());
    finder.reset();
    std::vector<float> fourth{0.7f};
    // reset leaves no earlier sample below the threshold, so a block that opens at 0.7 reports
    // nothing.
    EXPECT_TRUE(finder.processTriggerIndices(fourth.data(), fourth.size()).empty());
}

TEST(TriggerFinder, UpwardCrossingsOfZeroWithoutSubtraction)
{
    TriggerFinder finder(TriggerFinder::kUpwardZeroCrossings, false);
    std::vector<float> signal{-1.0f, 1.0f, -1.0f, 0.0f, 0.3f, -0.2f};
    // With the flag false, the threshold is 0. The steps -1 to 1 and -1 to 0 fire, but 0 to 0.3
    // does not, since the start must lie below 0.
    EXPECT_EQ(finder.processTriggerIndices(signal.data(), signal.size()), (Positions{1, 3}));
}
