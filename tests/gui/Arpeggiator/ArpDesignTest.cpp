// The arpeggiator's design as tables: window, pages with their sections,
// every section's columns and slots, the greying rules and switchable
// groups (also as the editor's group evaluation sees them), the preset
// categories and the logo.

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "ArpDesign.h"
#include "UI/GroupRules.h"
#include "UI/Page.h"
#include "UI/PluginHeader.h"
#include "UI/Section.h"
#include "gui/Arpeggiator/ArpSettingsTable.h"
#include "gui/Editor/GroupRulesRig.h"
#include "support/PixelProbe.h"
#include "support/Pictures.h"

namespace
{
// A design as the editor holds it: the editor deletes the groups it took,
// then the design.
struct HeldDesign
{
    // The getters return the same objects on every call, so these loops delete exactly the groups
    // the test already saw. The groups go before the design, in the editor's order.
    ~HeldDesign()
    {
        for (auto* group : design->getParameterGroups())
            delete group;
        for (auto* group : design->getMutableGroups())
            delete group;
        design.reset();
    }
    // Each `HeldDesign` builds its own design, so tests share no state.
    std::unique_ptr<ArpDesign> design = std::make_unique<ArpDesign>();
};

TEST(ArpDesign, WindowCategoriesAndBaseAnswers)
{
    HeldDesign held;
    ArpDesign& design = *held.design;
    EXPECT_EQ(design.width, 1400);
    EXPECT_EQ(design.height, 590);
    EXPECT_FLOAT_EQ(design.minZoom, 0.5f);
    EXPECT_FLOAT_EQ(design.maxZoom, 1.2f);
    EXPECT_EQ(design.getRefreshRate(), 60);
    EXPECT_FALSE(design.showPresetPackInfo());
    EXPECT_TRUE(design.getSmallLogo().isNull());
    EXPECT_TRUE(design.getTransparentLogo().isNull());
    // The categories are compared as a whole vector, so their order matters too.
    EXPECT_EQ(design.getCategories(), (std::vector<juce::String>{"Straight", "Syncopated", "Glitchy", "Evolving",
                                                                 "Polyphonic", "FX", "MIDI Trigger", "Template"}));
}

// The product logo: parsed once, an SVG on a 400 x 400 view box that draws.
TEST(ArpDesign, TheLogoIsAnSvgDocument)
{
    HeldDesign held;
    // The logo stays owned by the design; the test never deletes it.
    juce::XmlElement* logo = held.design->getAppLogo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(held.design->getAppLogo(), logo) << "one logo per design";
    EXPECT_TRUE(logo->hasTagName("svg"));
    EXPECT_EQ(logo->getStringAttribute("viewBox"), "0 0 400 400");

    // `createFromSVG` returns null when the element cannot be turned into a drawable.
    auto drawable = juce::Drawable::createFromSVG(*logo);
    ASSERT_NE(drawable, nullptr);
    // Centred drawing scales the 400 x 400 view box by 0.5 onto this canvas. The probe at (22, 68)
    // therefore looks at (44, 136) of the logo.
    auto image = TestSupport::makeCanvas(200, 200, Zelora::background);
    {
        // The `Graphics` lives in its own block so it is destroyed before the image is saved and
        // probed.
        juce::Graphics g(image);
        drawable->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    TestSupport::savePicture(image, "ArpLogo");
    // The ring of steps starts at nine o'clock with a hit in the palette's blue.
    EXPECT_TRUE(TestSupport::pixelNear(image, 22, 68, Zelora::blue, 24));
}

// What the editor's shell takes from the design when it builds: the pages,
// the settings and a header showing the product logo.
TEST(ArpDesign, TheShellBuildsFromIt)
{
    HeldDesign held;
    ArpDesign& design = *held.design;
    // `build` fills `pages`, `uiSettings` and `header`; the checks below read what it left.
    design.build("zlraarp");
    // The `unique_ptr` takes ownership of the custom container on setting 14 and deletes it when
    // the test ends.
    std::unique_ptr<UIContainer> patternKnob(design.uiSettings[14].customContainer);
    EXPECT_EQ(design.pages, design.getUiStack());
    // 112 settings matches the 112 distinct parameters that `SectionsShowEveryControlOnce` finds
    // placed.
    EXPECT_EQ(design.uiSettings.size(), 112u);
    ASSERT_NE(design.header, nullptr);
    // The header shows the logo button and hides the image button.
    EXPECT_TRUE(design.header->appLogoButton->isVisible());
    EXPECT_FALSE(design.header->appImageButton->isVisible());
}

// One expected row per section, listed in page order and then in section order within each page.
struct SectionRow
{
    const char* page;
    const char* title;
    juce::Colour colour;
    float widthWeight;
    int row;
    float heightWeight;
    int anchor;
    // A value of -1 means the section has no power button, and likewise no LED. `ledParameter` is
    // checked against `feedbackParameter`.
    int stateParameter;
    int ledParameter;
};

// clang-format off
const SectionRow kSections[] = {
    {"PERFORMANCE", "MOD. WHEEL",       Zelora::white,  1,    0, 1, 0, -1, -1},
    {"PERFORMANCE", "XY-1",             Zelora::blue,   2.5f, 0, 1, 0, -1, -1},
    {"PERFORMANCE", "XY-2",             Zelora::green,  2.5f, 0, 1, 0, -1, -1},
    {"ARPEGGIATOR", "RESET",            Zelora::green,  1,    0, 1, 0, -1, 4},
    {"ARPEGGIATOR", "TRIGGER",          Zelora::red,    2,    0, 1, 0, -1, 12},
    {"ARPEGGIATOR", "PATTERN",          Zelora::yellow, 2,    0, 1, 0, -1, 16},
    {"ARPEGGIATOR", "SEQUENCE",         Zelora::blue,   4,    0, 1, 0, -1, -1},
    {"ARPEGGIATOR", "POLYPHONY",        Zelora::mauve,  2,    0, 1, 0, -1, -1},
    {"ARPEGGIATOR", "VELOCITY",         Zelora::orange, 1,    0, 1, 0, -1, -1},
    {"LFO",         "LFO 1",            Zelora::blue,   10,   0, 1, 0, 37, -1},
    {"LFO",         "LFO 2",            Zelora::green,  10,   0, 1, 0, 51, -1},
    {"MOTION",      "MOTION SEQUENCER", Zelora::blue,   1,    0, 1, 0, 65, -1},
    {"SYNTH",       "SYNTH",            Zelora::mauve,  0.7f, 0, 2, 0, -1, -1},
    {"SYNTH",       "OSC",              Zelora::blue,   1,    0, 2, 0, -1, -1},
    {"SYNTH",       "FM 1",             Zelora::green,  3,    0, 1, 0, -1, -1},
    {"SYNTH",       "DELAY",            Zelora::red,    3,    0, 2, 0, -1, -1},
    {"SYNTH",       "FM 2",             Zelora::yellow, 3,    1, 1, 2, -1, -1},
};
// clang-format on

TEST(ArpDesign, PagesAndSectionsInOrder)
{
    HeldDesign held;
    const auto pages = held.design->getUiStack();
    // Equal vectors mean the same page pointers are returned, not rebuilt.
    EXPECT_EQ(held.design->getUiStack(), pages) << "the same pages on every call";
    std::vector<std::string> names;
    for (auto* page : pages)
        names.push_back(page->name);
    EXPECT_EQ(names, (std::vector<std::string>{"PERFORMANCE", "ARPEGGIATOR", "LFO", "MOTION", "SYNTH"}));

    // `next` walks `kSections` flat across all pages. The assert before indexing stops a design
    // with extra sections from reading past the table.
    size_t next = 0;
    for (auto* page : pages)
    {
        for (const auto& entry : page->sections)
        {
            ASSERT_LT(next, std::size(kSections)) << "more sections than expected";
            const auto& row = kSections[next++];
            SCOPED_TRACE(row.title);
            EXPECT_EQ(page->name, row.page);
            ASSERT_NE(entry.section, nullptr);
            const Section& section = *entry.section;
            EXPECT_EQ(section.title, row.title);
            EXPECT_EQ(section.color, row.colour);
            EXPECT_FLOAT_EQ(entry.widthWeight, row.widthWeight);
            EXPECT_EQ(entry.row, row.row);
            EXPECT_FLOAT_EQ(entry.heightWeight, row.heightWeight);
            EXPECT_EQ(entry.anchor, row.anchor);
            EXPECT_EQ(section.stateParameter, row.stateParameter);
            EXPECT_EQ(section.feedbackParameter, row.ledParameter);
            EXPECT_FALSE(section.noTitle);
            EXPECT_TRUE(section.drawBackground);
            EXPECT_TRUE(section.makeStateGroup);
            // A state group exists exactly when a power-button parameter is set, given that
            // `makeStateGroup` is true for every section.
            EXPECT_EQ(section.stateGroup != nullptr, row.stateParameter >= 0);
            EXPECT_EQ(section.getParentComponent(), page);
        }
    }
    // This catches a design with fewer sections than the table.
    EXPECT_EQ(next, std::size(kSections));
}

// `alternatives` lists parameters that share the slot with `index`, and the switchable groups
// decide which one shows.
struct Slot
{
    int index;
    float height, gapAbove, widthFactor;
    std::vector<int> alternatives;
};

struct Column
{
    float widthWeight;
    std::vector<Slot> slots;
};

// clang-format off
const std::map<std::string, std::vector<Column>> kColumns{
    {"MOD. WHEEL", {{1, {{109, 1, 0, 2, {}}, {111, 1, 0, 1, {}}, {113, 1, 0, 1, {}}}},
                    {1, {{112, 1, 1, 1, {}}, {114, 1, 0, 1, {}}}}}},
    {"XY-1", {{1, {{116, 2, 0, 4, {}}, {118, 1, 0, 1, {}}}},
              {1, {{119, 1, 2, 1, {}}}},
              {1, {{120, 1, 2, 1, {}}}},
              {1, {{121, 1, 2, 1, {}}}}}},
    {"XY-2", {{1, {{123, 2, 0, 4, {}}, {125, 1, 0, 1, {}}}},
              {1, {{126, 1, 2, 1, {}}}},
              {1, {{127, 1, 2, 1, {}}}},
              {1, {{128, 1, 2, 1, {}}}}}},
    {"RESET", {{1, {{1, 1, 0, 1, {}}, {0, 1, 0, 1, {}}, {3, 1, 0, 1, {2}}}}}},
    {"TRIGGER", {{1, {{5, 1, 0, 2, {}}, {8, 1, 0, 1, {7}}, {10, 1, 0, 1, {6}}}},
                 {1, {{9, 1, 1, 1, {}}, {11, 1, 0, 1, {}}}}}},
    {"PATTERN", {{1, {{13, 0.4f, 0, 2, {}}, {14, 1.6f, 0, 2, {}}, {15, 1, 0, 1, {}}}},
                 {1, {{17, 1, 2, 1, {}}}}}},
    {"SEQUENCE", {{1, {{18, 2, 0, 2, {}}, {23, 1, 0, 1, {}}}},
                  {1, {{22, 1, 2, 1, {}}}},
                  {1, {{25, 1, 0, 1, {}}, {27, 1, 0, 1, {}}, {19, 1, 0, 1, {}}}},
                  {1, {{24, 1, 0, 1, {}}, {26, 1, 0, 1, {}}, {20, 0.5f, 0, 1, {}}, {21, 0.5f, 0, 1, {}}}}}},
    {"POLYPHONY", {{1, {{28, 1, 0, 1, {}}, {30, 1, 0, 1, {}}, {31, 1, 0, 1, {}}}},
                   {1, {{29, 1, 0, 1, {}}, {33, 1, 0, 1, {}}, {32, 1, 0, 1, {}}}}}},
    {"VELOCITY", {{1, {{34, 1, 0, 1, {}}, {35, 1, 0, 1, {}}, {36, 1, 0, 1, {}}}}}},
    {"LFO 1", {{0.5f, {{46, 3, 0, 1, {}}}},
               {3, {{43, 2, 0, 1, {}}, {44, 1, 0, 1, {}}}},
               {3, {{38, 1.4f, 0, 1, {}}, {39, 0.6f, 0, 1, {}}, {41, 1, 0, 1, {}}}},
               {3, {{42, 1, 0, 1, {40}}, {47, 1, 0, 1, {}}, {49, 1, 0, 1, {}}}},
               {3, {{45, 1, 0, 1, {}}, {48, 1, 0, 1, {}}, {50, 1, 0, 1, {}}}}}},
    {"LFO 2", {{0.5f, {{60, 3, 0, 1, {}}}},
               {3, {{57, 2, 0, 1, {}}, {58, 1, 0, 1, {}}}},
               {3, {{52, 1.4f, 0, 1, {}}, {53, 0.6f, 0, 1, {}}, {55, 1, 0, 1, {}}}},
               {3, {{56, 1, 0, 1, {54}}, {61, 1, 0, 1, {}}, {63, 1, 0, 1, {}}}},
               {3, {{59, 1, 0, 1, {}}, {62, 1, 0, 1, {}}, {64, 1, 0, 1, {}}}}}},
    {"MOTION SEQUENCER", {{1, {{66, 1, 0, 1, {}}, {67, 1, 0, 1, {}}, {101, 0.7f, 0, 1, {}}, {103, 0.3f, 0, 1, {}}}},
                          {10, {{70, 3, 0, 1, {}}}},
                          {1, {{68, 1, 0, 1, {}}, {105, 1, 0, 1, {}}, {107, 1, 0, 1, {}}}},
                          {1, {{102, 1, 0, 1, {}}, {106, 1, 0, 1, {}}, {108, 1, 0, 1, {}}}}}},
    {"SYNTH", {{1, {{129, 1, 0, 1, {}}, {130, 2, 0, 1, {}}}}}},
    {"OSC", {{1, {{132, 1, 0, 1, {}}, {131, 1, 0, 1, {}}}}}},
    {"FM 1", {{1, {{133, 1, 0, 1, {}}}}, {1, {{134, 1, 0, 1, {}}}}, {1, {{135, 1, 0, 1, {}}}}}},
    {"DELAY", {{1, {{139, 1, 0, 1, {}}, {140, 1, 0, 1, {}}, {144, 1, 0, 1, {}}}},
               {1, {{141, 1, 0, 1, {}}, {143, 1, 0, 1, {}}, {142, 1, 0, 1, {}}}},
               {1, {{145, 1, 0, 1, {146}}, {147, 1, 0, 1, {}}, {148, 1, 0, 1, {}}}}}},
    {"FM 2", {{1, {{136, 1, 0, 1, {}}}}, {1, {{137, 1, 0, 1, {}}}}, {1, {{138, 1, 0, 1, {}}}}}},
};
// clang-format on

std::vector<Section*> allSections(ArpDesign& design)
{
    // The sections are collected in page order, then in order within each page.
    std::vector<Section*> sections;
    for (auto* page : design.getUiStack())
        for (const auto& entry : page->sections)
            sections.push_back(entry.section);
    return sections;
}

TEST(ArpDesign, ColumnsAndSlots)
{
    HeldDesign held;
    const auto sections = allSections(*held.design);
    ASSERT_EQ(sections.size(), kColumns.size());
    for (auto* section : sections)
    {
        SCOPED_TRACE(section->title);
        // The count check guards `at`, which throws when the title is missing.
        ASSERT_EQ(kColumns.count(section->title), 1u);
        const auto& expected = kColumns.at(section->title);
        ASSERT_EQ(section->columns.size(), expected.size());
        for (size_t c = 0; c < expected.size(); ++c)
        {
            // Columns are numbered from 1 in failure messages.
            SCOPED_TRACE(testing::Message() << "column " << c + 1);
            const UIColumn& column = section->columns[c];
            EXPECT_FLOAT_EQ(column.widthWeight, expected[c].widthWeight);
            // The assert keeps the slot loop from indexing past `parameters`.
            ASSERT_EQ(column.parameters.size(), expected[c].slots.size());
            for (size_t k = 0; k < expected[c].slots.size(); ++k)
            {
                const auto& want = expected[c].slots[k];
                const UIParameter& slot = column.parameters[k];
                SCOPED_TRACE(testing::Message() << "slot of " << want.index);
                EXPECT_EQ(slot.parameterIndex, want.index);
                EXPECT_FLOAT_EQ(slot.height, want.height);
                EXPECT_FLOAT_EQ(slot.gapAbove, want.gapAbove);
                EXPECT_FLOAT_EQ(slot.widthFactor, want.widthFactor);
                // Alternatives are compared as ordered vectors.
                EXPECT_EQ(slot.alternatives, want.alternatives);
            }
        }
    }
}

// Slots, alternatives, power buttons and LEDs together show exactly the
// parameters of the settings table, each in one place: power buttons are
// on/off toggles and LEDs are LED controls.
TEST(ArpDesign, SectionsShowEveryControlOnce)
{
    HeldDesign held;
    std::map<int, std::string> placed;
    for (auto* section : allSections(*held.design))
    {
        // `emplace` fails on a repeated index and keeps the first title. The message therefore
        // names both sections, and `placed[index]` adds nothing because the key exists.
        for (int index : section->getParams())
        {
            const bool fresh = placed.emplace(index, section->title).second;
            EXPECT_TRUE(fresh) << index << " in " << section->title << " and " << placed[index];
        }
        if (section->stateParameter >= 0)
        {
            // The table row is checked for null before its `code` is read.
            ASSERT_NE(ArpSettingsTable::find(section->stateParameter), nullptr);
            EXPECT_EQ(ArpSettingsTable::find(section->stateParameter)->code, ArpSettingsTable::kOnOff);
        }
        if (section->feedbackParameter >= 0)
        {
            ASSERT_NE(ArpSettingsTable::find(section->feedbackParameter), nullptr);
            EXPECT_EQ(ArpSettingsTable::find(section->feedbackParameter)->code, ArpSettingsTable::kLED);
        }
    }
    // Equal sets mean every settings row is placed somewhere and every placed index has a settings
    // row.
    std::set<int> shown, controlled;
    for (const auto& [index, title] : placed)
        shown.insert(index);
    for (const auto& row : ArpSettingsTable::kRows)
        controlled.insert(row.index);
    EXPECT_EQ(shown, controlled);
    EXPECT_EQ(shown.size(), 112u);
}

// Each condition pairs a parameter with its accepted values. Judging by `EvaluatedGroups`, an
// empty list accepts any nonzero value. `anyOf` says whether one condition is enough or all are
// needed, and the `greyed` parameters are greyed when that fails.
struct Rule
{
    std::vector<std::pair<int, std::vector<int>>> conditions;
    bool anyOf;
    std::vector<int> greyed;
};

// clang-format off
const Rule kRules[] = {
    {{{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}}, false, {0, 3, 2}},
    {{{14, {}}}, false, {15}},
    {{{38, {1, 2}}, {37, {}}}, false, {39}},
    {{{52, {1, 2}}, {51, {}}}, false, {53}},
    {{{28, {0}}}, false, {30}},
    {{{28, {0}}, {30, {2, 3, 4}}}, false, {31, 33}},
    {{{28, {1}}, {29, {1, 2, 3}}, {30, {2, 3, 4}}}, true, {32}},
    {{{34, {1}}}, false, {35}},
    {{{65, {1}}}, false, {66, 67, 101, 103, 70, 68, 102, 105, 107, 106, 108}},
    {{{5, {1, 2}}}, false, {10}},
    {{{5, {0, 1, 2}}}, false, {11, 7, 9, 26}},
    {{{129, {}}}, false, {130, 131, 132, 133, 134, 135, 136, 137, 138, 139}},
    {{{129, {}}, {139, {}}}, false, {140, 141, 143, 142, 145, 146, 147, 148}},
    {{{129, {}}, {139, {}}, {140, {}}}, false, {144}},
};

// Each entry holds a state parameter and one list of shown parameters per value of it. For
// example, parameter 5 at value 3 picks the fourth list, {7, 6}.
const std::pair<int, std::vector<std::vector<int>>> kSwitchable[] = {
    {0,   {{3}, {2}}},
    {5,   {{8, 10}, {7, 10}, {7, 10}, {7, 6}}},
    {38,  {{42}, {40}, {40}}},
    {52,  {{56}, {54}, {54}}},
    {141, {{145}, {146}}},
};
// clang-format on

TEST(ArpDesign, GroupsAsTables)
{
    HeldDesign held;
    const auto rules = held.design->getParameterGroups();
    // The assert keeps `kRules[i]` in range.
    ASSERT_EQ(rules.size(), std::size(kRules));
    for (size_t i = 0; i < rules.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "rule " << i + 1);
        ASSERT_NE(rules[i], nullptr);
        std::vector<std::pair<int, std::vector<int>>> conditions;
        for (const auto& condition : rules[i]->conditions)
        {
            conditions.emplace_back(condition.parameterIndex, condition.acceptedValues);
            // Fresh rules start with every condition's current value at 0 and with `dirty` false.
            EXPECT_EQ(condition.currentValue.load(), 0);
        }
        EXPECT_EQ(conditions, kRules[i].conditions);
        EXPECT_EQ(rules[i]->anyOf, kRules[i].anyOf);
        EXPECT_EQ(rules[i]->parameters, kRules[i].greyed);
        EXPECT_FALSE(rules[i]->dirty.load());
    }

    const auto groups = held.design->getMutableGroups();
    ASSERT_EQ(groups.size(), std::size(kSwitchable));
    for (size_t i = 0; i < groups.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "switchable group " << i + 1);
        ASSERT_NE(groups[i], nullptr);
        EXPECT_EQ(groups[i]->stateParameter, kSwitchable[i].first);
        EXPECT_EQ(groups[i]->parameterLists, kSwitchable[i].second);
        EXPECT_FALSE(groups[i]->dirty.load());
        // Switchable groups start unselected, at value 0.
        EXPECT_EQ(groups[i]->selected.load(), 0);
    }
}

