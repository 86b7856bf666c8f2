// The factory rows of the dynamics and shaper displays that read a fixed
// number of linked parameters: lists too short for them throw before
// anything is built, as does a multiband list of other than 6 or 12.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "support/ControlRig.h"

namespace
{
using namespace ControlRig;

TEST(DynamicsCatalogue, ShortOrOddLinkedListsThrow)
{
    Rig rig;
    ContainerBuilder builder;
    struct Case
    {
        int code;
        int parameter;
        size_t linked;
    };
    const Case cases[] = {
        {21, kLevel, 1},
        {26, kLevel, 0},
        {27, kLevel, 1},
        {29, kCompressorView, 1},
        {31, kActivity, 1},
        {30, kBandsView, 5},
        {30, kBandsView, 7},
        {30, kBandsView, 13},
        // Thrown whatever the kind of the parameter, as the other short rows.
        {29, kLevel, 0},
        {30, kLevel, 0},
    };
    for (const auto& c : cases)
    {
        const std::vector<ZeloraDSP::ParameterBase*> linked(c.linked, rig.parameter(kGain));
        EXPECT_THROW(builder.build(rig.parameter(c.parameter), "", c.code, linked, {}, {}), std::out_of_range)
            << c.code << " with " << c.linked;
    }
}
} // namespace
