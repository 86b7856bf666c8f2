/*
 * Checks the arpeggiator's play-mode records and the step orders they build. A table pairs each
 * predefined record with its expected name, rule number, flag bits and group size. Further tests
 * build orders through a small helper and compare them with worked lists, covering the
 * back-and-forth path with and without kept ends and the small counts 0, 1 and 2. A final sweep
 * runs every record plus two wide custom modes over many note counts and all four
 * reverse/back-and-forth settings. It asserts each order is empty exactly when there are no notes,
 * holds only valid indices and never exceeds the length the mode announces.
 */
#include "Instrument/Arpeggiator/ArpeggiatorPlayModes.h"

#include <gtest/gtest.h>

#include <algorithm>

using ZeloraDSP::ArpeggiatorPlayMode;
using ZeloraDSP::ArpeggiatorPlayModes;

namespace
{
// One expected record: the predefined mode it points at and the values its fields must hold; mode
// is compared as an int after casting the record's rule.
struct RecordRow
{
    const ArpeggiatorPlayMode* record;
    const char* name;
    int mode;
    int flags;
    int groupSize;
};

// Group size is zero in every row except the four trance modes, where the "3" rows expect 2 and
// the "4" rows expect 3.
const RecordRow kRecords[] = {
    {&ArpeggiatorPlayModes::Normal, "Normal", 0, 0, 0},
    {&ArpeggiatorPlayModes::Reversed, "Reversed", 0, 1, 0},
    {&ArpeggiatorPlayModes::Up, "Up", 1, 0, 0},
    {&ArpeggiatorPlayModes::Down, "Down", 1, 1, 0},
    {&ArpeggiatorPlayModes::UpAndDown, "Up & Down", 1, 2, 0},
    {&ArpeggiatorPlayModes::DownAndUp, "Down & Up", 1, 3, 0},
    {&ArpeggiatorPlayModes::Walk, "Walk Up", 3, 0, 0},
    {&ArpeggiatorPlayModes::Climb, "Climb Up", 4, 0, 0},
    {&ArpeggiatorPlayModes::Converge, "Converge", 2, 0, 0},
    {&ArpeggiatorPlayModes::Diverge, "Diverge", 2, 1, 0},
    {&ArpeggiatorPlayModes::ConDiverge, "Converge & Diverge", 2, 2, 0},
    {&ArpeggiatorPlayModes::Random, "Random", 15, 0, 0},
    {&ArpeggiatorPlayModes::RandomOther, "Random Other", 16, 0, 0},
    {&ArpeggiatorPlayModes::RandomOnce, "Random Once", 17, 0, 0},
    {&ArpeggiatorPlayModes::Pinky, "Pinky", 5, 0, 0},
    {&ArpeggiatorPlayModes::Thumb, "Thumb", 6, 0, 0},
    {&ArpeggiatorPlayModes::Trance3, "Trance 3", 7, 0, 2},
    {&ArpeggiatorPlayModes::Trance4, "Trance 4", 7, 0, 3},
    {&ArpeggiatorPlayModes::Trance3Up, "Trance 3 Up", 8, 0, 2},
    {&ArpeggiatorPlayModes::Trance4Up, "Trance 4 Up", 8, 0, 3},
    {&ArpeggiatorPlayModes::Vastrello, "Vastrello", 9, 0, 0},
    {&ArpeggiatorPlayModes::Brakkon, "Brakkon", 10, 0, 0},
    {&ArpeggiatorPlayModes::Continue, "Continue", 11, 0, 0},
    {&ArpeggiatorPlayModes::Lunerai, "Lunerai", 12, 0, 0},
    {&ArpeggiatorPlayModes::Gratitude, "Gratitude", 13, 0, 0},
    {&ArpeggiatorPlayModes::Ternarium, "Ternarium", 14, 0, 0},
};

// Returns a fresh order for count notes; reversed and backAndForth go straight to buildStepOrder,
// so the result compares directly with a literal list.
std::vector<int> orderOf(const ArpeggiatorPlayMode& mode, int count, bool reversed = false, bool backAndForth = false)
{
    std::vector<int> order;
    mode.buildStepOrder(count, reversed, backAndForth, order);
    return order;
}
} // namespace

TEST(ArpeggiatorPlayModes, RecordsHoldTheirNameRuleFlagsAndGroupSize)
{
    for (const RecordRow& row : kRecords)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.record->name, row.name);
        EXPECT_EQ(static_cast<int>(row.record->mode), row.mode);
        EXPECT_EQ(row.record->flags, row.flags);
        EXPECT_EQ(row.record->groupSize, row.groupSize);
    }
}