// Both getters hand out the same objects every time; the editor deletes
// them through one list and then the design, and each object goes once
// (the sanitizer builds see a double or missing delete).
TEST(ArpDesign, GroupsAreHandedOutOnce)
{
    // The design is held directly, not through `HeldDesign`, so this test does the deletions
    // itself in the editor's order.
    auto design = std::make_unique<ArpDesign>();
    const auto rules = design->getParameterGroups();
    const auto groups = design->getMutableGroups();
    EXPECT_EQ(design->getParameterGroups(), rules);
    EXPECT_EQ(design->getMutableGroups(), groups);
    // Set sizes equal to the counts show that no list repeats a pointer: 14 rules and 5 switchable
    // groups.
    EXPECT_EQ(std::set<ParameterGroup*>(rules.begin(), rules.end()).size(), 14u);
    EXPECT_EQ(std::set<MutableGroup*>(groups.begin(), groups.end()).size(), 5u);
    for (auto* rule : rules)
        delete rule;
    for (auto* group : groups)
        delete group;
    design.reset();
}

// The groups as the editor evaluates them: the sections' state groups first,
// then the design's rules, over one control per parameter.
class EvaluatedGroups : public ::testing::Test
{
protected:
    // `build` is not called here, so `pages` is set by hand to what `build` leaves in it before
    // the groups are collected.
    EvaluatedGroups()
    {
        design.pages = design.getUiStack();
        rules.setGroups(GroupRules::collectGroups(design), design.getMutableGroups());
    }

