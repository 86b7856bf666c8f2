// Group values cross from the thread that changes parameters (the audio
// thread under automation) to the editor timer. A change that lands while
// the timer applies a group must not be lost: once both stop, one more tick
// shows the verdict of the last value. Also run under ThreadSanitizer.

#include <atomic>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include "UI/GroupRules.h"
#include "gui/Editor/GroupRulesRig.h"

namespace
{
using TestSupport::ControlSet;
using TestSupport::FakeParameters;

TEST(GroupRulesThread, ChangesDuringTicksAreNeverLost)
{
    // Many controls per group make applying a group take long, so the last
    // change often lands while the timer is in the middle of it.
    constexpr int kControls = 1000;
    std::vector<int> greyed(kControls), listA(kControls), listB(kControls);
    std::iota(greyed.begin(), greyed.end(), 100);
    std::iota(listA.begin(), listA.end(), 100 + kControls);
    std::iota(listB.begin(), listB.end(), 100 + 2 * kControls);
    std::vector<int> all;
    for (const auto* list : {&greyed, &listA, &listB})
        all.insert(all.end(), list->begin(), list->end());
    ControlSet controls(all);
    FakeParameters parameters(3);

    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE(round);
        ParameterGroup sectionState({{1, {}}}, greyed, false);
        MutableGroup swap{2, {listA, listB}};
        GroupRules rules(parameters, controls.map);
        rules.setGroups({&sectionState}, {&swap});
        rules.initParameterGroups();

        // Odd rounds end with the state on and list B shown, even rounds
        // with the state off and list A.
        const int flips = 3000 + round;
        std::atomic<bool> started{false}, done{false};
        std::thread automation([&] {
            started = true;
            for (int i = 0; i <= flips; ++i)
            {
                rules.parameterChanged("P1", static_cast<float>(i % 2));
                rules.parameterChanged("P2", static_cast<float>(i % 2));
            }
            done = true;
        });
        while (!started)
            std::this_thread::yield();
        while (!done)
            rules.updateAllParameterGroups();
        automation.join();

        rules.updateAllParameterGroups();
        const bool on = flips % 2 == 1;
        EXPECT_EQ(controls[greyed.front()].isGrey, !on);
        EXPECT_EQ(controls[greyed.back()].isGrey, !on);
        EXPECT_EQ(controls[listA.back()].isVisible(), !on);
        EXPECT_EQ(controls[listB.back()].isVisible(), on);
    }
}
} // namespace
