// The product editor as ArpProcessor::createEditor builds it over the real
// processor: every control against the settings table (kind, title, section
// and page, the names it shows, the parameters it binds), the tuning of
// single controls, and the editor's own reactions to the motion sequencer's
// parameters, the keyboard marks and the "Reset" button; and the generic
// editor a host gets when the product's cannot be built.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ArpDSPKernel.h"
#include "ArpDesign.h"
#include "Binaries/FactoryPresets.h"
#include "ArpParameterIndex.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "PatternKnob.h"
#include "PatternKnobContainer.h"
#include "Preset/PresetParser.h"
#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Buttons/SimpleButtonContainer.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "UI/Section.h"
#include "gui/Arpeggiator/ArpEditorRig.h"
#include "gui/Arpeggiator/ArpSettingsTable.h"
#include "gui/Editor/EditorRig.h"
#include "support/Pictures.h"

namespace
{
using namespace ArpParameterIndex;
using ArpEditorRig::Rig;
namespace Table = ArpSettingsTable;

// Uppercases a copy byte by byte; the cast through unsigned char keeps std::toupper defined for
// bytes above 127. For example "Gate" becomes "GATE", which is how a table label is compared
// against the title a control shows.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    return text;
}

// Whether the control is of the class its code builds.
bool isOfKind(UIContainer* c, int code)
{
    // Each table code is matched to exactly one container class. The slider and knob cases also
    // reject the more specific class, so a slider row fails when the editor built a knob there,
    // and a knob row fails when it finds the pattern knob.
    switch (code)
    {
    case Table::kCustom:
        return dynamic_cast<PatternKnobContainer*>(c) != nullptr;
    case Table::kSlider:
        return dynamic_cast<SliderContainer*>(c) != nullptr && dynamic_cast<KnobContainer*>(c) == nullptr;
    case Table::kKnob:
        return dynamic_cast<KnobContainer*>(c) != nullptr && dynamic_cast<PatternKnobContainer*>(c) == nullptr;
    case Table::kOnOff:
        return dynamic_cast<OnOffContainer*>(c) != nullptr;
    case Table::kBitFlags:
        return dynamic_cast<BitFlagsGroupContainer*>(c) != nullptr;
    case Table::kPushButton:
        return dynamic_cast<SimpleButtonContainer*>(c) != nullptr;
    case Table::kXYPad:
        return dynamic_cast<XYMidiContainer*>(c) != nullptr;
    case Table::kRadio:
        return dynamic_cast<RadioContainer*>(c) != nullptr;
    case Table::kMeter:
        return dynamic_cast<PeakMeterContainer*>(c) != nullptr;
    case Table::kLED:
        return dynamic_cast<LEDContainer*>(c) != nullptr;
    case Table::kList:
        return dynamic_cast<DropdownListContainer*>(c) != nullptr;
    case Table::kSequencer:
        return dynamic_cast<CurveSequencerContainer*>(c) != nullptr;
    case Table::kCurve:
        return dynamic_cast<SimpleCurveContainer*>(c) != nullptr;
    // An unknown code never matches, so a new table code without a case here makes every row that
    // uses it fail.
    default:
        return false;
    }
}

// Where each control stands: page, section, and the parameters it shows
// there (slots, alternatives, the power button and the LED).
struct Placement
{
    // Compared against Page::name through sectionTitled.
    const char* page;
    // Compared against the section's title on that page.
    const char* section;
    // Every index listed here expects this section as its control's parent. Across all placements,
    // each table row must appear exactly once.
    std::vector<int> indices;
};