    // Every parameter 0 but the given ones; returns whether `index` is greyed.
    void evaluate(std::map<int, float> values)
    {
        // Every value is zeroed first, so values from an earlier `evaluate` do not leak into this
        // one. The keys of `values` must be below 149.
        std::fill(parameters.values.begin(), parameters.values.end(), 0.0f);
        for (const auto& [index, value] : values)
            parameters.values[static_cast<size_t>(index)] = value;
        // This re-evaluates every group from the current values and writes the results into the
        // controls.
        rules.initParameterGroups();
    }
    bool grey(int index) { return controls[index].isGrey; }
    bool shown(int index) { return controls[index].isVisible(); }

    std::vector<int> allIndices()
    {
        // The indices 0 to 148 give every parameter, up to the highest index 148, its own control.
        std::vector<int> all(149);
        for (int i = 0; i < 149; ++i)
            all[static_cast<size_t>(i)] = i;
        return all;
    }

    // Member order matters: `design` binds after `held` exists, and `parameters` and `controls`
    // exist before `rules` takes references to them.
    HeldDesign held;
    ArpDesign& design = *held.design;
    TestSupport::FakeParameters parameters{149};
    TestSupport::ControlSet controls{allIndices()};
    GroupRules rules{parameters, controls.map};
};

TEST_F(EvaluatedGroups, TriggerModes)
{
    // Free: the free rate and the rate filter, the filter greyed; groove,
    // sync rate, multiplier and gate stay active.
    evaluate({{5, 0}});
    EXPECT_TRUE(shown(8));
    EXPECT_TRUE(shown(10));
    EXPECT_FALSE(shown(7));
    EXPECT_FALSE(shown(6));
    // Rule 10 needs parameter 5 in {1, 2}, so the free mode (0) greys the filter. Rule 11 accepts
    // 0, so the others stay active.
    EXPECT_TRUE(grey(10));
    for (int index : {11, 7, 9, 26})
        EXPECT_FALSE(grey(index)) << index;

    // Sync: the sync rate takes the free rate's slot, the filter is active.
    evaluate({{5, 1}});
    EXPECT_TRUE(shown(7));
    EXPECT_FALSE(shown(8));
    EXPECT_FALSE(grey(10));

    // MIDI Note: the sync rate (greyed) and the MIDI note in the filter's slot.
    evaluate({{5, 3}});
    EXPECT_TRUE(shown(7));
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(8));
    EXPECT_FALSE(shown(10));
    // Value 3 fails rule 11, so all four are greyed.
    for (int index : {11, 7, 9, 26})
        EXPECT_TRUE(grey(index)) << index;
}

