// The factory rows of the filter, phaser and time-stop displays: lists too
// short for the parameters a code reads throw, before anything is built.

#include <gtest/gtest.h>

#include "UI/Controls/ContainerBuilder.h"
#include "support/ControlRig.h"

namespace
{
using namespace ControlRig;

TEST(FilterDisplaysCatalogue, ShortLinkedListsThrow)
{
    Rig rig;
    ContainerBuilder builder;
    struct Case
    {
        int code;
        size_t linked;
    };
    for (const auto& c : {Case{9, 0}, Case{9, 1}, Case{11, 0}, Case{22, 0}})
    {
        const std::vector<ZeloraDSP::ParameterBase*> linked(c.linked, rig.parameter(kLevel));
        EXPECT_THROW(builder.build(rig.parameter(kLevel), "", c.code, linked, {}, {}), std::out_of_range)
            << c.code << " with " << c.linked;
    }
}
} // namespace