// clang-format off
const std::vector<Placement> kPlacements{
    {"PERFORMANCE", "MOD. WHEEL",       {109, 111, 113, 112, 114}},
    {"PERFORMANCE", "XY-1",             {116, 118, 119, 120, 121}},
    {"PERFORMANCE", "XY-2",             {123, 125, 126, 127, 128}},
    {"ARPEGGIATOR", "RESET",            {1, 0, 3, 2, 4}},
    {"ARPEGGIATOR", "TRIGGER",          {5, 8, 7, 10, 6, 9, 11, 12}},
    {"ARPEGGIATOR", "PATTERN",          {13, 14, 15, 17, 16}},
    {"ARPEGGIATOR", "SEQUENCE",         {18, 23, 22, 25, 27, 19, 24, 26, 20, 21}},
    {"ARPEGGIATOR", "POLYPHONY",        {28, 30, 31, 29, 33, 32}},
    {"ARPEGGIATOR", "VELOCITY",         {34, 35, 36}},
    {"LFO",         "LFO 1",            {37, 46, 43, 44, 38, 39, 41, 42, 40, 47, 49, 45, 48, 50}},
    {"LFO",         "LFO 2",            {51, 60, 57, 58, 52, 53, 55, 56, 54, 61, 63, 59, 62, 64}},
    {"MOTION",      "MOTION SEQUENCER", {65, 66, 67, 101, 103, 70, 68, 105, 107, 102, 106, 108}},
    {"SYNTH",       "SYNTH",            {129, 130}},
    {"SYNTH",       "OSC",              {132, 131}},
    {"SYNTH",       "FM 1",             {133, 134, 135}},
    {"SYNTH",       "DELAY",            {139, 140, 144, 141, 143, 142, 145, 146, 147, 148}},
    {"SYNTH",       "FM 2",             {136, 137, 138}},
};
// clang-format on

// Controls shown without their title strip: hidden by the editor's tuning,
// by the section (power buttons and LEDs), or by the push button itself.
const std::set<int> kUntitled{20,  21,  46,  43, 38, 39, 60, 57, 52, 53, 70,
                              109, 116, 123, 13, 37, 51, 65, 4,  12, 16, 103};

// Names a list shows, taken from its parameter: (index, item count, item, text).
struct ListItem
{
    // Index of the dropdown's parameter.
    int index;
    // Compared against the size of the dropdown's titles.
    int count;
    // Zero-based position in titles. For example, item 60 of the 128 note names is expected to
    // read "C4".
    int item;
    const char* text;
};

// clang-format off
const ListItem kListItems[] = {
    {2,   128, 60, "C4"},
    {6,   128, 0,  "C-1"},
    {47,  22,  1,  "Trigger Sync Rate"},
    {49,  22,  21, "Velocity Randomness"},
    {61,  29,  28, "Lfo1 Amount2"},
    {63,  29,  0,  "None"},
    {105, 36,  35, "Lfo2 Amount2"},
    {107, 36,  19, "Polyphony Velocity Spread"},
    {111, 38,  37, "Sequencer Amount2"},
    {113, 38,  36, "Sequencer Amount1"},
    {118, 38,  5,  "Pattern"},
    {120, 38,  22, "Lfo1 Free Rate"},
    {125, 38,  4,  "Trigger Groove"},
    {127, 38,  25, "Lfo1 Time Shape"},
};
// clang-format on

class ArpEditorTable : public ::testing::Test
{
protected:
    // Opening in the fixture constructor gives each test a fresh processor and product editor.
    // Rig::open throws if createEditor falls back to the generic editor, and the test is then
    // reported as failed.
    ArpEditorTable() { rig.open(); }

    // Walks the pages with the given name, then their sections, and returns the first section
    // whose title matches. Entries with a null section are skipped, and the result is null when
    // nothing matches.
    Section* sectionTitled(const std::string& page, const std::string& title)
    {
        for (auto* p : rig.editor->design->pages)
            if (p->name == page)
                for (const auto& entry : p->sections)
                    if (entry.section != nullptr && entry.section->title == title)
                        return entry.section;
        return nullptr;
    }

    // Declared after nothing else in the fixture, so its destructor (which closes the editor
    // first) runs after each test body.
    Rig rig;
};

