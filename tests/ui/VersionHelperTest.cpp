// Version texts: parsing, numeric comparison, and which fetched texts count
// as versions at all.

#include <gtest/gtest.h>

#include "UI/VersionHelper.h"
#include "support/ScopedCommaLocale.h"

namespace
{
TEST(VersionHelper, ParsesThreePartsAndZeroesMissingOnes)
{
    // One input text and the three numbers that parse must leave.
    struct Case
    {
        const char* text;
        int parts[3];
    };
    // Missing parts become 0, nothing after a part that is not a number is kept ("1.x.3" gives 1,
    // 0, 0), and a dash splits parts just as a point does.
    const Case cases[] = {
        {"1.3.0", {1, 3, 0}}, {"1.10.2", {1, 10, 2}}, {"2", {2, 0, 0}},     {"1.4", {1, 4, 0}},
        {"", {0, 0, 0}},      {"abc", {0, 0, 0}},     {"1.x.3", {1, 0, 0}}, {"3-2-1", {3, 2, 1}},
    };
    for (const auto& c : cases)
    {
        // -7 in every slot shows up any part that parse leaves unwritten.
        int parts[3] = {-7, -7, -7};
        VersionHelper::parse(parts, c.text);
        EXPECT_EQ(parts[0], c.parts[0]) << c.text;
        EXPECT_EQ(parts[1], c.parts[1]) << c.text;
        EXPECT_EQ(parts[2], c.parts[2]) << c.text;
    }
}

TEST(VersionHelper, ComparesPartsAsNumbers)
{
    // "1.10.0" counting as newer than "1.3.0" shows that parts compare as integers, not as text;
    // "1.3" equals "1.3.0", so it is not newer.
    for (const char* newer : {"1.3.1", "1.10.0", "2.0.0", "1.4"})
        EXPECT_TRUE(VersionHelper::lessThanVersion("1.3.0", newer)) << newer;
    for (const char* notNewer : {"1.3.0", "1.2.9", "0.9.9", "1.3"})
        EXPECT_FALSE(VersionHelper::lessThanVersion("1.3.0", notNewer)) << notNewer;
}

// A host's global locale that groups thousands with a point ("1.300").
TEST(VersionHelper, ReadsTheSamePartsUnderAHostsLocale)
{
    // Both the C and the C++ global locale are switched for the scope; parse must still read 1, 3
    // and 0.
    TestSupport::ScopedCommaLocale comma(TestSupport::ScopedCommaLocale::cAndCppLocales);
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    int parts[3] = {-7, -7, -7};
    VersionHelper::parse(parts, "1.3.0");
    EXPECT_EQ(parts[0], 1);
    EXPECT_EQ(parts[1], 3);
    EXPECT_EQ(parts[2], 0);
    EXPECT_TRUE(VersionHelper::lessThanVersion("1.3.0", "1.10.0"));
}

TEST(VersionHelper, OnlyDottedIntegersAreVersions)
{
    // Surrounding spaces and line breaks are accepted; four parts, empty parts, signs, a prefix,
    // extra words, inner spaces, commas and a ten-digit part are not.
    for (const char* version : {"1.3.1", "1.3.1\n", " 2.0.0\r\n", "7", "1.10", "0.0.0", "123456789.1.1"})
        EXPECT_TRUE(VersionHelper::isVersion(version)) << version;
    for (const char* other : {"", " \n", "404 page not found", "<html>", "1.3.1.4", "1..3", ".1.3", "1.3.", "v1.3.1",
                              "-1.3.1", "1.3.1 beta", "1 .3.1", "1234567890.0.0", "1,3,1"})
        EXPECT_FALSE(VersionHelper::isVersion(other)) << other;
}
} // namespace