TEST_F(EvaluatedGroups, ResetTargetsAndModes)
{
    // Parameter 1 at 0 fails rule 1, which greys 0, 3 and 2. Parameter 0 at 0 picks the switchable
    // list {3}.
    evaluate({{1, 0}});
    for (int index : {0, 3, 2})
        EXPECT_TRUE(grey(index)) << index;
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(2));

    // 9 lies in 1..15, so rule 1 holds; parameter 0 at 1 picks the list {2}.
    evaluate({{1, 9}, {0, 1}});
    for (int index : {0, 3, 2})
        EXPECT_FALSE(grey(index)) << index;
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(3));
}

TEST_F(EvaluatedGroups, PolyphonyVelocitySpreadNeedsOneOfItsConditions)
{
    // 28 = 0 satisfies rule 5 but fails rule 6 because 30 = 1. Rule 7 finds 28 ≠ 1, 29 = 0 and 30
    // = 1, so nothing holds.
    evaluate({{28, 0}, {29, 0}, {30, 1}});
    EXPECT_TRUE(grey(32)) << "no condition holds";
    EXPECT_FALSE(grey(30));
    EXPECT_TRUE(grey(31));
    EXPECT_TRUE(grey(33));

    evaluate({{28, 0}, {29, 1}, {30, 1}});
    EXPECT_FALSE(grey(32)) << "the bass note alone is enough";

    evaluate({{28, 1}, {29, 0}, {30, 1}});
    EXPECT_FALSE(grey(32)) << "chords alone are enough";
    // 28 = 1 fails rule 5, which accepts only 0.
    EXPECT_TRUE(grey(30)) << "chords take the polyphony count away";
}