TEST(ArpeggiatorPlayModes, ConstructorOrsTheGivenFlags)
{
    const ArpeggiatorPlayMode none("X", ArpeggiatorPlayMode::kPitch, {});
    const ArpeggiatorPlayMode all("Y", ArpeggiatorPlayMode::kPitch,
                                  {ArpeggiatorPlayMode::kReverse, ArpeggiatorPlayMode::kBackAndForth,
                                   ArpeggiatorPlayMode::kRetainEnds, ArpeggiatorPlayMode::kReverse});
    EXPECT_EQ(none.flags, 0);
    // kReverse is given twice yet the result is 7, the same as three distinct flags once each, so
    // the flags are combined with OR rather than added.
    EXPECT_EQ(all.flags, 7);
}

TEST(ArpeggiatorPlayModes, WayBackDropsOrKeepsTheEnds)
{
    using V = std::vector<int>;
    // Five notes up and back drop both ends on the way down: 0 to 4, then 3, 2, 1, eight steps (2
    // × 5 − 2), so neither 4 nor 0 plays twice in a row.
    EXPECT_EQ(orderOf(ArpeggiatorPlayModes::UpAndDown, 5), (V{0, 1, 2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(orderOf(ArpeggiatorPlayModes::DownAndUp, 5), (V{4, 3, 2, 1, 0, 1, 2, 3}));
    const ArpeggiatorPlayMode retaining("R", ArpeggiatorPlayMode::kPitch,
                                        {ArpeggiatorPlayMode::kBackAndForth, ArpeggiatorPlayMode::kRetainEnds});
    // With kRetainEnds the way back keeps both ends: 4 and 0 each repeat, giving ten steps (2 ×
    // 5).
    EXPECT_EQ(orderOf(retaining, 5), (V{0, 1, 2, 3, 4, 4, 3, 2, 1, 0}));
    // The settings act like the flags.
    EXPECT_EQ(orderOf(ArpeggiatorPlayModes::Up, 4, true, true), (V{3, 2, 1, 0, 1, 2}));
    // Nothing to come back over.
    EXPECT_EQ(orderOf(ArpeggiatorPlayModes::UpAndDown, 1), (V{0}));
    // With two notes the way back, minus its two ends, has nothing left, so only 0, 1 remains.
    EXPECT_EQ(orderOf(ArpeggiatorPlayModes::UpAndDown, 2), (V{0, 1}));
    // A single note is not doubled even when the ends are kept.
    EXPECT_EQ(orderOf(retaining, 1), (V{0}));
    EXPECT_TRUE(orderOf(ArpeggiatorPlayModes::UpAndDown, 0).empty());
}

TEST(ArpeggiatorPlayModes, TranceUpWithoutARepeatedGroupKeepsPitchOrder)
{
    // A group of one would walk forever; it leaves the order alone.
    const ArpeggiatorPlayMode single("T", ArpeggiatorPlayMode::kTranceUp, {}, 1);
    EXPECT_EQ(orderOf(single, 4), (std::vector<int>{0, 1, 2, 3}));
}

// The step list is rebuilt on the audio thread into storage reserved at
// construction, so every order must stay within the announced bound.
TEST(ArpeggiatorPlayModes, EveryOrderStaysInRangeAndWithinItsBound)
{
    // Copies of every predefined record, plus a trance with group 9 and a Ternarium rule carrying
    // both back-and-forth flags, to push order lengths past what the presets reach.
    std::vector<ArpeggiatorPlayMode> modes;
    for (const RecordRow& row : kRecords)
        modes.push_back(*row.record);
    modes.emplace_back("Trance 9", ArpeggiatorPlayMode::kTrance, std::vector<ArpeggiatorPlayMode::PlayFlags>{}, 9);
    modes.emplace_back("Wide", ArpeggiatorPlayMode::kTernarium,
                       std::vector<ArpeggiatorPlayMode::PlayFlags>{ArpeggiatorPlayMode::kBackAndForth,
                                                                   ArpeggiatorPlayMode::kRetainEnds});
    // Every small count, and large ones up to the engine's most groups.
    std::vector<int> counts;
    for (int count = 0; count <= 150; ++count)
        counts.push_back(count);
    for (int count : {401, 777, 1000, 1407, 1408})
        counts.push_back(count);
    std::vector<int> order;
    for (const ArpeggiatorPlayMode& mode : modes)
        for (int count : counts)
            for (int settings = 0; settings < 4; ++settings)
            {
                // Bit 0 of settings sets reversed and bit 1 back-and-forth, so 0 to 3 covers every
                // combination. The same order vector is reused for every build, so a build that
                // left stale entries would also fail the size check.
                mode.buildStepOrder(count, settings & 1, settings & 2, order);
                ASSERT_LE(order.size(), mode.maxStepOrderLength(static_cast<std::size_t>(count)))
                    << mode.name << " count " << count;
                ASSERT_EQ(order.empty(), count == 0) << mode.name << " count " << count;
                for (int step : order)
                    ASSERT_TRUE(step >= 0 && step < count) << mode.name << " count " << count;
            }
}
