// Number texts under a host's locale with a decimal comma: the same digits,
// rounding and point as printf gives in the "C" locale.

#include "Common/Parameters/NumberText.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/ScopedCommaLocale.h"

using namespace ZeloraDSP;

namespace
{
// The precision goes in through the * of the format. The text follows whatever locale is current,
// which is why the expected texts are made before the comma locale is set.
std::string printfText(double v, int decimals, const char* format = "%.*f")
{
    char text[512];
    std::snprintf(text, sizeof text, format, decimals, v);
    return text;
}

// Whole numbers, halves that round to even or away, values just beside a
// rounding edge, tiny and huge ones, the float values the parameters hold.
std::vector<double> sampleValues()
{
    // 0.125 and 0.375 are exact binary halves at two decimals, while 0.05, 0.15 and 999.4999 are
    // not exact, so they round by their true binary value.
    std::vector<double> values = {0.0,     -0.0,    0.5,   1.5,      2.5,     -2.5,  0.125,  0.375,
                                  0.05,    0.15,    999.5, 999.4999, 1e-7,    -1e-7, 1e20,   -3.4e38,
                                  1.0 / 3, 2.0 / 3, 24.0,  -24.0,    21940.3, 0.996, -0.996, 7.0};
    // Float steps through several decades of both signs, as parameters hold them.
    for (float v = 0.001f; v < 30000.0f; v = v * 1.37f + 0.0731f)
    {
        // Each float is widened to double, so the exact float values a parameter holds are what
        // get formatted.
        values.push_back(v);
        values.push_back(-v);
    }
    return values;
}

// Expected texts are made in the C locale first, then every value from 0 to 20 decimals is
// compared under the comma locale in all three forms.
TEST(NumberText, WritesThePrintfTextOfTheCLocaleUnderACommaLocale)
{
    const auto values = sampleValues();
    std::vector<std::string> expected, general, scientific;
    for (double v : values)
        for (int decimals = 0; decimals <= 20; ++decimals)
        {
            expected.push_back(printfText(v, decimals));
            // printf treats a %g precision of 0 as 1, so the reference uses at least 1. The case
            // with 0 is checked on its own below.
            general.push_back(printfText(v, std::max(decimals, 1), "%.*g"));
            scientific.push_back(printfText(v, decimals, "%.*e"));
        }

    TestSupport::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    // This proves the locale switch reaches printf. Without it, the comparison would pass even if
    // nothing changed.
    ASSERT_EQ(printfText(0.5, 1), "0,5") << "printf itself writes a comma now";

    size_t i = 0;
    for (double v : values)
        for (int decimals = 0; decimals <= 20; ++decimals, ++i)
        {
            ASSERT_EQ(NumberText::fixed(v, decimals), expected[i]) << v << " with " << decimals;
            char buffer[512];
            // The buffer form returns the length of the full text, which must match the expected
            // string's size.
            ASSERT_EQ(NumberText::fixed(buffer, sizeof buffer, v, decimals), expected[i].size());
            ASSERT_EQ(std::string(buffer), expected[i]) << v << " with " << decimals;
            ASSERT_EQ(NumberText::general(v, std::max(decimals, 1)), general[i]) << v << " with " << decimals;
            ASSERT_EQ(NumberText::scientific(v, decimals), scientific[i]) << v << " with " << decimals;
        }
    EXPECT_EQ(NumberText::general(130.135, 6), "130.135");
    EXPECT_EQ(NumberText::general(1e-7, 6), "1e-07");
    // A precision of 0 acts as one significant digit: 0.25 becomes "0.2", rounding half to even.
    EXPECT_EQ(NumberText::general(0.25, 0), "0.2") << "no significant digits count as one";
    EXPECT_EQ(NumberText::scientific(-1234.5, 3), "-1.234e+03");
}

// 2.5 and 3.5 round to even, -0.0 and -0.001 keep their sign, 0.1 at 25 decimals shows its binary
// digits, a negative decimal count acts as 0, and infinities print as inf.
TEST(NumberText, RoundsAndLimitsAsPrintfDoes)
{
    TestSupport::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    for (const auto& c :
         {Case{0.125, 2, "0.12"}, Case{0.375, 2, "0.38"}, Case{2.5, 0, "2"}, Case{3.5, 0, "4"}, Case{-0.0, 1, "-0.0"},
          Case{-0.001, 2, "-0.00"}, Case{24.0, 2, "24.00"}, Case{0.1, 25, "0.10000000000000000555"}, Case{7.0, -3, "7"},
          Case{3.4e38, 0, "339999999999999996123846586046231871488"},
          Case{std::numeric_limits<double>::infinity(), 1, "inf"},
          Case{-std::numeric_limits<double>::infinity(), 1, "-inf"}})
        EXPECT_EQ(NumberText::fixed(c.value, c.decimals), c.text) << c.value;
}

// As with snprintf, the return value is the full length, here 8 for "-1234.57". Only size minus
// one characters are written before the terminator, so size 1 writes just the terminator, and a
// null buffer of size 0 only measures.
TEST(NumberText, ABufferTooShortKeepsTheStartAsSnprintfDoes)
{
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(NumberText::fixed(buffer, sizeof buffer, -1234.5678, 2), 8u);
    EXPECT_STREQ(buffer, "-123");
    EXPECT_EQ(NumberText::fixed(buffer, 1, 5.0, 0), 1u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(NumberText::fixed(nullptr, 0, 5.25, 2), 4u);
}

// Every kind of value text a parameter writes, under a comma locale.
TEST(NumberText, ParameterTextsKeepThePoint)
{
    TestSupport::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    struct Case
    {
        float min, max;
        ParameterUnit unit;
        std::vector<ParameterFlags> flags;
        float value;
        const char* text;
    };
    // The cases show the unit deciding the text: 2500 ms prints as "2.5s", the rate flag switches
    // seconds to two-decimal Hz, and ranges within ±1 drop the leading zero and use two decimals,
    // so 0.996 prints as "1.00".
    const Case cases[] = {
        {0, 10, kUnitNumber, {}, 2.75f, "2.8"},
        {-24, 24, kUnitSemitones, {}, 7.0f, "7.0"},
        {0, 10, kUnitSeconds, {}, 1.5f, "1.5s"},
        {20, 4000, kUnitMilliseconds, {}, 2500.0f, "2.5s"},
        {0.01f, 100, kUnitRate, {}, 1.0f, "1.0s"},
        {0.01f, 100, kUnitRate, {kFlagRateInHz}, 1.0f, "1.00Hz"},
        {-20, 20000, kUnitHz, {}, 9.4f, "9.4Hz"},
        {0, 360, kUnitDegreesPlain, {}, 45.0f, "45.0"},
        {-0.95f, 0.95f, kUnitNumber, {}, -0.5f, "-.50"},
        {-0.95f, 0.95f, kUnitNumber, {}, 0.25f, ".25"},
        {-0.999f, 0.999f, kUnitNumber, {}, 0.996f, "1.00"},
    };
    for (const auto& c : cases)
    {
        Parameter p(0, "P", c.min, c.max, c.min, c.unit, c.flags, 1.0f);
        EXPECT_EQ(p.stringFromValue(c.value), c.text);
    }

    // For a table parameter the value is an index into the entry list, and the text is that entry
    // in its shortest form: index 1 prints "2", index 3 prints "0.0625".
    Parameter table(0, "T", ParameterTemplate({0.125f, 2.0f, -8.0f, 0.0625f}, {}, nullptr), 0.0f, 0);
    const char* entries[] = {"0.125", "2", "-8", "0.0625"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table.stringFromValue(static_cast<float>(i)), entries[i]);
}
} // namespace
