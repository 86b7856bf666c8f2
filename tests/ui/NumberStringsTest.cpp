// Number texts that states, preset files and entries hold: the texts JUCE
// writes in the "C" locale, whatever locale the host has set since.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include "Processors/NumberStrings.h"
#include "support/ScopedCommaLocale.h"

namespace
{
using Scope = TestSupport::ScopedCommaLocale::Scope;

// Both sides of every size class JUCE stores apart (exponent, whole, 10 to
// 20 decimals), the edges themselves, zeros, floats as parameters hold them,
// and random doubles over many decades.
std::vector<double> sampleValues()
{
    // The fixed samples sit on both sides of JUCE's switch points, such as 9.9999e-5 against 1e-4
    // and 999999.9 against 1e6. The float literals keep their float rounding once widened to
    // double.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -10.0,
                                  364.0,
                                  1e6,
                                  999999.9,
                                  1e-5,
                                  1.00001e-5,
                                  0.1,
                                  0.01,
                                  0.001,
                                  1e-4,
                                  9.9999e-5,
                                  10.0,
                                  100.0,
                                  1000.0,
                                  1e4,
                                  1e5,
                                  0.76378,
                                  10.01,
                                  10691.01,
                                  1234.5678901234567,
                                  0.0012345678901234567,
                                  1.2345678901234567e15,
                                  -3.7e-27,
                                  1e40,
                                  2147483647.5,
                                  130.135f,
                                  0.996f,
                                  21940.3f,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // A fixed seed gives the same 8000 random values on every run, so a failure can be reproduced.
    juce::Random random(5);
    for (int i = 0; i < 4000; ++i)
    {
        // Magnitudes span 10^-8 to 10^8, scaled again by a random fraction and given a random
        // sign. The second value in each round is a float between -100 and 100.
        const double magnitude = std::pow(10.0, random.nextDouble() * 16.0 - 8.0);
        values.push_back((random.nextBool() ? 1.0 : -1.0) * magnitude * random.nextDouble());
        values.push_back(static_cast<float>(random.nextDouble() * 200.0 - 100.0));
    }
    return values;
}

struct Texts
{
    // fixed holds six texts per value, for 1 to 6 decimals, so value i with d decimals sits at
    // index i * 6 + d - 1.
    std::vector<juce::String> plain, fixed, serialised;
};

// The texts of the values by three formatters: plain, with 1 to 6 decimals,
// serialised.
template <typename Plain, typename Fixed, typename Serialised>
Texts textsBy(const std::vector<double>& values, Plain plain, Fixed fixed, Serialised serialised)
{
    Texts t;
    for (double v : values)
    {
        t.plain.push_back(plain(v));
        for (int decimals = 1; decimals <= 6; ++decimals)
            t.fixed.push_back(fixed(v, decimals));
        t.serialised.push_back(serialised(v));
    }
    return t;
}

// JUCE's own texts, to be taken in the "C" locale.
Texts juceTexts(const std::vector<double>& values)
{
    return textsBy(
        values, [](double v) { return juce::String(v); }, [](double v, int d) { return juce::String(v, d); },
        [](double v) { return juce::var(v).toString(); });
}

Texts ownTexts(const std::vector<double>& values)
{
    return textsBy(values, NumberStrings::plain, NumberStrings::fixed, NumberStrings::serialised);
}

void expectSameTexts(const std::vector<double>& values, const Texts& expected, const Texts& actual)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        // The trace prints the value with 20 decimals in scientific form, enough to tell apart
        // values that print alike.
        SCOPED_TRACE(juce::String(values[i], 20, true).toStdString());
        ASSERT_EQ(actual.plain[i], expected.plain[i]);
        ASSERT_EQ(actual.serialised[i], expected.serialised[i]);
        for (size_t d = 0; d < 6; ++d)
            ASSERT_EQ(actual.fixed[i * 6 + d], expected.fixed[i * 6 + d]) << (d + 1) << " decimals";
    }
}

TEST(NumberStrings, WriteWhatJuceWritesInTheCLocaleUnderEveryLocale)
{
    const auto values = sampleValues();
    // These are taken before any locale is switched, so they are the texts JUCE writes in the "C"
    // locale.
    const auto expected = juceTexts(values);
    // A few that JUCE's own tests of its stored form give.
    EXPECT_EQ(NumberStrings::serialised(364.0), "364.0");
    EXPECT_EQ(NumberStrings::serialised(1e7), "1.0e7");
    EXPECT_EQ(NumberStrings::serialised(0.00000012345678901234567), "1.234567890123457e-7");
    EXPECT_EQ(NumberStrings::serialised(-12345.678901234567), "-12345.67890123457");
    // Checked first with the process locale untouched, then under each comma-locale scope.
    expectSameTexts(values, expected, ownTexts(values));

    for (const auto scope : {Scope::cLocale, Scope::cAndCppLocales})
    {
        SCOPED_TRACE(scope == Scope::cLocale ? "setlocale" : "std::locale::global");
        TestSupport::ScopedCommaLocale comma(scope);
        ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
        if (scope == Scope::cAndCppLocales)
        {
            // JUCE's own var text must differ under the C++ global locale. Otherwise the comma
            // locale is not in effect and the comparison below would prove nothing.
            ASSERT_NE(juce::var(1234.5).toString(), "1234.5") << "JUCE itself follows the global locale now";
        }
        expectSameTexts(values, expected, ownTexts(values));
    }
}

TEST(NumberStrings, DoublePropertiesAtAnyDepthBecomeTheirStoredText)
{
    juce::ValueTree tree("Parameters");
    tree.setProperty("modified", true, nullptr);
    tree.setProperty("ratio", 0.25, nullptr);
    juce::ValueTree parameter("PARAM");
    parameter.setProperty("id", "Gate", nullptr);
    parameter.setProperty("value", 130.13499450683594, nullptr);
    parameter.setProperty("steps", 16, nullptr);
    juce::ValueTree inner("EXTRA");
    inner.setProperty("value", 1e-7, nullptr);
    parameter.appendChild(inner, nullptr);
    tree.appendChild(parameter, nullptr);
    // The reference XML is written before the comma locale is set.
    const auto expectedXml = tree.toXmlString();

    TestSupport::ScopedCommaLocale comma(Scope::cAndCppLocales);
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
    // JUCE's XML differs under the comma locale, so equality after serialiseDoubles shows that the
    // conversion itself restores it, nested EXTRA child included.
    ASSERT_NE(tree.toXmlString(), expectedXml) << "JUCE alone writes commas now";
    NumberStrings::serialiseDoubles(tree);
    EXPECT_EQ(tree.toXmlString(), expectedXml);
    // Only doubles are rewritten: the bool and int properties keep their types.
    EXPECT_TRUE(tree.getProperty("modified").isBool());
    EXPECT_TRUE(parameter.getProperty("steps").isInt());
    EXPECT_EQ(parameter.getProperty("value").toString(), "130.1349945068359");
    EXPECT_EQ(inner.getProperty("value").toString(), "1.0e-7");
}
} // namespace