TEST_F(EvaluatedGroups, SynthOffGreysEverySynthControlButItsPowerButton)
{
    // Rules 12 to 14 all need 129 nonzero. Together they grey 130 to 148, and no rule greys 129
    // itself.
    evaluate({{129, 0}, {139, 1}, {140, 1}});
    EXPECT_FALSE(grey(129));
    for (int index = 130; index <= 148; ++index)
        EXPECT_TRUE(grey(index)) << index;

    evaluate({{129, 1}, {139, 1}, {140, 1}});
    for (int index = 129; index <= 148; ++index)
        EXPECT_FALSE(grey(index)) << index;
}

TEST_F(EvaluatedGroups, DelayStereoOnlyWithSynthDelayAndPingPong)
{
    for (int bits = 0; bits < 8; ++bits)
    {
        // The low three bits of `bits` become three 0/1 values. Only `bits` 7, with all three at
        // 1, satisfies rule 14 and keeps 144 active.
        const float synth = bits & 1, delay = (bits >> 1) & 1, pingPong = (bits >> 2) & 1;
        evaluate({{129, synth}, {139, delay}, {140, pingPong}});
        EXPECT_EQ(grey(144), bits != 7) << "synth " << synth << ", delay " << delay << ", ping-pong " << pingPong;
    }
}

