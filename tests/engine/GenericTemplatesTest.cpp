/*
 * Tests the GenericTemplates mappings between normalised values and user values in both
 * directions. It also checks how they clip outside [0, 1] and [min, max], and the constant buffers
 * beside them. Each mapping converts an array in place, so mapOne wraps a single float to read one
 * result.
 */
#include "GenericTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using Mapping = void (*)(float, float, float*, unsigned long);

float mapOne(Mapping mapping, float min, float max, float value)
{
    mapping(min, max, &value, 1);
    return value;
}

// One mapping pair with its range and a normalised value that must map to value. For powThree on
// 20..4000 that is 20 + 3980 × 0.5³ = 517.5. For squareRoot on -90..0 it is -90 + 90 × √0.25 =
// -45.
struct MappingCase
{
    const char* name;
    Mapping toValue;
    Mapping toNormalised;
    float min, max;
    float normalised, value;
};

// Normalised value and user value of each pair, both ways.
const MappingCase kMappings[] = {
    {"powThree", GenericTemplates::powThree, GenericTemplates::invertPowThree, 20, 4000, 0.5f, 517.5f},
    // powFour raises to 3 as well: 20 + 3980 * 0.125.
    {"powFour", GenericTemplates::powFour, GenericTemplates::invertPowFour, 20, 4000, 0.5f, 517.5f},
    {"powThreeLfoRate", GenericTemplates::powThree, GenericTemplates::invertPowThree, 0.015625f, 40, 0.25f,
     0.015625f + (40 - 0.015625f) / 64},
    {"squareRoot", GenericTemplates::squareRoot, GenericTemplates::invertSquareRoot, -90, 0, 0.25f, -45},
    {"squareRootEnds", GenericTemplates::squareRoot, GenericTemplates::invertSquareRoot, -90, 0, 1, 0},
    // One octave per half of the range between 110 and 440 Hz.
    {"frequencies", GenericTemplates::ratioToFrequencies, GenericTemplates::frequenciesToRatio, 110, 440, 0.5f, 220},
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MappingTest : public testing::TestWithParam<MappingCase>
{
};

TEST_P(MappingTest, MapsBothWays)
{
    const MappingCase& c = GetParam();
    // The forward tolerance scales with the range: 1e-4 × 3980 ≈ 0.4 for 20..4000, and 0.009 for
    // -90..0.
    EXPECT_NEAR(mapOne(c.toValue, c.min, c.max, c.normalised), c.value, 1e-4f * (c.max - c.min));
    EXPECT_NEAR(mapOne(c.toNormalised, c.min, c.max, c.value), c.normalised, 1e-5f);
    EXPECT_NEAR(mapOne(c.toValue, c.min, c.max, 0.0f), c.min, 1e-3f);
}

TEST_P(MappingTest, ClipsOutsideTheRange)
{
    const MappingCase& c = GetParam();
    // Inputs beyond either end must give exactly the result of that end, and values beyond the
    // range must map back to 0 or 1.
    EXPECT_EQ(mapOne(c.toValue, c.min, c.max, 1.5f), mapOne(c.toValue, c.min, c.max, 1.0f));
    EXPECT_EQ(mapOne(c.toValue, c.min, c.max, -0.5f), mapOne(c.toValue, c.min, c.max, 0.0f));
    EXPECT_NEAR(mapOne(c.toNormalised, c.min, c.max, c.max + 100), 1.0f, 1e-6f);
    EXPECT_NEAR(mapOne(c.toNormalised, c.min, c.max, c.min - 100), 0.0f, 1e-6f);
}

// Names each instance after its case, as in Pairs/MappingTest.MapsBothWays/powThree.
INSTANTIATE_TEST_SUITE_P(Pairs, MappingTest, testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GenericTemplatesTest, PowFourKeepsTheCubicExponent)
{
    EXPECT_EQ(mapOne(GenericTemplates::powFour, 20, 4000, 0.5f), 517.5f);
    EXPECT_EQ(mapOne(GenericTemplates::powFour, 20, 4000, 0.5f), mapOne(GenericTemplates::powThree, 20, 4000, 0.5f));
}

TEST(GenericTemplatesTest, ConstantBuffersHoldTheirValuesThroughout)
{
    struct Case
    {
        const char* name;
        const Buffer<float>& buffer;
        float value;
    };
    const Case cases[] = {
        {"three", GenericTemplates::three, 3.0f},
        {"invertThree", GenericTemplates::invertThree, 1.0f / 3.0f},
        {"four", GenericTemplates::four, 3.0f}, // 3, not 4
        {"invertFour", GenericTemplates::invertFour, 1.0f / 3.0f},
        {"workBuf", GenericTemplates::workBuf, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.buffer.data, nullptr);
        // Each constant buffer holds 4096 entries, all equal to its value; powFour's buffers hold
        // 3 and 1/3, like powThree's.
        ASSERT_EQ(c.buffer.size, 4096u);
        EXPECT_EQ(std::count(c.buffer.data, c.buffer.data + c.buffer.size, c.value), 4096);
    }
}

// Runs longer than the exponent buffers are converted whole, not past them.
TEST(GenericTemplatesTest, ConvertsMoreValuesThanOneBuffer)
{
    // Three full buffers plus seven values, so a conversion that handled only one buffer's worth
    // would leave most values at 0.5. The round trip must land within 1e-6 of 0.5.
    const unsigned long count = 3 * GenericTemplates::kBufferSize + 7;
    std::vector<float> values(count, 0.5f);
    GenericTemplates::powThree(20, 4000, values.data(), count);
    for (float v : values)
        ASSERT_EQ(v, 517.5f);
    GenericTemplates::invertPowThree(20, 4000, values.data(), count);
    for (float v : values)
        ASSERT_NEAR(v, 0.5f, 1e-6f);
}
} // namespace
