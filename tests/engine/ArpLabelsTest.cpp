/*
 * Checks the functions that turn a choice index into its label, how they treat an index outside
 * their list, and the constant play-mode and rhythm-pattern tables. A value-parameterised suite
 * runs once per entry of kLabels and compares every index from 0 up against its expected text.
 * Separate tests compare arpModes field by field with the named modes, and check the shape and
 * order of patternList.
 */
#include "ArpConstants.h"
#include "ArpLabels.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Label = std::string (*)(int);

// One row of the parameterised suite: the case name, used as the test name, the function under
// test and its expected texts.
struct LabelCase
{
    const char* name;
    Label label;
    std::vector<std::string> texts; // by index, from 0
};

// Gives first followed by the texts "1" to "last"; for example numbered("Off", 62) gives 63 texts,
// "Off", "1", …, "62", one for each index from 0 to 62.
std::vector<std::string> numbered(std::string first, int last)
{
    std::vector<std::string> texts = {std::move(first)};
    for (int i = 1; i <= last; ++i)
        texts.push_back(std::to_string(i));
    return texts;
}

// One case per label function; each instantiates a test named after its name field, so the names
// must be unique and usable in a test name.
const LabelCase kLabels[] = {
    {"arpMode", arpModeIndexToString, {"Normal",    "Up",          "Walk Up",     "Climb Up",     "Trance 3",
                                       "Trance 4",  "Trance 3 Up", "Trance 4 Up", "Vastrello",    "Converge",
                                       "Pinky",     "Thumb",       "Brakkon",     "Continue",     "Lunerai",
                                       "Gratitude", "Ternarium",   "Random",      "Random Other", "Random Once"}},
    {"syncRateFilter", syncRateFilterIndexToString, {"All", "No Triplets", "Only Triplets"}},
    {"patternMode", patternModeIndexToString, {"Next", "Mute"}},
    {"pattern", patternIndexToString, numbered("Off", 62)},
    {"sequenceRepeats", sequenceRepeatsIndexToString, numbered("Inf", 16)},
    {"addBass", addBassIndexToString, {"Off", "-1oct", "-2oct", "-3oct"}},
    {"lfoSyncMode", lfoSyncModeIndexToString, {"Free", "Sync", "Beat"}},
    {"sequencerStepsPerBeat",
     sequencerStepsPerBeatIndexToString,
     {"Off", "4 bars", "2 bars", "1 bar", "1/2", "1/4", "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/64"}},
    {"coarse", coarseToString, numbered("0.5", 8)},
    {"delaySyncMode", delaySyncModeIndexToString, {"Free", "Sync"}},
};

// GoogleTest finds this by argument-dependent lookup and prints only the case name when a
// parameterised test fails, instead of the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelTest : public testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelTest, GivesTheTextOfEveryIndex)
{
    const LabelCase& c = GetParam();
    // Only indices 0 to texts.size() - 1 are checked here; indices beyond a list are covered by
    // the clamping test below.
    for (size_t i = 0; i < c.texts.size(); ++i)
        EXPECT_EQ(c.label(static_cast<int>(i)), c.texts[i]) << "index " << i;
}

// The lambda turns each case's name into the name of its test instance.
INSTANTIATE_TEST_SUITE_P(Functions, LabelTest, testing::ValuesIn(kLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelTest, IndexOutsideAListGivesTheNearestEntry)
{
    // An index below the list clamps to the first entry and one past the end clamps to the last,
    // as the three checks show.
    EXPECT_EQ(addBassIndexToString(-1), "Off");
    EXPECT_EQ(addBassIndexToString(4), "-3oct");
    EXPECT_EQ(arpModeIndexToString(20), "Random Once");
}

TEST(ArpConstantsTest, PlayModesAreCopiesOfTheNamedModes)
{
    using Modes = ZeloraDSP::ArpeggiatorPlayModes;
    // Listed in the same order as the arpMode labels, so that index i names the same mode in both.
    const ZeloraDSP::ArpeggiatorPlayMode* expected[] = {
        &Modes::Normal,    &Modes::Up,        &Modes::Walk,      &Modes::Climb,       &Modes::Trance3,
        &Modes::Trance4,   &Modes::Trance3Up, &Modes::Trance4Up, &Modes::Vastrello,   &Modes::Converge,
        &Modes::Pinky,     &Modes::Thumb,     &Modes::Brakkon,   &Modes::Continue,    &Modes::Lunerai,
        &Modes::Gratitude, &Modes::Ternarium, &Modes::Random,    &Modes::RandomOther, &Modes::RandomOnce};
    // Stops the test before the loop could read past the end of expected when the counts differ.
    ASSERT_EQ(arpModes.size(), std::size(expected));
    for (size_t i = 0; i < arpModes.size(); ++i)
    {
        EXPECT_EQ(arpModes[i].name, expected[i]->name);
        EXPECT_EQ(arpModes[i].mode, expected[i]->mode) << arpModes[i].name;
        EXPECT_EQ(arpModes[i].flags, expected[i]->flags) << arpModes[i].name;
        EXPECT_EQ(arpModes[i].groupSize, expected[i]->groupSize) << arpModes[i].name;
    }
}

// Writes each step of a pattern as 'x' when it plays and '.' when it rests; for example a pattern
// of play, play, rest gives "xx.".
std::string stepsOf(const ArpPattern& pattern)
{
    std::string steps;
    for (bool step : pattern)
        steps += step ? 'x' : '.';
    return steps;
}

TEST(ArpConstantsTest, RhythmPatterns)
{
    // 63 patterns match the Pattern parameter's range of 0 to 62.
    ASSERT_EQ(patternList.size(), 63u);
    EXPECT_EQ(stepsOf(patternList[0]), "x");
    EXPECT_EQ(stepsOf(patternList[1]), "xx.");
    EXPECT_EQ(stepsOf(patternList[20]), "x..x...");
    EXPECT_EQ(stepsOf(patternList[44]), "x..xx...");
    EXPECT_EQ(stepsOf(patternList[62]), "xxxxxxx.");

    // Every pattern starts on a played step, has 1 to 8 steps and is unique,
    // and they are listed by length.
    std::set<std::string> seen;
    // Starts at 1 so that the first pattern must have at least one step; after that each pattern
    // may be no shorter than the one before it.
    size_t length = 1;
    for (const ArpPattern& pattern : patternList)
    {
        const std::string steps = stepsOf(pattern);
        EXPECT_TRUE(pattern.front()) << steps;
        EXPECT_GE(pattern.size(), length) << steps;
        length = pattern.size();
        EXPECT_LE(length, 8u);
        // insert reports false for a step string it has already seen, which catches two patterns
        // with the same steps.
        EXPECT_TRUE(seen.insert(steps).second) << steps;
    }
}
} // namespace
