// The design records: base answers of a design, settings records as values,
// and build taking pages and settings.

#include <gtest/gtest.h>

#include "UI/GroupRules.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "UI/PluginHeader.h"
#include "UI/Section.h"
#include "gui/Editor/GroupRulesRig.h"

namespace
{
// Overrides only the two page and settings queries. Each returns whatever the test last stored, so
// a test can change them between calls to build.
class TestDesign : public PluginDesign
{
public:
    std::vector<Page*> getUiStack() override { return stack; }
    std::map<int, ParameterUISettings> getUiSettings() override { return settings; }

    std::vector<Page*> stack;
    std::map<int, ParameterUISettings> settings;
};

// Apart from pages and settings, a design answers with no groups, a 60 refresh rate, null logos,
// no categories and no preset-pack info.
TEST(PluginDesign, BaseAnswers)
{
    TestDesign design;
    EXPECT_TRUE(design.getParameterGroups().empty());
    EXPECT_TRUE(design.getMutableGroups().empty());
    EXPECT_EQ(design.getRefreshRate(), 60);
    EXPECT_TRUE(design.getSmallLogo().isNull());
    EXPECT_TRUE(design.getTransparentLogo().isNull());
    EXPECT_EQ(design.getAppLogo(), nullptr);
    EXPECT_TRUE(design.getCategories().empty());
    EXPECT_FALSE(design.showPresetPackInfo());

    // Only the exact text "None" maps to the background colour. A lower-case form, an empty name,
    // a trailing space and any other name all get white.
    const std::pair<const char*, juce::Colour> names[] = {
        {"None", Zelora::background}, {"none", Zelora::white}, {"", Zelora::white},
        {"None ", Zelora::white},     {"Gate", Zelora::white},
    };
    for (const auto& [name, colour] : names)
        EXPECT_EQ(design.getCustomColorForModulationDestination(name), colour) << '"' << name << '"';
}

TEST(ParameterUISettings, ValuesAndCopies)
{
    // A default record has control type -1, two false connectors, a black section colour and no
    // custom container.
    const ParameterUISettings none;
    EXPECT_EQ(none.controlType, -1);
    EXPECT_EQ(none.connectors, (std::vector<bool>{false, false}));
    EXPECT_EQ(none.sectionColor, juce::Colours::black);
    EXPECT_EQ(none.customContainer, nullptr);

    // Arguments in order: label, control type, linked parameters, value names, connectors,
    // colours. The section colour is not among them, so it stays black.
    const ParameterUISettings knob("Gate", 3, {4, 5}, {"A", "B"}, {true, false}, {Zelora::red});
    const ParameterUISettings copied = knob;
    EXPECT_EQ(copied.label, "Gate");
    EXPECT_EQ(copied.controlType, 3);
    EXPECT_EQ(copied.linkedParameters, (std::vector<int>{4, 5}));
    EXPECT_EQ(copied.valueNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(copied.connectors, (std::vector<bool>{true, false}));
    EXPECT_EQ(copied.colors, std::vector<juce::Colour>{Zelora::red});
    EXPECT_EQ(copied.sectionColor, juce::Colours::black);
    EXPECT_EQ(copied.customContainer, nullptr);

    // A copy holds the same container pointer as its source, so the container must outlive both
    // records.
    TestSupport::PlainContainer container;
    ParameterUISettings custom;
    custom.customContainer = &container;
    custom.sectionColor = Zelora::green;
    const ParameterUISettings customCopy(custom);
    EXPECT_EQ(customCopy.customContainer, &container);
    EXPECT_EQ(customCopy.sectionColor, Zelora::green);

    // Connectors always come as a pair, so both sides can be read.
    EXPECT_EQ(ParameterUISettings("", 0, {}, {}, {}, {}).connectors, (std::vector<bool>{false, false}));
    // Connectors are padded with false or cut to two: {} gives false/false, {true} gives
    // true/false, and three entries keep the first two.
    EXPECT_EQ(ParameterUISettings("", 0, {}, {}, {true}, {}).connectors, (std::vector<bool>{true, false}));
    EXPECT_EQ(ParameterUISettings("", 0, {}, {}, {false, true, true}, {}).connectors, (std::vector<bool>{false, true}));
}

TEST(PluginDesign, BuildTakesPagesAndSettingsAgainEachTime)
{
    // build reads getUiStack and getUiSettings on every call, so the second build must show the
    // new stack and map rather than the first ones.
    TestDesign design;
    Page first({}, "FIRST"), second({}, "SECOND");
    design.stack = {&first};
    design.settings[3] = ParameterUISettings("Rate", 1, {}, {}, {false, false}, {});
    design.build("zlraarp");
    ASSERT_NE(design.header, nullptr);
    // A SafePointer turns null when its component is deleted, which lets the test observe that
    // rebuilding destroys the old header.
    juce::Component::SafePointer<PluginHeader> firstHeader(design.header.get());
    EXPECT_EQ(design.pages, std::vector<Page*>{&first});
    ASSERT_EQ(design.uiSettings.count(3), 1u);
    EXPECT_EQ(design.uiSettings[3].label, "Rate");

    design.stack = {&second, &first};
    design.settings = {{7, ParameterUISettings()}};
    design.build("zlraarp");
    EXPECT_EQ(design.pages, (std::vector<Page*>{&second, &first}));
    // The settings are replaced, not merged: key 3 disappears once the map holds only key 7.
    EXPECT_EQ(design.uiSettings.count(3), 0u);
    EXPECT_EQ(design.uiSettings.count(7), 1u);
    EXPECT_EQ(firstHeader, nullptr) << "the first header is deleted";
    EXPECT_NE(design.header, nullptr);
}
} // namespace

namespace
{
// Adds two design-level groups, one watching parameter 1 and one watching parameter 2, to be
// collected after the sections' own groups.
class GroupedDesign : public TestDesign
{
public:
    std::vector<ParameterGroup*> getParameterGroups() override { return {&first, &second}; }
    ParameterGroup first{{{1, {}}}, {}, false};
    ParameterGroup second{{{2, {}}}, {}, true};
};

// The groups an editor evaluates: the sections' state groups, page by page
// and section by section, then the design's own.
TEST(PluginDesign, GroupsInEvaluationOrder)
{
    GroupedDesign design;
    // A and C name state parameters 5 and 6, while B has -1 and contributes no state group to the
    // expected list.
    Section a({}, "A", Zelora::blue, 5, -1, false, true, true);
    Section b({}, "B", Zelora::blue, -1, -1, false, true, true);
    Section c({}, "C", Zelora::blue, 6, -1, false, true, true);
    Page one({{&a, 1, 0, 1, 0}, {&b, 1, 0, 1, 0}}, "ONE"), two({{&c, 1, 0, 1, 0}}, "TWO");
    design.stack = {&one, &two};
    design.build("zlraarp");
    ASSERT_NE(design.header, nullptr);
    EXPECT_EQ(GroupRules::collectGroups(design),
              (std::vector<ParameterGroup*>{a.stateGroup, c.stateGroup, &design.first, &design.second}));
}
} // namespace