TEST_F(ArpEditorTable, EveryControlHasItsKindTitleAndPlace)
{
    auto& containers = rig.editor->containers;
    // Built from kPlacements. A row missing there is later read through operator[] as a null
    // section, so its parent check fails.
    std::map<int, Section*> expectedSection;
    for (const auto& placement : kPlacements)
    {
        auto* section = sectionTitled(placement.page, placement.section);
        ASSERT_NE(section, nullptr) << placement.page << " / " << placement.section;
        for (int index : placement.indices)
            expectedSection[index] = section;
    }
    // Equal counts catch an index listed twice across placements. Together with the per-row parent
    // check, this catches rows that were left out.
    ASSERT_EQ(expectedSection.size(), Table::kRows.size()) << "one place per table row";

    for (const auto& row : Table::kRows)
    {
        SCOPED_TRACE(std::to_string(row.index) + " " + row.id);
        const auto found = containers.find(row.index);
        ASSERT_NE(found, containers.end());
        UIContainer* c = found->second;
        // A push button row binds no parameter. Every other row must bind the parameter whose name
        // equals the row's id.
        if (row.code == Table::kPushButton)
            EXPECT_EQ(c->parameter, nullptr) << "a push button binds no parameter";
        else
        {
            ASSERT_NE(c->parameter, nullptr);
            EXPECT_EQ(c->parameter->name, row.id);
        }
        EXPECT_TRUE(isOfKind(c, row.code));
        // The title is the uppercased table label, except for the pattern control, which always
        // shows "PATTERN".
        EXPECT_EQ(c->title, row.index == kPattern ? std::string("PATTERN") : upper(row.label));
        // Membership in kUntitled decides both the displayTitle flag and whether the title label
        // component is visible.
        const bool titled = kUntitled.count(row.index) == 0;
        EXPECT_EQ(c->displayTitle, titled);
        EXPECT_EQ(c->titleLabel->isVisible(), titled);
        EXPECT_EQ(c->getParentComponent(), expectedSection[row.index]);
        // connectors has two flags, left then right. A row with neither join expects {false,
        // false}.
        EXPECT_EQ(c->connectors, (std::vector<bool>{row.join == Table::left, row.join == Table::right}));
        // Every control reports back to the editor itself.
        EXPECT_EQ(c->delegate, rig.editor.get());
    }

    // Scans indices 0 to 148, the highest index in kPlacements being 148. Any index without a
    // table row must have no container of its own.
    for (int index = 0; index < 149; ++index)
    {
        if (Table::find(index) == nullptr)
        {
            EXPECT_EQ(containers.count(index), 0u) << "no control of its own for " << index;
        }
    }
    // The container count must equal the row count, so there is no extra control under an index
    // outside the scanned range either.
    EXPECT_EQ(containers.size(), Table::kRows.size());
}

TEST_F(ArpEditorTable, ChoicesShowTheirNames)
{
    auto& list = *rig.processor->getKernel()->getParameters();
    for (const auto& row : Table::kRows)
    {
        SCOPED_TRACE(std::to_string(row.index) + " " + row.id);
        // Each row is tried as a radio, then as a bit-flag group, then as an on/off toggle. Rows
        // of any other kind are skipped in this loop.
        if (auto* radio = rig.control<RadioContainer>(row.index))
        {
            std::vector<std::string> shown;
            for (auto* button : radio->buttons)
                shown.push_back(button->getButtonText().toStdString());
            // Names given in the table win. Otherwise there is one button per whole value from min
            // to max, labelled by the parameter's labelFunction.
            if (!row.valueNames.empty())
                EXPECT_EQ(shown, row.valueNames);
            else
            {
                // One button per value, labelled by the parameter.
                auto* p = list.getDSPParameter(row.index);
                ASSERT_NE(p->labelFunction, nullptr);
                std::vector<std::string> labels;
                // The float comparison stops at the last whole value not above max. For example,
                // min 0 and max 3 yields four labels for v = 0, 1, 2 and 3.
                for (int v = (int)p->min; (float)v <= p->max; ++v)
                    labels.push_back(p->labelFunction(v));
                EXPECT_EQ(shown, labels);
            }
        }
        else if (auto* group = rig.control<BitFlagsGroupContainer>(row.index))
        {
            std::vector<std::string> shown;
            for (auto* toggle : group->buttons)
                shown.push_back(toggle->lookAndFeel.onText.toStdString());
            EXPECT_EQ(shown, row.valueNames);
        }
        else if (auto* toggle = rig.control<OnOffContainer>(row.index);
                 toggle != nullptr && !toggle->lookAndFeel.isStateButton)
        {
            const auto on = row.valueNames.empty() ? std::string("ON") : row.valueNames[0];
            const auto off = row.valueNames.empty() ? std::string("OFF") : row.valueNames[1];
            EXPECT_EQ(toggle->lookAndFeel.onText.toStdString(), on);
            EXPECT_EQ(toggle->lookAndFeel.offText.toStdString(), off);
        }
    }
    // The reset push button carries its own text rather than a parameter label.
    EXPECT_EQ(rig.control<SimpleButtonContainer>(kSequencerReset)->button->getButtonText(), "Reset");

    // For each listed dropdown, checks the item count and one chosen item's text.
    for (const auto& item : kListItems)
    {
        SCOPED_TRACE(item.index);
        auto* dropdown = rig.control<DropdownListContainer>(item.index);
        ASSERT_NE(dropdown, nullptr);
        EXPECT_EQ(dropdown->titles.size(), item.count);
        EXPECT_EQ(dropdown->titles[item.item], item.text);
    }
}

