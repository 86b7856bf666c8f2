/*
 * Checks ArpParameterList against a hand-built table of all 149 parameter slots. expectedRows
 * assembles Row records through small builders (value, with, labelled, table, rate, display,
 * destination, plus the LFO and XY pad groups), and the fixture compares each row with the list's
 * slot at the same index. It compares range, default, unit, flags, factor, mapping functions,
 * label function, value table, sync rates and choice names. Further tests cover the display-only
 * slots, the order of the DSP list, the favourite and never-randomised sets, lookup by name, value
 * texts, and the text round trip of parameters that presets store by text. The last tests check
 * that each list owns its destination groups, and use an ArpTestKernel to see what defaults become
 * on the DSP side.
 */
#include "ArpParameterList.h"
#include "ArpLabels.h"
#include "GenericTemplates.h"
#include "ModulationDestinations.h"
#include "engine/ArpTestKernel.h"

#include "Common/Math/MusicUtils.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

using namespace ZeloraDSP;

namespace
{
// Decides what the main test expects in a slot. Rate rows need a SyncRateParameter, Display rows
// need a ParameterUI slot and no DSP parameter, and Value rows need a plain parameter.
enum class Kind
{
    Value, // from a template or added plainly
    Rate,
    Display
};

// Each mapping stands for a pair of GenericTemplates functions picked by functionsOf; Linear
// expects both function pointers to be null.
enum class Mapping
{
    Linear,
    PowThree,
    PowFour,
    SquareRoot
};

// Bit flags that Row::notes combines and the favourites test reads with &, so a row could carry
// both.
enum Note
{
    kNoNote = 0,
    kFavourite = 1,
    kNeverRandomised = 2
};

// One row of the product's parameter table, transcribed as published.
struct Row
{
    int index;
    std::string id;
    Kind kind = Kind::Value;
    // Display rows leave these at zero, and the main test never reads them for display rows.
    float min = 0, max = 0, defaultValue = 0;
    int unit = 0;
    int flags = 0;
    // Expected value of Parameter::factor; builders leave it at 1 unless with() sets it.
    float factor = 1;
    Mapping mapping = Mapping::Linear;
    LabelFunction label = nullptr;
    std::vector<float> values; // value table (for rates: their ratios)
    // Compared only for Rate rows, against SyncRateParameter::rates.
    std::vector<SyncRate> rates;
    std::vector<std::string> names;
    int destinationList = -1; // EModulator whose list names the choices
    // Compared with the slot's feedbackSize for every row, display rows included.
    int feedback = 0;
    int notes = kNoNote;
};

// Builds a Value row with the given range, default, unit, flags, feedback size and notes; factor,
// mapping, label and tables keep their defaults until the other builders change a copy.
Row value(int index, std::string id, float min, float max, float def, int unit, int flags, int feedback,
          int notes = kNoNote)
{
    Row r;
    r.index = index;
    r.id = std::move(id);
    r.min = min;
    r.max = max;
    r.defaultValue = def;
    r.unit = unit;
    r.flags = flags;
    r.feedback = feedback;
    r.notes = notes;
    return r;
}

// Takes the row by value and returns the changed copy, so builders nest as in with(value(...),
// 0.01f).
Row with(Row r, float factor, Mapping mapping = Mapping::Linear)
{
    r.factor = factor;
    r.mapping = mapping;
    return r;
}

Row labelled(Row r, LabelFunction label)
{
    r.label = label;
    return r;
}

Row table(Row r, std::vector<float> values)
{
    r.values = std::move(values);
    return r;
}

// A rate row ranges over the indices of its rates, with unit 1 and flags 0x20. Its values are the
// ratios numerator / denominator; for example SynthDelaySyncTime's default index 6 picks {3, 16}
// and gives 0.1875, the DSP value that the defaults test expects.
Row rate(int index, std::string id, float def, std::vector<SyncRate> rates, int feedback, int notes = kNoNote)
{
    Row r = value(index, std::move(id), 0, static_cast<float>(rates.size()) - 1, def, 1, 0x20, feedback, notes);
    r.kind = Kind::Rate;
    for (const SyncRate& s : rates)
        r.values.push_back(static_cast<float>(s.numerator) / static_cast<float>(s.denominator));
    r.rates = std::move(rates);
    return r;
}

// Only the index, the name and the feedback size are checked for a display slot.
Row display(int index, std::string id, int feedback)
{
    Row r;
    r.index = index;
    r.id = std::move(id);
    r.kind = Kind::Display;
    r.feedback = feedback;
    return r;
}

// The range covers one choice per destination name of the given list, so list must be 0 to 3 to
// index kSizes; for example list 0 gives 22 choices and a maximum of 21. The main test checks the
// group's size against ModulationDestinations::sizeFor for the same list.
Row destination(int index, std::string id, int list, int notes = kNoNote)
{
    static const int kSizes[] = {22, 29, 36, 38};
    Row r = value(index, std::move(id), 0, static_cast<float>(kSizes[list] - 1), 0, 1, 0xa, 0, notes);
    r.destinationList = list;
    return r;
}

// Returns the 14 rows of one LFO, from first to first + 13. With first at 37 and 51 the meters
// fall on 46 and 60, two of the display slots.
std::vector<Row> lfoRows(int first, const std::string& lfo, int list)
{
    return {
        value(first, lfo + "State", 0, 1, 0, 2, 0x2, 0),
        labelled(value(first + 1, lfo + "SyncMode", 0, 2, 0, 1, 0x22, 0), lfoSyncModeIndexToString),
        value(first + 2, lfo + "NoTriplets", 0, 1, 0, 2, 0x2, 0),
        rate(first + 3, lfo + "SyncRate", 8,
             {{128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1}, {4, 1},  {2, 1},  {1, 1},  {1, 2},  {3, 8}, {1, 3},
              {5, 16},  {1, 4},  {3, 16}, {1, 6},  {1, 8}, {1, 12}, {1, 16}, {1, 24}, {1, 32}, {1, 64}},
             1),
        with(value(first + 4, lfo + "TimeOffset", 0, 100, 0, 3, 0, 1), 0.01f),
        with(value(first + 5, lfo + "FreeRate", 0.015625f, 40, 1, 7, 0, 1), 1, Mapping::PowThree),
        value(first + 6, lfo + "Waveform", 0, 5, 0, 1, 0x2, 0),
        value(first + 7, lfo + "TimeShape", -0.95f, 0.95f, 0, 0, 0, 1),
        value(first + 8, lfo + "Smooth", 0, 500, 0, 5, 0, 1),
        display(first + 9, lfo + "Meter", 1),
        destination(first + 10, lfo + "Destination1", list),
        value(first + 11, lfo + "Amount1", -100, 100, 0, 3, 0, 1),
        destination(first + 12, lfo + "Destination2", list),
        value(first + 13, lfo + "Amount2", -100, 100, 0, 3, 0, 1),
    };
}

// Returns the 7 rows of one XY pad, all marked never randomised; the pads take 115 to 121 and 122
// to 128.
std::vector<Row> padRows(int first, const std::string& pad)
{
    const int n = kNeverRandomised;
    return {
        value(first, "XY" + pad + "Hold", 0, 1, 0, 2, 0x2, 0, n),
        value(first + 1, "XAxis" + pad, -1, 1, 0, 0, 0, 0, n),
        value(first + 2, "YAxis" + pad, -1, 1, 0, 0, 0, 0, n),
        destination(first + 3, "XAxis" + pad + "Destination", kModulatorModWheelXY, n),
        value(first + 4, "XAxis" + pad + "Amount", -100, 100, 0, 3, 0, 1, n),
        destination(first + 5, "YAxis" + pad + "Destination", kModulatorModWheelXY, n),
        value(first + 6, "YAxis" + pad + "Amount", -100, 100, 0, 3, 0, 1, n),
    };
}

std::vector<Row> expectedRows()
{
    const int fav = kFavourite;
    const int never = kNeverRandomised;
    // Shared value table of the three coarse-ratio parameters, which also share coarseToString for
    // their labels.
    const std::vector<float> coarse = {0.5f, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<Row> rows = {
        value(0, "ResetMode", 0, 1, 0, 2, 0x2, 0),
        value(1, "ResetTarget", 0, 15, 0, 1, 0x2, 0),
        labelled(value(2, "ResetMidiNote", 0, 127, 0, 1, 0x22, 0, never), MusicUtils::noteNumberToNoteName),
        rate(3, "ResetRate", 3, {{8, 1}, {4, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}}, 1),
        display(4, "ResetFeedback", 1),
        value(5, "TriggerMode", 0, 3, 2, 1, 0x2, 0),
        labelled(value(6, "TriggerMidiNote", 0, 127, 2, 1, 0x22, 0, never), MusicUtils::noteNumberToNoteName),
        rate(7, "TriggerSyncRate", 4,
             {{1, 64},
              {1, 48},
              {1, 32},
              {1, 24},
              {1, 16},
              {1, 12},
              {1, 8},
              {1, 6},
              {1, 4},
              {1, 3},
              {1, 2},
              {1, 1},
              {2, 1},
              {3, 1},
              {4, 1},
              {8, 1}},
             1),
        with(value(8, "TriggerFreeRate", 20, 4000, 250, 5, 0, 1), 1, Mapping::PowFour),
        table(value(9, "TriggerRateMultiplier", 0, 10, 3, 1, 0x20, 1, fav),
              {0.125f, 0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8}),
        labelled(value(10, "TriggerSyncRateFilter", 0, 2, 0, 1, 0x22, 0), syncRateFilterIndexToString),
        value(11, "TriggerGroove", 50, 75, 50, 0, 0, 1),
        display(12, "TriggerFeedback", 1),
        labelled(value(13, "PatternMode", 0, 1, 0, 1, 0x22, 0), patternModeIndexToString),
        labelled(value(14, "Pattern", 0, 62, 0, 1, 0, 1, fav), patternIndexToString),
        value(15, "PatternOffset", -8, 8, 0, 1, 0, 1),
        display(16, "PatternFeedback", 1),
        value(17, "Chance", 0, 100, 100, 3, 0, 1),
        labelled(value(18, "PlayMode", 0, 19, 0, 1, 0x20, 1, fav), arpModeIndexToString),
        labelled(value(19, "SequenceRepeats", 0, 16, 0, 1, 0x20, 1), sequenceRepeatsIndexToString),
        value(20, "Reversed", 0, 1, 0, 2, 0x2, 0),
        value(21, "ForwardAndBackward", 0, 1, 0, 2, 0x2, 0),
        value(22, "StepJump", -8, 8, 1, 1, 0, 1),
        value(23, "SequenceOffset", -8, 8, 0, 1, 0, 1),
        value(24, "OctaveOffset", -3, 3, 0, 1, 0, 1, fav),
        value(25, "OctaveRange", 0, 5, 0, 1, 0, 1),
        with(value(26, "Gate", 5, 400, 50, 3, 0, 1), 0.01f),
        value(27, "NoteRepeat", 1, 16, 1, 1, 0, 1),
        value(28, "ChordMode", 0, 1, 0, 2, 0x2, 1),
        labelled(value(29, "BassMode", 0, 3, 0, 1, 0x20, 1), addBassIndexToString),
        value(30, "PolyphonyCount", 1, 4, 1, 1, 0, 1),
        table(value(31, "PolyphonyGap", 0, 15, 9, 1, 0, 1), {-8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8}),
        value(32, "PolyphonyVelocitySpread", -100, 100, 0, 3, 0, 1),
        value(33, "PolyphonyNoteLookup", 0, 1, 0, 2, 0x2, 0),
        value(34, "UseFixedVelocity", 0, 1, 0, 2, 0x2, 0),
        value(35, "FixedVelocity", 0, 100, 50, 3, 0, 1),
        value(36, "VelocityRandomness", 0, 100, 0, 3, 0, 1),
    };
    // Each LFO group is built as a temporary vector and copied onto the end of rows.
    for (const std::vector<Row>& lfo : {lfoRows(37, "Lfo1", kModulatorLfo1), lfoRows(51, "Lfo2", kModulatorLfo2)})
        rows.insert(rows.end(), lfo.begin(), lfo.end());

    rows.push_back(value(65, "SequencerState", 0, 1, 0, 2, 0x2, 0));
    // SequencerMode is the one row that names its choices without a destination list, so its names
    // are set by hand.
    Row mode = value(66, "SequencerMode", 0, 2, 0, 1, 0x22, 0);
    mode.names = {"Free", "Beat", "Note Change"};
    rows.push_back(mode);
    rows.push_back(labelled(table(value(67, "SequencerStepsPerBeat", 0, 11, 4, 1, 0x20, 0),
                                  {0, 0.0625f, 0.125f, 0.25f, 0.5f, 1, 2, 3, 4, 6, 8, 16}),
                            sequencerStepsPerBeatIndexToString));
    rows.push_back(value(68, "SequencerLength", 2, 16, 8, 1, 0x2, 0));
    // Step n takes indices 67 + 2n (curve) and 68 + 2n (value), so step 1 sits at 69 and 70 and
    // step 16 at 99 and 100. Names below 10 get a leading zero, as in "Step01Curve".
    for (int n = 1; n <= 16; ++n)
    {
        const std::string nn = (n < 10 ? "Step0" : "Step") + std::to_string(n);
        rows.push_back(value(67 + 2 * n, nn + "Curve", 0, 4, 1, 1, 0x2, 0));
        rows.push_back(value(68 + 2 * n, nn + "Value", 0, 1, 0.5f, 0, 0x2, 0));
    }
    const std::vector<Row> sequencer = {
        value(101, "SequencerSnap", 0, 1, 0, 2, 0x2, 0),
        with(value(102, "SequencerRandomness", 0, 100, 0, 3, 0, 0), 0.01f),
        display(103, "SequencerReset", 1),
        display(104, "SequencerFeedback", 2),
        destination(105, "SequencerDestination1", kModulatorSequencer),
        value(106, "SequencerAmount1", -100, 100, 0, 3, 0, 0),
        destination(107, "SequencerDestination2", kModulatorSequencer),
        value(108, "SequencerAmount2", -100, 100, 0, 3, 0, 0),

        value(109, "ModWheelCurve", -0.98f, 0.98f, 0, 0, 0x2, 0, never),
        display(110, "ModWheelFeedback", 1),
        destination(111, "ModWheelDestination1", kModulatorModWheelXY, never),
        value(112, "ModWheelAmount1", -100, 100, 0, 3, 0, 1, never),
        destination(113, "ModWheelDestination2", kModulatorModWheelXY, never),
        value(114, "ModWheelAmount2", -100, 100, 0, 3, 0, 1, never),
    };
    rows.insert(rows.end(), sequencer.begin(), sequencer.end());
    for (const std::vector<Row>& pad : {padRows(115, "1"), padRows(122, "2")})
        rows.insert(rows.end(), pad.begin(), pad.end());

    const std::vector<Row> synth = {
        value(129, "SynthState", 0, 1, 1, 2, 0x2, 0, never),
        with(value(130, "SynthVolume", -90, 0, -10, 10, 0, 0, never), 1, Mapping::SquareRoot),
        with(value(131, "SynthOscDecay", 30, 1000, 100, 5, 0, 0, never), 1, Mapping::PowThree),
        labelled(table(value(132, "SynthOscCoarse", 0, 8, 1, 1, 0, 0, never), coarse), coarseToString),
        labelled(table(value(133, "SynthFm1Coarse", 0, 8, 2, 1, 0, 0, never), coarse), coarseToString),
        with(value(134, "SynthFm1Decay", 30, 1000, 50, 5, 0, 0, never), 1, Mapping::PowThree),
        with(value(135, "SynthFm1Amount", 0, 100, 75, 3, 0, 0, never), 0.01f),
        labelled(table(value(136, "SynthFm2Coarse", 0, 8, 4, 1, 0, 0, never), coarse), coarseToString),
        // Published with a default of 25, below its range; the host keeps 30.
        with(value(137, "SynthFm2Decay", 30, 1000, 30, 5, 0, 0, never), 1, Mapping::PowThree),
        with(value(138, "SynthFm2Amount", 0, 100, 50, 3, 0, 0, never), 0.01f),
        value(139, "SynthDelayState", 0, 1, 1, 2, 0x2, 0, never),
        value(140, "SynthDelayPingPong", 0, 1, 1, 2, 0x2, 0, never),
        labelled(value(141, "SynthDelaySyncMode", 0, 1, 1, 1, 0x22, 0, never), delaySyncModeIndexToString),
        with(value(142, "SynthDelayHighPass", 20, 20000, 200, 8, 0x4, 0, never), 1, Mapping::PowThree),
        with(value(143, "SynthDelayLowPass", 20, 20000, 10000, 8, 0x4, 0, never), 1, Mapping::PowThree),
        with(value(144, "SynthDelayStereo", -100, 100, 100, 3, 0, 0, never), 0.01f),
        with(value(145, "SynthDelayFreeTime", 1, 2000, 250, 5, 0, 0, never), 1, Mapping::PowThree),
        rate(146, "SynthDelaySyncTime", 6,
             {{1, 32},
              {1, 24},
              {1, 16},
              {1, 12},
              {1, 8},
              {1, 6},
              {3, 16},
              {1, 4},
              {5, 16},
              {1, 3},
              {3, 8},
              {1, 2},
              {1, 1}},
             0, never),
        with(value(147, "SynthDelayFeedback", 0, 100, 20, 3, 0, 0, never), 0.01f),
        value(148, "SynthDelayMix", 0, 100, 50, 3, 0, 0, never),
    };
    rows.insert(rows.end(), synth.begin(), synth.end());
    return rows;
}

// Maps a Mapping to the expected pair of fromNormalised and toNormalised functions; Linear breaks
// out of the switch and gets {nullptr, nullptr}.
std::pair<MappingFunction, MappingFunction> functionsOf(Mapping mapping)
{
    switch (mapping)
    {
    case Mapping::PowThree:
        return {GenericTemplates::powThree, GenericTemplates::invertPowThree};
    case Mapping::PowFour:
        return {GenericTemplates::powFour, GenericTemplates::invertPowFour};
    case Mapping::SquareRoot:
        return {GenericTemplates::squareRoot, GenericTemplates::invertSquareRoot};
    case Mapping::Linear:
        break;
    }
    return {nullptr, nullptr};
}

// GoogleTest builds a new fixture for each test, so each test gets its own list and its own copy
// of the rows.
class ArpParameterListTest : public testing::Test
{
protected:
    ArpParameterList list;
    const std::vector<Row> rows = expectedRows();
};

TEST_F(ArpParameterListTest, EveryRowMatchesThePublishedTable)
{
    // Both counts are 149, so each row matches exactly one slot.
    ASSERT_EQ(rows.size(), 149u);
    ASSERT_EQ(list.parameters.size(), 149u);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        // at() throws if a row's index lies beyond the list.
        ParameterBase* slot = list.parameters.at(static_cast<size_t>(row.index));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->id, row.index);
        EXPECT_EQ(slot->name, row.id);
        EXPECT_EQ(slot->feedbackSize, row.feedback);

        // getDSPParameter gives null for a display slot, which is how display rows are told apart.
        Parameter* p = list.getDSPParameter(row.index);
        if (row.kind == Kind::Display)
        {
            EXPECT_EQ(p, nullptr);
            EXPECT_NE(dynamic_cast<ParameterUI*>(slot), nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        auto* rateParameter = dynamic_cast<SyncRateParameter*>(p);
        // A rate row must give a SyncRateParameter and any other row must not.
        EXPECT_EQ(rateParameter != nullptr, row.kind == Kind::Rate);
        if (rateParameter)
        {
            EXPECT_EQ(rateParameter->rates, row.rates);
        }

        EXPECT_EQ(p->min, row.min);
        EXPECT_EQ(p->max, row.max);
        EXPECT_EQ(p->defaultValue, row.defaultValue);
        EXPECT_EQ(p->unit, row.unit);
        EXPECT_EQ(p->flags, row.flags);
        EXPECT_EQ(p->factor, row.factor);
        const auto [from, to] = functionsOf(row.mapping);
        EXPECT_EQ(p->fromNormalised, from);
        EXPECT_EQ(p->toNormalised, to);
        // Rate rows set no label function, so theirs is not compared.
        if (row.kind != Kind::Rate)
        {
            EXPECT_EQ(p->labelFunction, row.label);
        }
        // For table rows this is their value table, for rate rows the ratios that rate() computed,
        // and empty for the rest.
        EXPECT_EQ(p->values, row.values);

        std::vector<std::string> names = row.names;
        // A destination row expects the first group->size() names of kMasterList as its choice
        // names; any other row expects no group and the names set on the row, usually none.
        if (row.destinationList >= 0)
        {
            auto* group = dynamic_cast<ModulationDestinations*>(p->destinationGroup);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(static_cast<int>(group->size()),
                      ModulationDestinations::sizeFor(static_cast<EModulator>(row.destinationList)));
            names.assign(ModulationDestinations::kMasterList.begin(),
                         ModulationDestinations::kMasterList.begin() + static_cast<long>(group->size()));
        }
        else
        {
            EXPECT_EQ(p->destinationGroup, nullptr);
        }
        EXPECT_EQ(p->names, names);
    }
}

TEST_F(ArpParameterListTest, DisplaySlotsAreTheEightWithoutValue)
{
    std::vector<int> displays;
    // A slot with no DSP parameter counts as a display slot.
    for (int i = 0; i < 149; ++i)
        if (list.getDSPParameter(i) == nullptr)
            displays.push_back(i);
    // 149 slots less these 8 display slots leave the 141 DSP parameters.
    EXPECT_EQ(displays, (std::vector<int>{4, 12, 16, 46, 60, 103, 104, 110}));
    EXPECT_EQ(list.dspParameters.size(), 141u);
    // An index past the last slot throws instead of returning null.
    EXPECT_THROW(list.getDSPParameter(149), std::out_of_range);
}

// The DSP list's order is the host's parameter order and the randomise order.
TEST_F(ArpParameterListTest, ValueParametersStandInTheAddOrder)
{
    // The add order differs from the index order: PlayMode (18) comes first, and within each step
    // pair the value comes before the curve.
    const std::vector<int> expected = {
        18,  20,  21,  5,   7,   8,   9,   10,  6,   2,   22,  19,  23,  13,  14,  15,  30,  31,  32,  33,  29,
        1,   0,   3,   24,  25,  26,  27,  11,  17,  28,  34,  35,  36,  37,  38,  39,  40,  41,  42,  44,  45,
        43,  48,  47,  50,  49,  51,  52,  53,  54,  55,  56,  58,  59,  57,  62,  61,  64,  63,  65,  66,  68,
        67,  101, 102, 70,  69,  72,  71,  74,  73,  76,  75,  78,  77,  80,  79,  82,  81,  84,  83,  86,  85,
        88,  87,  90,  89,  92,  91,  94,  93,  96,  95,  98,  97,  100, 99,  106, 105, 108, 107, 112, 111, 114,
        113, 109, 115, 116, 117, 119, 118, 121, 120, 122, 123, 124, 126, 125, 128, 127, 129, 131, 132, 130, 134,
        135, 133, 137, 138, 136, 139, 140, 141, 145, 146, 147, 148, 143, 142, 144};
    std::vector<int> order;
    for (const Parameter* p : list.dspParameters)
        order.push_back(p->id);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(list.dspParameters.front()->name, "PlayMode");
    EXPECT_EQ(list.dspParameters.back()->name, "SynthDelayStereo");
}

TEST_F(ArpParameterListTest, FavouritesAndNeverRandomisedFollowTheNotes)
{
    // The list gives its favourites in its own order, not by index.
    EXPECT_EQ(list.getFavourites(), (std::vector<unsigned long>{18, 9, 14, 24}));
    const std::vector<unsigned long> never = {109, 112, 114, 111, 113, 115, 116, 117, 118, 119, 120, 121, 122, 123,
                                              124, 125, 126, 127, 128, 6,   2,   129, 130, 131, 132, 133, 134, 135,
                                              136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148};
    // The list's own order is checked here; the checks below compare only membership with the
    // notes of the rows.
    EXPECT_EQ(list.getUnrandomizable(), never);

    std::set<unsigned long> favourites, noted;
    for (const Row& row : rows)
    {
        if (row.notes & kFavourite)
            favourites.insert(static_cast<unsigned long>(row.index));
        if (row.notes & kNeverRandomised)
            noted.insert(static_cast<unsigned long>(row.index));
    }
    const std::vector<unsigned long> listedFavourites = list.getFavourites();
    EXPECT_EQ(std::set<unsigned long>(listedFavourites.begin(), listedFavourites.end()), favourites);
    EXPECT_EQ(std::set<unsigned long>(never.begin(), never.end()), noted);
    // Equal sizes, together with equal sets, mean the expected list holds no index twice.
    EXPECT_EQ(noted.size(), never.size());
}

TEST_F(ArpParameterListTest, FortyThreeParametersShowTheirModulation)
{
    int shown = 0;
    for (const Parameter* p : list.dspParameters)
        shown += p->feedbackSize == 1;
    // Counts the DSP parameters with a feedback size of 1; display slots are not in dspParameters
    // and so are not counted.
    EXPECT_EQ(shown, 43);
}

TEST_F(ArpParameterListTest, LookupById)
{
    EXPECT_EQ(list.getParameter("Step16Value")->id, 100);
    EXPECT_EQ(list.getParameter("XAxis2Amount")->id, 126);
    EXPECT_EQ(list.getParameter("PlayMode")->id, 18);
    // Lookup by name matches case exactly and gives null when no parameter has that name.
    EXPECT_EQ(list.getParameter("playmode"), nullptr);
    for (const ParameterBase* slot : list.parameters)
        EXPECT_EQ(slot->name.find(':'), std::string::npos) << slot->name;
}

struct TextCase
{
    int index;
    float value;
    const char* text;
};

// Value texts as the host, the control editor and presets show them.
TEST_F(ArpParameterListTest, ValueTexts)
{
    // Each case is a parameter index, a value and the text it must show. For example index 7 at 4
    // picks the {1, 16} rate and shows "1/16", and index 31 shows -1 at entry 7 and 1 at entry 8,
    // because its table skips 0.
    const TextCase cases[] = {
        {7, 4, "1/16"},     {3, 3, "1bar"},          {3, 0, "8bars"},     {146, 6, "3/16"},
        {40, 0, "128bars"}, {40, 9, "3/8"},          {142, 200, "200Hz"}, {6, 2, "D-1"},
        {2, 60, "C4"},      {67, 4, "1/2"},          {67, 7, "1/8T"},     {9, 0, "0.125"},
        {9, 3, "1"},        {31, 7, "-1"},           {31, 8, "1"},        {29, 2, "-2oct"},
        {18, 0, "Normal"},  {18, 19, "Random Once"}, {14, 0, "Off"},      {14, 62, "62"},
        {132, 0, "0.5"},    {66, 2, "Note Change"},  {47, 12, "Gate"},    {111, 37, "SequencerAmount2"},
        {26, 50, "50%"},    {8, 250, "250ms"},       {130, -10, "-10dB"}, {20, 1, "On"},
        {44, 0.25f, ".25"}, {42, 1, "1.0s"},         {19, 0, "Inf"},      {10, 2, "Only Triplets"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(list.getDSPParameter(c.index)->stringFromValue(c.value), c.text)
            << list.getDSPParameter(c.index)->name << " at " << c.value;
}

// Presets store the destination choices and the flag-0x20 parameters by
// text; every value of theirs must read back from its own text.
TEST_F(ArpParameterListTest, TextsThatPresetsStoreReadBack)
{
    const std::set<std::string> expected = {"ResetMidiNote",
                                            "TriggerMidiNote",
                                            "ResetRate",
                                            "TriggerSyncRate",
                                            "Lfo1SyncRate",
                                            "Lfo2SyncRate",
                                            "SynthDelaySyncTime",
                                            "TriggerRateMultiplier",
                                            "TriggerSyncRateFilter",
                                            "PatternMode",
                                            "PlayMode",
                                            "SequenceRepeats",
                                            "BassMode",
                                            "Lfo1SyncMode",
                                            "Lfo2SyncMode",
                                            "SequencerStepsPerBeat",
                                            "SynthDelaySyncMode",
                                            "SequencerMode",
                                            "Lfo1Destination1",
                                            "Lfo1Destination2",
                                            "Lfo2Destination1",
                                            "Lfo2Destination2",
                                            "SequencerDestination1",
                                            "SequencerDestination2",
                                            "ModWheelDestination1",
                                            "ModWheelDestination2",
                                            "XAxis1Destination",
                                            "YAxis1Destination",
                                            "XAxis2Destination",
                                            "YAxis2Destination"};
    std::set<std::string> byText;
    for (Parameter* p : list.dspParameters)
    {
        // A parameter is stored by text when it has a destination group or carries
        // kFlagStoredByLabel; every other parameter is skipped.
        const bool isChoice = p->destinationGroup != nullptr;
        if (!isChoice && (p->flags & kFlagStoredByLabel) == 0)
            continue;
        byText.insert(p->name);
        std::set<std::string> texts;
        // Walks each whole-number value from min to max, which for these parameters is each
        // choice.
        for (int v = static_cast<int>(p->min); v <= static_cast<int>(p->max); ++v)
        {
            // Destination choices take their text from the group entry; the other parameters
            // format the value.
            const std::string text = isChoice ? (*p->destinationGroup)[static_cast<size_t>(v)].name
                                              : p->stringFromValue(static_cast<float>(v));
            // Two values with the same text could not be told apart on reading a preset back.
            EXPECT_TRUE(texts.insert(text).second) << p->name << ": " << text << " is not unique";
            if (!isChoice)
            {
                // Destination names are only checked for uniqueness here; label texts must also
                // parse back to the value they came from.
                EXPECT_EQ(p->stringToIntValue(text.c_str()), static_cast<float>(v)) << p->name << ": " << text;
            }
        }
    }
    // The set of parameters stored by text must match the 30 names exactly, no more and no fewer.
    EXPECT_EQ(byText, expected);
    // Pattern is stored as a number although it has labels.
    EXPECT_EQ(byText.count("Pattern"), 0u);
}

// Each list owns its destination names: two kernels never share records.
TEST(ArpParameterListOwnershipTest, DestinationNamesBelongToTheirList)
{
    ArpParameterList first;
    auto second = std::make_unique<ArpParameterList>();
    // Index 47 is Lfo1Destination1 and 49 is Lfo1Destination2 in the row table, so both checks
    // below compare choice parameters.
    Parameter* a = first.getDSPParameter(47);
    Parameter* b = second->getDSPParameter(47);
    EXPECT_NE(a->destinationGroup, b->destinationGroup);
    // Within one list, the two destinations of one LFO share one group.
    EXPECT_EQ(a->destinationGroup, first.getDSPParameter(49)->destinationGroup);
    second.reset();
    // The group of the first list still gives its names after the second list has been destroyed.
    EXPECT_EQ((*a->destinationGroup)[5].name, "Pattern");
}
struct DSPValueCase
{
    const char* id;
    float dspValue;
};

// What each default becomes on the DSP side once a kernel applies it.
TEST(ArpParameterDefaultsTest, DefaultsReachTheDSP)
{
    // Unlike the fixture, this test goes through a kernel, so the value checked is what
    // getDSPValue gives after the kernel has applied the default.
    ArpTestKernel kernel;
    const DSPValueCase cases[] = {
        {"Gate", 0.5f},                  // 50 % with factor 0.01
        {"TriggerRateMultiplier", 1},    // entry 3 of the table
        {"PolyphonyGap", 2},             // entry 9: the table skips 0
        {"SequencerStepsPerBeat", 0.5f}, // "1/2"
        {"TriggerSyncRate", 0.0625f},    // 1/16 of a bar
        {"ResetRate", 1},                // 1bar
        {"SynthDelaySyncTime", 0.1875f}, // 3/16
        {"SynthDelayHighPass", 200},     // linear frequency: Hz, not pitch
        {"SynthFm2Decay", 30},           // within its range
        {"TriggerMode", 2},
        {"Step01Value", 0.5f},
    };
    ParameterList* list = kernel.getParameters();
    for (const DSPValueCase& c : cases)
    {
        // getParameter looks a slot up by name; the cast gives null for a slot that is not a
        // Parameter, which the next line catches.
        auto* p = dynamic_cast<Parameter*>(list->getParameter(c.id));
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_FLOAT_EQ(p->getDSPValue(), c.dspValue) << c.id;
    }
    // Parameter 6 is TriggerMidiNote, whose default of 2 reads as "D-1", the same text as the
    // ValueTexts test.
    EXPECT_EQ(list->getDSPParameter(6)->stringFromValue(kernel.getParameter(6)), "D-1");
    // Parameter 137 is SynthFm2Decay, so the kernel's value must be its in-range default of 30.
    EXPECT_EQ(kernel.getParameter(137), 30.0f);
}

// The kernel links the value-name lists to the parameters they name, which
// the editor's modulation display follows.
TEST(ArpParameterDefaultsTest, KernelLinksDestinationNamesToItsParameters)
{
    ArpTestKernel kernel;
    ParameterList* list = kernel.getParameters();
    // By the row table these are Lfo1Destination1, Lfo2Destination1, SequencerDestination1 and
    // YAxis2Destination, one for each destination list.
    for (int choice : {47, 61, 105, 127})
    {
        const ModulationDestinationGroup& group = *list->getDSPParameter(choice)->destinationGroup;
        // Entry 0 of each group names no parameter; every later entry must point at the parameter
        // whose name it carries.
        EXPECT_EQ(group[0].parameter, nullptr);
        for (size_t i = 1; i < group.size(); ++i)
            EXPECT_EQ(group[i].parameter, list->getParameter(group[i].name)) << group[i].name;
    }
}
} // namespace
