// The parameter listener of the group rules runs on the audio thread under
// host automation: it must not allocate.

#include <gtest/gtest.h>

#include "UI/GroupRules.h"
#include "support/CountingAllocator.h"

namespace
{
// Every parameter reads 0, and only indices 0 to 2 match their ids, so "Unknown" matches no
// parameter.
class Parameters : public GroupRules::Parameters
{
public:
    float getParameterValue(int) override { return 0.0f; }
    bool idMatchesParameter(const juce::String& id, int index) const override
    {
        return index >= 0 && index < 3 && ids[index] == id;
    }
    const juce::String ids[3] = {"Alpha", "Beta", "Gamma"};
};

TEST(GroupRulesAllocation, ParameterChangesAllocateNothing)
{
    Parameters parameters;
    std::map<int, UIContainer*> controls;
    ParameterGroup state({{0, {}}}, {1, 2}, false);
    ParameterGroup rule({{1, {0, 2}}, {2, {}}}, {0}, true);
    MutableGroup swap{2, {{0}, {1}}};
    GroupRules rules(parameters, controls);
    rules.setGroups({&state, &rule}, {&swap});

    // The names cycle through all three known ids and one unknown, and the values cycle through 0,
    // 1 and 2.
    const juce::String changed[] = {"Alpha", "Beta", "Gamma", "Unknown"};
    // Zeroed just before the counted scope, so the allocations made while setting up do not count.
    CountingAllocator::allocations = 0;
    {
        CountingAllocator::Scope counted;
        for (int i = 0; i < 1000; ++i)
            rules.parameterChanged(changed[i % 4], static_cast<float>(i % 3));
    }
    EXPECT_EQ(CountingAllocator::allocations.load(), 0);
    // The dirty flags show the changes reached every group, so zero allocations cannot come from a
    // listener that did nothing.
    EXPECT_TRUE(state.dirty.load());
    EXPECT_TRUE(rule.dirty.load());
    EXPECT_TRUE(swap.dirty.load());
}
} // namespace