TEST_F(EvaluatedGroups, SectionPowerButtonsAndSwitchedRates)
{
    // LFO 1 off: its controls greyed by its power button; the rate filter
    // also needs a synced mode.
    evaluate({{37, 0}, {38, 1}});
    // With parameter 37 at 0, LFO 1's power button greys its controls through the section's state
    // group.
    for (int index : {46, 43, 44, 38, 41, 42, 40, 47, 49, 45, 48, 50})
        EXPECT_TRUE(grey(index)) << index;
    // Rule 3 fails on 37 = 0, even though 38 = 1 is accepted.
    EXPECT_TRUE(grey(39));
    // Parameter 38 at 1 picks the second list, {40}.
    EXPECT_TRUE(shown(40));
    EXPECT_FALSE(shown(42));

    evaluate({{37, 1}, {38, 2}, {51, 1}, {52, 0}});
    EXPECT_FALSE(grey(39));
    EXPECT_FALSE(grey(43));
    // 52 = 0 is outside {1, 2}, so rule 4 fails; 52 at 0 also picks the list {56}.
    EXPECT_TRUE(grey(53)) << "LFO 2 runs free";
    EXPECT_TRUE(shown(56));
    EXPECT_FALSE(shown(54));

    // The motion sequencer greys its controls through its power button and
    // its own rule alike; the delay time follows the delay's sync mode.
    evaluate({{65, 0}, {141, 1}});
    for (int index : {66, 67, 101, 103, 70, 68, 102, 105, 107, 106, 108})
        EXPECT_TRUE(grey(index)) << index;
    // Parameter 141 at 1 picks the second list, {146}.
    EXPECT_TRUE(shown(146));
    EXPECT_FALSE(shown(145));
    evaluate({{65, 1}});
    EXPECT_FALSE(grey(70));

    // Without a pattern ("Off") its offset means nothing.
    EXPECT_TRUE(grey(15));
    evaluate({{14, 5}});
    // Any nonzero pattern, here 5, satisfies rule 2.
    EXPECT_FALSE(grey(15));
}
} // namespace
