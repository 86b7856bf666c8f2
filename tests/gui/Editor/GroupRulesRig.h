#pragma once
// Parameters by index with ids and values, and controls that record their
// grey state: what the group rules need of an editor.

#include <map>
#include <memory>
#include <vector>

#include "UI/Controls/UIContainer.h"
#include "UI/GroupRules.h"

namespace TestSupport
{
class FakeParameters : public GroupRules::Parameters
{
public:
    // Parameter i is called "P<i>" and starts at 0.
    explicit FakeParameters(int count)
    {
        for (int i = 0; i < count; ++i)
            ids.push_back("P" + juce::String(i));
        values.assign(static_cast<size_t>(count), 0.0f);
    }
    float getParameterValue(int index) override
    {
        return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : 0.0f;
    }
    bool idMatchesParameter(const juce::String& id, int index) const override
    {
        return index >= 0 && index < static_cast<int>(ids.size()) && ids[static_cast<size_t>(index)] == id;
    }

    std::vector<juce::String> ids;
    std::vector<float> values;
};

class PlainContainer : public UIContainer
{
public:
    PlainContainer() : UIContainer("control") {}
    void attach(juce::AudioProcessorValueTreeState&) override {}
};

// One plain control per listed index, in the map the rules read.
struct ControlSet
{
    explicit ControlSet(std::vector<int> indices)
    {
        for (int index : indices)
        {
            owned.push_back(std::make_unique<PlainContainer>());
            map[index] = owned.back().get();
        }
    }
    UIContainer& operator[](int index) { return *map.at(index); }

    std::vector<std::unique_ptr<PlainContainer>> owned;
    std::map<int, UIContainer*> map;
};
} // namespace TestSupport
