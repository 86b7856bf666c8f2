#pragma once

#include <atomic>
#include <map>
#include <vector>

#include <juce_core/juce_core.h>

#include "UI/MutableGroup.h"
#include "UI/ParameterGroup.h"

class UIContainer;
class PluginDesign;

// The rules by which the editor greys controls (ParameterGroup) and swaps
// controls that share a slot (MutableGroup). The editor frame owns one,
// hands it the groups once they are known, feeds it every parameter change
// and applies the dirty groups on its timer.
//
// Threads: parameterChanged may run on any thread, the audio thread
// included; it only reads the group lists (fixed once set) and stores
// atomic values and dirty flags, and never allocates. Everything else runs
// on the message thread. A group is marked clean before its values are
// read, so a change that lands while the timer applies the group marks it
// dirty again and the next tick applies it: nothing is lost.
class GroupRules
{
public:
    // What the rules need of the editor.
    class Parameters
    {
    public:
        virtual ~Parameters() = default;
        // The parameter's current value in its own units (message thread).
        virtual float getParameterValue(int index) = 0;
        // True when `id` is the id of parameter `index`. Called from any
        // thread: it must neither allocate nor lock.
        virtual bool idMatchesParameter(const juce::String& id, int index) const = 0;
    };

    // `controls`: the editor's controls by parameter index; read on the
    // message thread only, an index without a control is skipped.
    GroupRules(Parameters& parameters, const std::map<int, UIContainer*>& controls);

    // Every section's state group, pages then sections in order, followed
    // by the design's own groups (after PluginDesign::build).
    static std::vector<ParameterGroup*> collectGroups(PluginDesign& design);

    // Message thread, once: the greying groups in evaluation order and the
    // design's mutable groups. Changes reported before this are ignored
    // (initParameterGroups reads every value afresh anyway).
    void setGroups(std::vector<ParameterGroup*> groups, std::vector<MutableGroup*> mutableGroups);

    // Every condition and mutable group takes its parameter's current value
    // (halves away from zero), all are marked dirty and applied.
    void initParameterGroups();
    // Any thread: the first condition of each group on this parameter, and
    // the first mutable group switched by it, take the value truncated
    // toward zero and are marked dirty.
    void parameterChanged(const juce::String& id, float value);
    // Every dirty group in order, then every dirty mutable group. A control
    // named by two greying groups takes, on one tick, the verdict of the
    // later dirty group.
    void updateAllParameterGroups();
    // When dirty: greys the group's controls unless it is active; clean.
    void updateParameterGroup(ParameterGroup& group);
    // When dirty: hides every control of every list, then shows the list
    // at `selected` (none when outside the lists); clean.
    void updateMutableGroup(MutableGroup& group);

    // All-of: every condition holds (no conditions: active). Any-of: one
    // holds (no conditions: not active).
    static bool isActive(const ParameterGroup& group);
    static bool conditionHolds(const ParameterGroup::StateParameter& condition, bool anyOf);

    const std::vector<ParameterGroup*>& getGroups() const { return groups; }
    const std::vector<MutableGroup*>& getMutableGroups() const { return mutableGroups; }

private:
    UIContainer* findControl(int index) const;

    Parameters& parameters;
    const std::map<int, UIContainer*>& controls;
    std::vector<ParameterGroup*> groups;
    std::vector<MutableGroup*> mutableGroups;
    std::atomic<bool> ready{false}; // set once the lists are complete

    JUCE_DECLARE_NON_COPYABLE(GroupRules)
};
