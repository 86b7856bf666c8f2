/*
 * Checks MIDI note names (60 is C4, so the octave is note / 12 - 1), the size and contents of the
 * scale interval table, and which notes are black keys.
 */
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

// The black-key pattern must repeat every 12 notes, including notes below 0. Over 0..127 that
// gives 10 full octaves * 5 = 50 black keys, plus C#, D# and F# in the last partial octave
// 120..127, for 53.
TEST(MusicUtilsTest, AccidentalsAreTheBlackKeys)
{
    // One octave in full, then the same pattern far up, far down and below 0.
    const bool octave[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    for (int base : {0, 60, 120, -12, -120})
        for (int step = 0; step < 12; ++step)
            EXPECT_EQ(MusicUtils::isNoteAccidental(base + step), octave[step]) << base + step;

    // The MIDI range: 53 black keys, and the last key (127, G) is white.
    int black = 0;
    for (int note = 0; note < 128; ++note)
        black += MusicUtils::isNoteAccidental(note) ? 1 : 0;
    EXPECT_EQ(black, 53);
    EXPECT_FALSE(MusicUtils::isNoteAccidental(127));
}
