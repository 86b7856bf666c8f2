#pragma once

#include <atomic>
#include <vector>

// Controls that share slots, swapped by a state parameter: while its integer
// value is v, the controls of parameterLists[v] are shown and those of the
// other lists hidden (GroupRules applies it).
//
// Threads: selected and dirty are written by the parameter listener on any
// thread and read and cleared by the editor timer, so both are atomic words
// (which also makes a group impossible to copy: designs create them with
// new MutableGroup{state, {{...}, {...}}}).
struct MutableGroup
{
    int stateParameter = -1;                      // parameter index
    std::vector<std::vector<int>> parameterLists; // one list per state value, value 0 first
    std::atomic<bool> dirty{false};
    std::atomic<int> selected{0}; // the state value last seen
};
