#pragma once

#include <atomic>
#include <vector>

// Controls greyed unless the group's conditions hold (GroupRules evaluates
// it). Created by a design or a section; whoever created it says who deletes it.
//
// Threads: currentValue and dirty are written by the parameter listener on
// whichever thread a change arrives (the audio thread under automation) and
// read and cleared by the editor timer, so both are atomic words. Everything
// else is set at construction and only read afterwards.
class ParameterGroup
{
public:
    // One condition: the parameter's integer value must be among
    // acceptedValues; with an empty list, non-zero (all-of group) or above
    // zero (any-of group).
    class StateParameter
    {
    public:
        StateParameter(int parameterIndex, std::vector<int> acceptedValues);
        // Copies take the value as it is now: designs build their lists
        // from initialiser lists, which copy.
        StateParameter(const StateParameter& other);
        StateParameter& operator=(const StateParameter& other);

        int parameterIndex;
        std::vector<int> acceptedValues;
        std::atomic<int> currentValue{0};
    };

    ParameterGroup(std::vector<StateParameter> conditions, std::vector<int> parameters, bool anyOf);

    std::vector<StateParameter> conditions;
    std::vector<int> parameters; // the controls the group greys
    bool anyOf;                  // one holding condition suffices
    std::atomic<bool> dirty{false};

private:
    ParameterGroup(const ParameterGroup&) = delete;
    ParameterGroup& operator=(const ParameterGroup&) = delete;
};