// Parameters a control binds besides its own: a change shows after a tick.
TEST_F(ArpEditorTable, LinkedParametersAreBound)
{
    // This tick comes before any change, so what is read after the second tick comes from changes
    // made between the two ticks.
    rig.tick();
    // The plain value 0.5 on the -1..1 range maps to (0.5 + 1) / 2 = 0.75, the location the pad
    // view is expected to hold.
    rig.set(kYAxis1, 0.5f); // -1 .. 1
    rig.set(kXY1Hold, 1.0f);
    // Step parameters come every second index: offset 2 is step 2 (grid slot 1) and offset 8 is
    // step 5 (grid slot 4), as the checks below read them.
    rig.set(kStep01Curve + 2, 3.0f);  // the curve of step 2
    rig.set(kStep01Value + 8, 0.25f); // the value of step 5
    // Writes the mod wheel feedback cell directly, bypassing the parameters. The curve view must
    // pick the value up on the next tick.
    rig.processor->getKernel()->feedbackCells[kModWheelFeedback][0] = 0.3f;
    rig.tick();

    // The pad is keyed under its X axis index; its Y axis and hold are bound through it.
    auto* pad = rig.control<XYMidiContainer>(kXAxis1);
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->view->yLocation.load(), 0.75f);
    ASSERT_NE(pad->holdToggle, nullptr);
    EXPECT_TRUE(pad->holdToggle->button->getToggleState());
    EXPECT_TRUE(pad->view->hold.load());

    // The sequencer control is keyed under the first step's value index and must hold 16 steps.
    auto* sequencer = rig.control<CurveSequencerContainer>(kStep01Value);
    ASSERT_NE(sequencer, nullptr);
    ASSERT_EQ(sequencer->grid->steps.size(), 16u);
    EXPECT_EQ(sequencer->grid->steps[1]->curveMode.load(), 3);
    EXPECT_FLOAT_EQ(sequencer->grid->steps[4]->value.load(), 0.25f);

    auto* curve = rig.control<SimpleCurveContainer>(kModWheelCurve);
    ASSERT_NE(curve, nullptr);
    // feedbackValues[0] mirrors the first value of the mod wheel feedback cell.
    EXPECT_FLOAT_EQ(curve->view->feedbackValues[0], 0.3f);
}

// What the editor tunes on single controls after the shell built them.
enum class Tuned
{
    // Each enumerator names one property that read() fetches from a control of the matching class.
    waveform,
    titleShown,
    horizontal,
    meterStereo,
    meterDecibel,
    meterSymmetric,
    meterUp,
    arrows,
    marginLeft,
    marginRight,
    marginTop,
    marginBottom,
    square,
    forceAdapt,
};

