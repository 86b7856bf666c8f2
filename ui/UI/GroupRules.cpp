/*
 * Decides which controls are greyed and which of the controls sharing a slot are shown, from the
 * integer values of parameters. setGroups fixes the group lists once and sets ready; after that,
 * parameterChanged may run on any thread and stores values into atomic cells and marks their
 * groups dirty. On the message thread, updateAllParameterGroups applies only the dirty groups to
 * the controls that findControl looks up. initParameterGroups reads every value directly and
 * applies it. Values read at init are rounded and values reported by a change are truncated, so
 * for a fractional value the two paths can differ.
 */
#include "UI/GroupRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Common/Parameters/IndexRounding.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "UI/Section.h"

namespace
{
// A float that is already a whole number (or close) as an int, without the
// undefined behaviour of casting NaN or values beyond the int range.
int toInt(float truncated)
{
    // NaN becomes 0 because casting it to int is undefined.
    if (std::isnan(truncated))
        return 0;
    constexpr float lowest = static_cast<float>(std::numeric_limits<int>::min());
    // 2^31 itself does not fit in an int, so the clamp stops at the float just below it. The
    // lowest int, -2^31, is exactly representable.
    constexpr float highest = 2147483520.0f; // the largest float below 2^31
    return static_cast<int>(std::clamp(truncated, lowest, highest));
}

int truncated(float value)
{
    // Rounds toward zero, e.g. -1.7 gives -1.
    return toInt(std::trunc(value));
}

int rounded(float value)
{
    return toInt(ZeloraDSP::roundToIndex(value));
}
} // namespace

GroupRules::GroupRules(Parameters& parameters_, const std::map<int, UIContainer*>& controls_)
    : parameters(parameters_), controls(controls_)
{
}

std::vector<ParameterGroup*> GroupRules::collectGroups(PluginDesign& design)
{
    std::vector<ParameterGroup*> result;
    // Null pages are skipped. Section groups come first in page order, then the design's own
    // groups.
    for (auto* page : design.pages)
    {
        if (page == nullptr)
            continue;
        for (const auto& entry : page->sections)
            if (entry.section != nullptr && entry.section->stateGroup != nullptr)
                result.push_back(entry.section->stateGroup);
    }
    for (auto* group : design.getParameterGroups())
        if (group != nullptr)
            result.push_back(group);
    return result;
}

void GroupRules::setGroups(std::vector<ParameterGroup*> newGroups, std::vector<MutableGroup*> newMutableGroups)
{
    jassert(!ready.load());
    // jassert is compiled out of release builds; there, this return keeps lists that other threads
    // may already be reading.
    if (ready.load(std::memory_order_acquire))
        return; // the lists are read by other threads from now on
    // Nulls are dropped here so that every loop below can dereference without a check.
    std::erase(newGroups, nullptr);
    std::erase(newMutableGroups, nullptr);
    groups = std::move(newGroups);
    mutableGroups = std::move(newMutableGroups);
    // This release store pairs with the acquire load in parameterChanged, so a thread that sees
    // ready also sees the complete lists.
    ready.store(true, std::memory_order_release);
}

void GroupRules::initParameterGroups()
{
    for (auto* group : groups)
    {
        for (auto& condition : group->conditions)
            condition.currentValue.store(rounded(parameters.getParameterValue(condition.parameterIndex)),
                                         std::memory_order_relaxed);
        group->dirty.store(true, std::memory_order_release);
    }
    for (auto* group : mutableGroups)
    {
        group->selected.store(rounded(parameters.getParameterValue(group->stateParameter)), std::memory_order_relaxed);
        group->dirty.store(true, std::memory_order_release);
    }
    // Applied at once instead of waiting for the timer.
    updateAllParameterGroups();
}

void GroupRules::parameterChanged(const juce::String& id, float value)
{
    // Changes reported before setGroups are dropped; initParameterGroups reads every value afresh.
    if (!ready.load(std::memory_order_acquire))
        return;
    // Converted once for every group.
    const int whole = truncated(value);
    for (auto* group : groups)
    {
        for (auto& condition : group->conditions)
        {
            if (parameters.idMatchesParameter(id, condition.parameterIndex))
            {
                condition.currentValue.store(whole, std::memory_order_relaxed);
                group->dirty.store(true, std::memory_order_release);
                // Only the first matching condition of a group is updated, but later groups are
                // still searched.
                break;
            }
        }
    }
    for (auto* group : mutableGroups)
    {
        if (parameters.idMatchesParameter(id, group->stateParameter))
        {
            group->selected.store(whole, std::memory_order_relaxed);
            group->dirty.store(true, std::memory_order_release);
            // Only the first mutable group on this parameter takes the value.
            break;
        }
    }
}

void GroupRules::updateAllParameterGroups()
{
    for (auto* group : groups)
        updateParameterGroup(*group);
    for (auto* group : mutableGroups)
        updateMutableGroup(*group);
}

bool GroupRules::conditionHolds(const ParameterGroup::StateParameter& condition, bool anyOf)
{
    const int value = condition.currentValue.load(std::memory_order_relaxed);
    // With no accepted values, any-of needs a positive value and all-of any nonzero one. For
    // example, -1 holds for all-of but not for any-of.
    if (condition.acceptedValues.empty())
        return anyOf ? value > 0 : value != 0;
    return std::find(condition.acceptedValues.begin(), condition.acceptedValues.end(), value)
           != condition.acceptedValues.end();
}

bool GroupRules::isActive(const ParameterGroup& group)
{
    // With no conditions, any_of returns false and all_of returns true.
    const auto holds = [&group](const auto& condition) { return conditionHolds(condition, group.anyOf); };
    if (group.anyOf)
        return std::any_of(group.conditions.begin(), group.conditions.end(), holds);
    return std::all_of(group.conditions.begin(), group.conditions.end(), holds);
}

void GroupRules::updateParameterGroup(ParameterGroup& group)
{
    // Clean first: a value stored after this exchange marks the group dirty
    // again, so the next tick sees it.
    if (!group.dirty.exchange(false, std::memory_order_acq_rel))
        return;
    const bool grey = !isActive(group);
    for (int index : group.parameters)
        if (auto* control = findControl(index))
            control->setIsGrey(grey);
}

void GroupRules::updateMutableGroup(MutableGroup& group)
{
    if (!group.dirty.exchange(false, std::memory_order_acq_rel))
        return;
    const int selected = group.selected.load(std::memory_order_relaxed);
    // Every list is hidden first, so a control that is also in the selected list ends up shown.
    for (const auto& list : group.parameterLists)
        for (int index : list)
            if (auto* control = findControl(index))
                control->setVisible(false);
    // An out-of-range value, such as 3 with two lists or any negative value, leaves every control
    // hidden.
    if (selected < 0 || selected >= static_cast<int>(group.parameterLists.size()))
        return;
    for (int index : group.parameterLists[static_cast<size_t>(selected)])
        if (auto* control = findControl(index))
            control->setVisible(true);
}

UIContainer* GroupRules::findControl(int index) const
{
    const auto found = controls.find(index);
    // An index without a control yields null, and callers skip it.
    return found != controls.end() ? found->second : nullptr;
}
