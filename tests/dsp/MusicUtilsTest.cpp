#include <gtest/gtest.h>

#include "Common/Math/MusicUtils.h"

using namespace ZeloraDSP;

TEST(MusicUtilsTest, NoteNames)
{
    const std::pair<int, const char*> cases[] = {
        {60, "C4"}, {0, "C-1"}, {127, "G9"}, {61, "C#4"}, {11, "B-1"}, {12, "C0"}, {69, "A4"}, {106, "A#7"},
    };
    for (const auto& [note, name] : cases)
        EXPECT_EQ(MusicUtils::noteNumberToNoteName(note), name) << note;
}

TEST(MusicUtilsTest, ScaleTable)
{
    EXPECT_EQ(MusicUtils::scalesIntervals.size(), 7u);
    EXPECT_EQ(MusicUtils::scalesIntervals.at("Chromatic").size(), 12u);
    EXPECT_EQ(MusicUtils::scalesIntervals.at("Harmonic Minor"), (std::vector<float>{0, 2, 3, 5, 7, 8, 11}));
    EXPECT_EQ(MusicUtils::scalesIntervals.at("Minor Pentatonic"), (std::vector<float>{0, 3, 5, 7, 10}));
}