// One expectation: the property of the control at index must equal value.
struct TuningRow
{
    int index;
    Tuned property;
    bool value;
};

// Looks up the control with at(), which throws for an index with no control. It then casts to the
// class that holds the requested property.
bool read(Rig& rig, int index, Tuned property)
{
    UIContainer* c = rig.editor->containers.at(index);
    switch (property)
    {
    case Tuned::waveform:
        return rig.control<RadioContainer>(index)->buttonLookAndFeel.drawsIcon;
    case Tuned::titleShown:
        return c->displayTitle;
    case Tuned::horizontal:
        return rig.control<RadioContainer>(index)->isHorizontal;
    case Tuned::meterStereo:
        return rig.control<PeakMeterContainer>(index)->view->isStereo;
    case Tuned::meterDecibel:
        return rig.control<PeakMeterContainer>(index)->view->isDecibel;
    case Tuned::meterSymmetric:
        return rig.control<PeakMeterContainer>(index)->view->isSymmetric;
    case Tuned::meterUp:
        return rig.control<PeakMeterContainer>(index)->view->isUp;
    case Tuned::arrows:
        return rig.control<DropdownListContainer>(index)->showArrows;
    case Tuned::marginLeft:
        return c->useMargins.left;
    case Tuned::marginRight:
        return c->useMargins.right;
    case Tuned::marginTop:
        return c->useMargins.top;
    case Tuned::marginBottom:
        return c->useMargins.bottom;
    case Tuned::square:
        return rig.control<OnOffContainer>(index)->lookAndFeel.forceSquare;
    case Tuned::forceAdapt:
        return rig.control<SliderContainer>(index)->forceAdapt;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// clang-format off
const TuningRow kTuning[] = {
    {43,  Tuned::waveform,       true},  {57,  Tuned::waveform,       true},
    {5,   Tuned::waveform,       false}, // a radio left as built
    {20,  Tuned::titleShown,     false}, {21,  Tuned::titleShown,     false},
    {46,  Tuned::titleShown,     false}, {43,  Tuned::titleShown,     false},
    {38,  Tuned::titleShown,     false}, {39,  Tuned::titleShown,     false},
    {60,  Tuned::titleShown,     false}, {57,  Tuned::titleShown,     false},
    {52,  Tuned::titleShown,     false}, {53,  Tuned::titleShown,     false},
    {70,  Tuned::titleShown,     false}, {109, Tuned::titleShown,     false},
    {116, Tuned::titleShown,     false}, {123, Tuned::titleShown,     false},
    {13,  Tuned::titleShown,     false}, {13,  Tuned::horizontal,     true},
    {5,   Tuned::horizontal,     false},
    {46,  Tuned::meterStereo,    false}, {46,  Tuned::meterDecibel,   false},
    {46,  Tuned::meterSymmetric, true},  {46,  Tuned::meterUp,        true},
    {60,  Tuned::meterStereo,    false}, {60,  Tuned::meterDecibel,   false},
    {60,  Tuned::meterSymmetric, true},  {60,  Tuned::meterUp,        true},
    {47,  Tuned::arrows,         false}, {49,  Tuned::arrows,         false},
    {61,  Tuned::arrows,         false}, {63,  Tuned::arrows,         false},
    {105, Tuned::arrows,         false}, {107, Tuned::arrows,         false},
    {111, Tuned::arrows,         false}, {113, Tuned::arrows,         false},
    {118, Tuned::arrows,         false}, {120, Tuned::arrows,         false},
    {125, Tuned::arrows,         false}, {127, Tuned::arrows,         false},
    {2,   Tuned::arrows,         true},  {6,   Tuned::arrows,         true}, // the note lists keep theirs
    {101, Tuned::marginLeft,     true},  {101, Tuned::marginRight,    true},
    {101, Tuned::marginTop,      true},  {101, Tuned::marginBottom,   false},
    {103, Tuned::marginLeft,     true},  {103, Tuned::marginRight,    true},
    {103, Tuned::marginTop,      true},  {103, Tuned::marginBottom,   true},
    {28,  Tuned::square,         true},  {34,  Tuned::square,         true},
    {129, Tuned::square,         true},  {139, Tuned::square,         true},
    {140, Tuned::square,         true},  {20,  Tuned::square,         false},
    {130, Tuned::forceAdapt,     true},
};
// clang-format on

TEST_F(ArpEditorTable, SingleControlsAreTuned)
{
    // Failure messages print the property as its enumerator position, for example 3 for
    // meterSymmetric.
    for (const auto& row : kTuning)
        EXPECT_EQ(read(rig, row.index, row.property), row.value)
            << "index " << row.index << ", property " << static_cast<int>(row.property);
}

TEST_F(ArpEditorTable, SequencerButtonsAndPatternKnobAreWired)
{
    auto& editor = *rig.editor;
    auto* sequencer = rig.control<CurveSequencerContainer>(kStep01Value);
    ASSERT_NE(sequencer, nullptr);
    // The editor keeps its own pointer to the sequencer control, and it must be the same object
    // the containers map holds.
    EXPECT_EQ(editor.sequencerContainer, sequencer);
    EXPECT_EQ(editor.kernel, rig.processor->getKernel());

    // A line every 1/24 of the range, faint, without labels.
    const auto& lines = sequencer->grid->lines;
    ASSERT_EQ(lines.size(), 25u);
    for (int i = 0; i <= 24; ++i)
    {
        EXPECT_FLOAT_EQ(lines[(size_t)i].value, (float)i / 24.0f);
        EXPECT_TRUE(lines[(size_t)i].label.isEmpty());
        EXPECT_FALSE(lines[(size_t)i].labelBelow);
        EXPECT_FLOAT_EQ(lines[(size_t)i].alpha, 0.4f);
    }
    EXPECT_FLOAT_EQ(sequencer->grid->referenceValue, 0.5f);
    // Compares addresses, so the grid reads the kernel's live sequencer feedback cell rather than
    // a copy.
    EXPECT_EQ(sequencer->playheadCell, rig.processor->getKernel()->feedbackCells[kSequencerFeedback]);

    // The editor handles the Reset button itself through its SimpleButtonContainerDelegate base.
    EXPECT_EQ(rig.control<SimpleButtonContainer>(kSequencerReset)->buttonDelegate,
              static_cast<SimpleButtonContainerDelegate*>(&editor));
    // The reset target group carries an extra button, which must read "ALL".
    auto* target = rig.control<BitFlagsGroupContainer>(kResetTarget);
    ASSERT_NE(target->extraButton, nullptr);
    EXPECT_EQ(target->extraButton->button->getButtonText(), "ALL");

    const auto& stage = rig.processor->getArpKernel()->getArpStage();
    auto* knob = rig.control<PatternKnobContainer>(kPattern)->patternKnob;
    // The pattern knob watches the arp stage's own memory for the current pattern and step,
    // checked by address.
    EXPECT_EQ(knob->watchedPattern, stage.getCurrentPatternAddress());
    EXPECT_EQ(knob->watchedStep, stage.getPatternStepAddress());

    // The editor tracks these three sequencer parameters in this order in updatedParameters.
    EXPECT_EQ(editor.updatedParameters[0].index, kSequencerLength);
    EXPECT_EQ(editor.updatedParameters[1].index, kSequencerStepsPerBeat);
    EXPECT_EQ(editor.updatedParameters[2].index, kSequencerRandomness);
}
// Every page at the smallest, the design and the largest window size: not
// blank, each section in its colour where it stands, the keyboard below.
// The renders are kept in the picture folder.
TEST_F(ArpEditorTable, EveryPageDrawsAtEverySize)
{
    auto& editor = *rig.editor;
    // Sections switched on: a switched-off one is drawn greyed.
    for (int state : {kLfo1State, kLfo2State, kSequencerState})
        rig.set(state, 1.0f);
    // Counts pixels within tolerance of the colour on each of red, green and blue; alpha is
    // ignored. The area is clipped to the image first, so any part off the image counts nothing.
    const auto countNear = [](const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance) {
        int count = 0;
        area = area.getIntersection(image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt(x, y);
                count += std::abs(c.getRed() - colour.getRed()) <= tolerance
                                 && std::abs(c.getGreen() - colour.getGreen()) <= tolerance
                                 && std::abs(c.getBlue() - colour.getBlue()) <= tolerance
                             ? 1
                             : 0;
            }
        return count;
    };
    // Three window sizes with the same aspect, about 2.373. 1400x590 is twice 700x295, and
    // 1680x708 is 1.2 times 1400x590.
    for (const auto size : {juce::Point<int>(700, 295), juce::Point<int>(1400, 590), juce::Point<int>(1680, 708)})
    {
        // Resizing before the page loop means every page is drawn at this size.
        editor.setSize(size.x, size.y);
        auto& pages = editor.design->pages;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            const juce::String name = juce::String(pages[i]->name) + "-" + juce::String(size.x) + "x"
                                      + juce::String(size.y);
            SCOPED_TRACE(name.toStdString());
            // Selecting a tab with synchronous notification shows its page before the visibility
            // check below.
            editor.pageSelector->tabs[i]->setToggleState(true, juce::sendNotificationSync);
            ASSERT_TRUE(pages[i]->isVisible());
            // Two timer ticks before rendering.
            rig.tick(2);
            const auto image = TestSupport::render(editor);
            // Each render is saved under the page name and size, for example
            // "ArpEditor-LFO-700x295".
            TestSupport::savePicture(image, "ArpEditor-" + name);

            const auto area = pages[i]->getBounds();
            const int total = area.getWidth() * area.getHeight();
            // The page counts as drawn when more than a tenth of its pixels differ from the
            // background by more than 6 on some channel. For example, 100000 pixels need over
            // 10000 such pixels.
            EXPECT_GT((total - countNear(image, area, Zelora::background, 6)) * 10, total) << "the page is drawn";
            for (const auto& entry : pages[i]->sections)
            {
                // Section bounds are converted into editor coordinates, because the image is of
                // the whole editor.
                const auto bounds = editor.getLocalArea(entry.section, entry.section->getLocalBounds());
                // Each section needs more pixels near its colour (tolerance 30) than half its
                // width.
                EXPECT_GT(countNear(image, bounds, entry.section->color, 30), bounds.getWidth() / 2)
                    << entry.section->title;
            }
            // The bottom quarter of the performance view is where the keys are expected. It must
            // hold more near-white pixels than it is wide.
            const auto keys =
                editor.performanceView->getBounds().withTrimmedTop(editor.performanceView->getHeight() * 3 / 4);
            EXPECT_GT(countNear(image, keys, Zelora::white, 10), keys.getWidth()) << "white keys";
        }
    }
}
} // namespace

