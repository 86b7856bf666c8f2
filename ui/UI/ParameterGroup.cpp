/*
 * Defines the constructors and copy operations of a group's conditions and of the group itself.
 */
#include "UI/ParameterGroup.h"

ParameterGroup::StateParameter::StateParameter(int parameterIndex_, std::vector<int> acceptedValues_)
    : parameterIndex(parameterIndex_), acceptedValues(std::move(acceptedValues_))
{
}

// std::atomic cannot be copied, so the value is carried over by an explicit load; relaxed order
// suffices because only the value itself moves.
ParameterGroup::StateParameter::StateParameter(const StateParameter& other)
    : parameterIndex(other.parameterIndex),
      acceptedValues(other.acceptedValues),
      currentValue(other.currentValue.load(std::memory_order_relaxed))
{
}

ParameterGroup::StateParameter& ParameterGroup::StateParameter::operator=(const StateParameter& other)
{
    parameterIndex = other.parameterIndex;
    acceptedValues = other.acceptedValues;
    currentValue.store(other.currentValue.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

ParameterGroup::ParameterGroup(std::vector<StateParameter> conditions_, std::vector<int> parameters_, bool anyOf_)
    : conditions(std::move(conditions_)), parameters(std::move(parameters_)), anyOf(anyOf_)
{
}