namespace
{
// The product's design with the first pad's Y axis missing: the control
// factory throws halfway through building the editor.
class PadWithoutYAxis : public ArpDesign
{
public:
    // Keeps a reference to a counter that its destructor increments, so the test can see whether
    // the design was deleted after the failed build.
    explicit PadWithoutYAxis(int& deletions) : deleted(deletions) {}
    ~PadWithoutYAxis() override { ++deleted; }

    std::map<int, ParameterUISettings> getUiSettings() override
    {
        auto settings = ArpDesign::getUiSettings();
        // Clearing the first pad's linked parameters removes the Y axis the pad binds through
        // them.
        settings[kXAxis1].linkedParameters.clear();
        return settings;
    }

private:
    int& deleted;
};

// The product processor, with editors built from that design while `broken`.
class ProcessorWithBrokenDesign : public ArpProcessor
{
public:
    // Builds a processor with a new kernel and preset manager, so that createDesign can be
    // overridden.
    ProcessorWithBrokenDesign()
        : ArpProcessor(new ArpDSPKernel(), "zlraarp",
                       new PresetManager("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser()),
                       outputBuses())
    {
    }

    // Starts true, so the first createEditor builds from the broken design.
    bool broken = true;
    // Counts only deletions of PadWithoutYAxis designs.
    int designsDeleted = 0;

protected:
    PluginDesign* createDesign() override
    {
        // While broken, each editor build gets a fresh broken design whose deletion is counted.
        // Otherwise the product's own design is used.
        return broken ? new PadWithoutYAxis(designsDeleted) : ArpProcessor::createDesign();
    }
};

// Whether the image holds more than one colour: something was drawn.
bool hasDrawing(const juce::Image& image)
{
    // Samples every second pixel in both directions against the top-left pixel. The result is true
    // at the first pixel that differs, and false for an image of a single colour.
    const auto first = image.getPixelAt(0, 0);
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (image.getPixelAt(x, y) != first)
                return true;
    return false;
}

// The plug-in wrappers catch nothing: an exception out of createEditor
// would end the host. The host gets the generic editor instead.
TEST(ArpEditorOpen, AnEditorThatCannotBeBuiltGivesTheHostTheGenericEditor)
{
    // Uses the same home and display width as Rig, but the Host owns the processor here.
    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display{1920.0f};
    ProcessorRig::Host host(std::make_unique<ProcessorWithBrokenDesign>());
    auto& processor = static_cast<ProcessorWithBrokenDesign&>(*host.processor);
    auto* kernel = processor.getKernel();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // createEditor must return rather than throw, and what it returns must be JUCE's generic
    // editor.
    ASSERT_NO_THROW(editor.reset(processor.createEditor()));
    ASSERT_NE(dynamic_cast<juce::GenericAudioProcessorEditor*>(editor.get()), nullptr);
    // The broken design was deleted exactly once during the failed build.
    EXPECT_EQ(processor.designsDeleted, 1);
    // The failed build leaves the kernel marked as having no open editor, and the processor has no
    // delegate.
    EXPECT_FALSE(kernel->editorOpen.load());
    EXPECT_EQ(processor.getDelegate(), nullptr);

    // A working editor: it has a size, draws the parameters and stays
    // through host changes (AddressSanitizer sees any call into the failed
    // editor): before, at and after the pad's row, from two threads.
    EXPECT_GT(editor->getWidth(), 0);
    // The generic editor must have a non-zero size and draw something other than a single colour.
    EXPECT_GT(editor->getHeight(), 0);
    EXPECT_TRUE(hasDrawing(editor->createComponentSnapshot(editor->getLocalBounds())));
    // These values go to indices before, at and after the pad's row; the thread below sets two
    // more from another thread.
    host.set(kGate, 40.0f);
    host.set(kXAxis1, 0.7f);
    host.set(kSynthVolume, 0.5f);
    std::thread([&] {
        host.set(kChance, 30.0f);
        host.set(kYAxis1, 0.25f);
    }).join();
    // Pumps the message loop so that changes made from the other thread are handled before the
    // value is read.
    EditorRig::pump();
    EXPECT_FLOAT_EQ(processor.getParameterValue(kChance), 30.0f);
    editor.reset();

    // The processor plays on (every step, not by chance).
    host.set(kChance, 100.0f);
    // With chance at 100, every step should play. Any note-on in the output shows that the
    // processor ran without an editor.
    host.noteOn(0, 60);
    host.runTo(24000, 512);
    EXPECT_FALSE(host.noteOns().empty());

    // The product's editor opens once its design can be built.
    processor.broken = false;
    editor.reset(processor.createEditor());
    auto* product = dynamic_cast<ArpEditor*>(editor.get());
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(kernel->editorOpen.load());
    EXPECT_NE(product->containers.count(kXAxis1), 0u);
    // One timer tick on the working editor, then closing it must clear the open flag.
    product->timerCallback();
    editor.reset();
    EXPECT_FALSE(kernel->editorOpen.load());
    // The count stays at 1, because only PadWithoutYAxis increments it.
    EXPECT_EQ(processor.designsDeleted, 1) << "the sound design is not the broken one";
}
} // namespace
