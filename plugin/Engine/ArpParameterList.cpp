/*
 * Builds the product's parameter list. The constructor first creates one destination-name list per
 * modulator. It then builds a ParameterTemplates set of reusable ranges, labels, value tables and
 * mappings that points into those lists. Finally it adds every parameter at its fixed index with a
 * name, template, default and feedback cell. The order of the add calls, not the index, is the
 * order the host and the randomiser see. addLfo and addPad add the repeated LFO and XY pad blocks
 * by offsetting from the first block's indices, and getFavourites and getUnrandomizable return
 * fixed index lists.
 */
#include "ArpParameterList.h"

#include "ArpConstants.h"
#include "ArpLabels.h"
#include "ArpParameterIndex.h"
#include "Common/Math/MusicUtils.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "GenericTemplates.h"

using namespace ZeloraDSP;
using namespace ArpParameterIndex;

namespace
{
// Common builder behind the other helpers; flags default to none and factor to 1, and only the
// fraction-style templates and gate pass 0.01.
ParameterTemplate range(float min, float max, ParameterUnit unit, int flags = 0, float factor = 1.0f)
{
    ParameterTemplate t;
    t.min = min;
    t.max = max;
    t.unit = unit;
    t.flags = flags;
    t.factor = factor;
    return t;
}

// Adds a conversion pair to a plain range; from and to are stored as the mappings out of and into
// normalised form, so the two must stay matched for a value to round-trip.
ParameterTemplate mapped(float min, float max, ParameterUnit unit, MappingFunction from, MappingFunction to)
{
    ParameterTemplate t = range(min, max, unit);
    t.fromNormalised = from;
    t.toNormalised = to;
    return t;
}

// An integer choice from 0 to max whose text comes from label; max is the last index, so a list of
// n labels passes n - 1.
ParameterTemplate labelled(float max, LabelFunction label, int flags)
{
    ParameterTemplate t = range(0, max, kUnitInteger, flags);
    t.labelFunction = label;
    return t;
}

// The index range follows the table: 11 entries give 0..10, and the integer value picks an entry.
// The size is read before the vector is moved into the template.
ParameterTemplate valueTable(std::vector<float> values, LabelFunction label, int flags)
{
    ParameterTemplate t = range(0, static_cast<float>(values.size()) - 1, kUnitInteger, flags);
    t.values = std::move(values);
    t.labelFunction = label;
    return t;
}

// Every sync-rate template stores its choices as ratios and is stored by label; each {a, b} pair
// is one rate choice, in index order.
SyncRateParameterTemplate rates(std::vector<SyncRate> list)
{
    return SyncRateParameterTemplate(std::move(list), SyncRateParameterTemplate::kStoreRatios, false,
                                     {kFlagStoredByLabel});
}

// Flags for stepped choices that are also saved by their label text.
constexpr int kStepLabel = kFlagStep | kFlagStoredByLabel;

// "Step01Curve" .. "Step16Value".
std::string stepId(int step, const char* part)
{
    std::string id = "Step";
    if (step < 10)
        id += '0';
    id += std::to_string(step);
    id += part;
    return id;
}

// The recurring kinds of parameter of the product; discarded once the list is built.
// The templates keep their hand layout: rate lists wrap as rows.
// clang-format off
struct ParameterTemplates
{
    using DestinationLists =
        std::array<std::unique_ptr<ModulationDestinations>, ModulationDestinations::kModulatorCount>;

    // Takes raw pointers out of the destination lists, so those lists must exist before this runs
    // and outlive the templates. LFO 1, LFO 2 and the sequencer each get their own list, while the
    // mod wheel and both XY pads share the controllers' list.
    explicit ParameterTemplates(const DestinationLists& destinations)
        : lfo1Destination(destinations[kModulatorLfo1].get()),
          lfo2Destination(destinations[kModulatorLfo2].get()),
          sequencerDestination(destinations[kModulatorSequencer].get()),
          controllerDestination(destinations[kModulatorModWheelXY].get())
    {
    }

    const ParameterTemplate onOff = range(0, 1, kUnitOnOff, kFlagStep);
    const ParameterTemplate midiNote = labelled(127, MusicUtils::noteNumberToNoteName, kStepLabel);
    const ParameterTemplate number = range(-1, 1, kUnitNumber);
    const ParameterTemplate offset = range(-8, 8, kUnitInteger);
    const ParameterTemplate percent = range(0, 100, kUnitPercent);
    // Same displayed 0..100 range as percent; only the factor 0.01 differs.
    const ParameterTemplate fraction = range(0, 100, kUnitPercent, 0, 0.01f);
    const ParameterTemplate bipolarPercent = range(-100, 100, kUnitPercent);
    const ParameterTemplate bipolarFraction = range(-100, 100, kUnitPercent, 0, 0.01f);

    // Reset and trigger.
    const ParameterTemplate resetTarget = range(0, 15, kUnitInteger, kFlagStep);
    // Nine choices, index 0 to 8; defaults for rate templates are passed as the rate itself, such
    // as SyncRate{1, 1}, not as an index.
    const SyncRateParameterTemplate resetRate = rates({{8, 1}, {4, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4},
                                                       {1, 6}, {1, 8}});
    const SyncRateParameterTemplate triggerSyncRate =
        rates({{1, 64}, {1, 48}, {1, 32}, {1, 24}, {1, 16}, {1, 12}, {1, 8}, {1, 6}, {1, 4}, {1, 3}, {1, 2},
               {1, 1}, {2, 1}, {3, 1}, {4, 1}, {8, 1}});
    const ParameterTemplate triggerFreeRate =
        mapped(20, 4000, kUnitMilliseconds, GenericTemplates::powFour, GenericTemplates::invertPowFour);
    // Default index 3 picks 1 in this table, and the randomiser also forces index 3.
    const ParameterTemplate rateMultiplier =
        valueTable({0.125f, 0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8}, nullptr, kFlagStoredByLabel);
    const ParameterTemplate syncRateFilter = labelled(2, syncRateFilterIndexToString, kStepLabel);
    const ParameterTemplate groove = range(50, 75, kUnitNumber);

    // Pattern and arpeggiator.
    const ParameterTemplate patternMode = labelled(1, patternModeIndexToString, kStepLabel);
    // The maximum follows patternList, so adding or removing a pattern moves the range with it.
    const ParameterTemplate pattern =
        labelled(static_cast<float>(patternList.size()) - 1, patternIndexToString, 0);
    const ParameterTemplate playMode =
        labelled(static_cast<float>(arpModes.size()) - 1, arpModeIndexToString, kFlagStoredByLabel);
    const ParameterTemplate sequenceRepeats = labelled(16, sequenceRepeatsIndexToString, kFlagStoredByLabel);
    const ParameterTemplate octaveOffset = range(-3, 3, kUnitInteger);
    const ParameterTemplate octaveRange = range(0, 5, kUnitInteger);
    const ParameterTemplate gate = range(5, 400, kUnitPercent, 0, 0.01f);
    const ParameterTemplate noteRepeat = range(1, 16, kUnitInteger);
    const ParameterTemplate bassMode = labelled(3, addBassIndexToString, kFlagStoredByLabel);
    const ParameterTemplate polyphonyCount = range(1, 4, kUnitInteger);
    // No gap of 0: index 7 is -1 and index 8 is +1.
    const ParameterTemplate polyphonyGap =
        valueTable({-8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8}, nullptr, 0);

    // LFOs.
    const ParameterTemplate lfoSyncMode = labelled(2, lfoSyncModeIndexToString, kStepLabel);
    const SyncRateParameterTemplate lfoSyncRate =
        rates({{128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}, {1, 2}, {3, 8}, {1, 3},
               {5, 16}, {1, 4}, {3, 16}, {1, 6}, {1, 8}, {1, 12}, {1, 16}, {1, 24}, {1, 32}, {1, 64}});
    const ParameterTemplate lfoFreeRate =
        mapped(0.015625f, 40, kUnitRate, GenericTemplates::powThree, GenericTemplates::invertPowThree);
    const ParameterTemplate timeShape = range(-0.95f, 0.95f, kUnitNumber);
    const ParameterTemplate smooth = range(0, 500, kUnitMilliseconds);
    // Destination templates are filled from the destination lists in the constructor, so they have
    // no initialiser here.
    const ParameterTemplate lfo1Destination;
    const ParameterTemplate lfo2Destination;

    // Motion sequencer.
    const ParameterTemplate sequencerMode = [] {
        ParameterTemplate t = range(0, 2, kUnitInteger, kStepLabel);
        t.names = {"Free", "Beat", "Note Change"};
        return t;
    }();
    // Index 4 of this table, the default used below, is 0.5.
    const ParameterTemplate stepsPerBeat =
        valueTable({0, 0.0625f, 0.125f, 0.25f, 0.5f, 1, 2, 3, 4, 6, 8, 16}, sequencerStepsPerBeatIndexToString,
                   kFlagStoredByLabel);
    const ParameterTemplate sequencerLength = range(2, 16, kUnitInteger, kFlagStep);
    // Integer curve choice 0..4 for each sequencer step; the default 1 is set per step in the
    // constructor.
    const ParameterTemplate stepCurve = range(0, 4, kUnitInteger, kFlagStep);
    const ParameterTemplate stepValue = range(0, 1, kUnitNumber, kFlagStep);
    const ParameterTemplate sequencerDestination;

    // Mod wheel and XY pads.
    const ParameterTemplate modWheelCurve = range(-0.98f, 0.98f, kUnitNumber, kFlagStep);
    const ParameterTemplate controllerDestination;

    // Preview synthesiser.
    const ParameterTemplate volume =
        mapped(-90, 0, kUnitDecibels, GenericTemplates::squareRoot, GenericTemplates::invertSquareRoot);
    const ParameterTemplate decay =
        mapped(30, 1000, kUnitMilliseconds, GenericTemplates::powThree, GenericTemplates::invertPowThree);
    const ParameterTemplate coarse = valueTable({0.5f, 1, 2, 3, 4, 5, 6, 7, 8}, coarseToString, 0);
    const ParameterTemplate delaySyncMode = labelled(1, delaySyncModeIndexToString, kStepLabel);
    // Uses the same powThree pair as the mapped times, then replaces the flags with
    // kFlagLinearFrequency; range() left them at 0, so nothing else is overwritten.
    const ParameterTemplate filterFrequency = [] {
        ParameterTemplate t =
            mapped(20, 20000, kUnitHz, GenericTemplates::powThree, GenericTemplates::invertPowThree);
        t.flags = kFlagLinearFrequency;
        return t;
    }();
    const ParameterTemplate delayFreeTime =
        mapped(1, 2000, kUnitMilliseconds, GenericTemplates::powThree, GenericTemplates::invertPowThree);
    const SyncRateParameterTemplate delaySyncTime = rates({{1, 32}, {1, 24}, {1, 16}, {1, 12}, {1, 8}, {1, 6},
                                                           {3, 16}, {1, 4}, {5, 16}, {1, 3}, {3, 8}, {1, 2},
                                                           {1, 1}});
};
// clang-format on

// LFO 1 or 2, whose destination choices reach the parameters before its own.
void addLfo(ParameterList& list, const ParameterTemplates& t, int lfo, unsigned long shown)
{
    // Offsets from LFO 1's block: lfo 1 gives 37 and lfo 2 gives 37 + 14 = 51, so at + k names the
    // same member in either block.
    const int at = kLfo1State + (lfo - 1) * (kLfo2State - kLfo1State);
    const std::string name = "Lfo" + std::to_string(lfo);
    // Each LFO routes through its own destination list.
    const ParameterTemplate& destination = lfo == 1 ? t.lfo1Destination : t.lfo2Destination;
    list.addTemplate(at, name + "State", t.onOff, 0, 0);
    list.addTemplate(at + 1, name + "SyncMode", t.lfoSyncMode, 0, 0);
    list.addTemplate(at + 2, name + "NoTriplets", t.onOff, 0, 0);
    // Sync rate defaults to 1/2, given as the rate itself, and free rate to 1.
    list.addTemplate(at + 3, name + "SyncRate", t.lfoSyncRate, SyncRate{1, 2}, shown);
    list.addTemplate(at + 4, name + "TimeOffset", t.fraction, 0, shown);
    list.addTemplate(at + 5, name + "FreeRate", t.lfoFreeRate, 1, shown);
    // TimeShape and Smooth are added before Waveform, and each Amount before its Destination; that
    // add order, not the offset, sets the host's order.
    list.addTemplate(at + 7, name + "TimeShape", t.timeShape, 0, shown);
    list.addTemplate(at + 8, name + "Smooth", t.smooth, 0, shown);
    // Waveform has no template: a stepped integer 0..5 with default 0.
    list.add(at + 6, name + "Waveform", 0, 5, 0, kUnitInteger, {kFlagStep}, 1);
    list.addUI(at + 9, name + "Meter", 1);
    list.addTemplate(at + 11, name + "Amount1", t.bipolarPercent, 0, shown);
    list.addTemplate(at + 10, name + "Destination1", destination, 0, 0);
    list.addTemplate(at + 13, name + "Amount2", t.bipolarPercent, 0, shown);
    list.addTemplate(at + 12, name + "Destination2", destination, 0, 0);
}

// XY pad 1 or 2; both axes route through the controllers' destination list.
void addPad(ParameterList& list, const ParameterTemplates& t, int pad, unsigned long shown)
{
    // Pad 1 starts at 115 and pad 2 at 115 + 7 = 122; offsets 1 and 2 are the axes, and 3 to 6 are
    // their routes.
    const int at = kXY1Hold + (pad - 1) * (kXY2Hold - kXY1Hold);
    const std::string number = std::to_string(pad);
    const std::string x = "XAxis" + number;
    const std::string y = "YAxis" + number;
    list.addTemplate(at, "XY" + number + "Hold", t.onOff, 0, 0);
    list.addTemplate(at + 1, x, t.number, 0, 0);
    list.addTemplate(at + 2, y, t.number, 0, 0);
    // Only the amounts carry the modulation display cell; the hold, axis and destination
    // parameters pass 0.
    list.addTemplate(at + 4, x + "Amount", t.bipolarPercent, 0, shown);
    list.addTemplate(at + 3, x + "Destination", t.controllerDestination, 0, 0);
    list.addTemplate(at + 6, y + "Amount", t.bipolarPercent, 0, shown);
    list.addTemplate(at + 5, y + "Destination", t.controllerDestination, 0, 0);
}
} // namespace

// Sized for all 149 indices before any add call; the 8 addUI slots take the feedback, meter and
// reset indices, and the rest carry values.
ArpParameterList::ArpParameterList() : ParameterList(kParameterCount)
{
    // The destination lists come first because ParameterTemplates reads pointers out of them on
    // the next line.
    for (int k = 0; k < ModulationDestinations::kModulatorCount; ++k)
        destinationNames[static_cast<size_t>(k)] = std::make_unique<ModulationDestinations>(static_cast<EModulator>(k));
    const ParameterTemplates t(destinationNames);
    // Feedback cell in which the kernel shows a parameter's modulated value.
    const unsigned long shown = displayModulations() ? 1 : 0;

    // The add order is the host's parameter order and the randomise order.
    addTemplate(kPlayMode, "PlayMode", t.playMode, 0, shown);
    addTemplate(kReversed, "Reversed", t.onOff, 0, 0);
    addTemplate(kForwardAndBackward, "ForwardAndBackward", t.onOff, 0, 0);
    // Integer 0..3 with default 2; the randomiser only ever draws 0 to 2.
    add(kTriggerMode, "TriggerMode", 0, 3, 2, kUnitInteger, {kFlagStep}, 1);
    addTemplate(kTriggerSyncRate, "TriggerSyncRate", t.triggerSyncRate, SyncRate{1, 16}, shown);
    addTemplate(kTriggerFreeRate, "TriggerFreeRate", t.triggerFreeRate, 250, shown);
    // Default index 3 is the x1 entry of the multiplier table.
    addTemplate(kTriggerRateMultiplier, "TriggerRateMultiplier", t.rateMultiplier, 3, shown);
    addTemplate(kTriggerSyncRateFilter, "TriggerSyncRateFilter", t.syncRateFilter, 0, 0);
    // Default note 2 for trigger and 0 for reset; both are excluded from randomising.
    addTemplate(kTriggerMidiNote, "TriggerMidiNote", t.midiNote, 2, 0);
    addTemplate(kResetMidiNote, "ResetMidiNote", t.midiNote, 0, 0);
    addTemplate(kStepJump, "StepJump", t.offset, 1, shown);
    addTemplate(kSequenceRepeats, "SequenceRepeats", t.sequenceRepeats, 0, shown);
    addTemplate(kSequenceOffset, "SequenceOffset", t.offset, 0, shown);
    addTemplate(kPatternMode, "PatternMode", t.patternMode, 0, 0);
    addTemplate(kPattern, "Pattern", t.pattern, 0, shown);
    addTemplate(kPatternOffset, "PatternOffset", t.offset, 0, shown);
    addTemplate(kPolyphonyCount, "PolyphonyCount", t.polyphonyCount, 1, shown);
    // Default index 9 of the gap table is a gap of 2.
    addTemplate(kPolyphonyGap, "PolyphonyGap", t.polyphonyGap, 9, shown);
    addTemplate(kPolyphonyVelocitySpread, "PolyphonyVelocitySpread", t.bipolarPercent, 0, shown);
    addTemplate(kPolyphonyNoteLookup, "PolyphonyNoteLookup", t.onOff, 0, 0);
    addTemplate(kBassMode, "BassMode", t.bassMode, 0, shown);
    addUI(kTriggerFeedback, "TriggerFeedback", 1);
    addUI(kPatternFeedback, "PatternFeedback", 1);
    addTemplate(kResetTarget, "ResetTarget", t.resetTarget, 0, 0);
    addTemplate(kResetMode, "ResetMode", t.onOff, 0, 0);
    addTemplate(kResetRate, "ResetRate", t.resetRate, SyncRate{1, 1}, shown);
    addUI(kResetFeedback, "ResetFeedback", 1);
    addTemplate(kOctaveOffset, "OctaveOffset", t.octaveOffset, 0, shown);
    addTemplate(kOctaveRange, "OctaveRange", t.octaveRange, 0, shown);
    addTemplate(kGate, "Gate", t.gate, 50, shown);
    addTemplate(kNoteRepeat, "NoteRepeat", t.noteRepeat, 1, shown);
    addTemplate(kTriggerGroove, "TriggerGroove", t.groove, 50, shown);
    addTemplate(kChance, "Chance", t.percent, 100, shown);
    addTemplate(kChordMode, "ChordMode", t.onOff, 0, shown);
    addTemplate(kUseFixedVelocity, "UseFixedVelocity", t.onOff, 0, 0);
    addTemplate(kFixedVelocity, "FixedVelocity", t.percent, 50, shown);
    addTemplate(kVelocityRandomness, "VelocityRandomness", t.percent, 0, shown);

    addLfo(*this, t, 1, shown);
    addLfo(*this, t, 2, shown);

    addTemplate(kSequencerState, "SequencerState", t.onOff, 0, 0);
    addTemplate(kSequencerMode, "SequencerMode", t.sequencerMode, 0, 0);
    // Length 8 within 2..16; steps-per-beat index 4 is 0.5.
    addTemplate(kSequencerLength, "SequencerLength", t.sequencerLength, 8, 0);
    addTemplate(kSequencerStepsPerBeat, "SequencerStepsPerBeat", t.stepsPerBeat, 4, 0);
    addTemplate(kSequencerSnap, "SequencerSnap", t.onOff, 0, 0);
    addTemplate(kSequencerRandomness, "SequencerRandomness", t.fraction, 0, 0);
    // For each step the value is added before the curve, so the host sees Step01Value,
    // Step01Curve, Step02Value and so on; step 1 fills 70, then 69.
    for (int step = 1; step <= 16; ++step)
    {
        // Values start mid-range at 0.5 and curves at 1.
        addTemplate(stepValue(step), stepId(step, "Value"), t.stepValue, 0.5f, 0);
        addTemplate(stepCurve(step), stepId(step, "Curve"), t.stepCurve, 1, 0);
    }
    addUI(kSequencerReset, "SequencerReset", 1);
    addTemplate(kSequencerAmount1, "SequencerAmount1", t.bipolarPercent, 0, 0);
    addTemplate(kSequencerDestination1, "SequencerDestination1", t.sequencerDestination, 0, 0);
    addTemplate(kSequencerAmount2, "SequencerAmount2", t.bipolarPercent, 0, 0);
    addTemplate(kSequencerDestination2, "SequencerDestination2", t.sequencerDestination, 0, 0);
    addUI(kSequencerFeedback, "SequencerFeedback", 2);

    addTemplate(kModWheelAmount1, "ModWheelAmount1", t.bipolarPercent, 0, shown);
    addTemplate(kModWheelDestination1, "ModWheelDestination1", t.controllerDestination, 0, 0);
    addTemplate(kModWheelAmount2, "ModWheelAmount2", t.bipolarPercent, 0, shown);
    addTemplate(kModWheelDestination2, "ModWheelDestination2", t.controllerDestination, 0, 0);
    addTemplate(kModWheelCurve, "ModWheelCurve", t.modWheelCurve, 0, 0);
    addUI(kModWheelFeedback, "ModWheelFeedback", 1);

    addPad(*this, t, 1, shown);
    addPad(*this, t, 2, shown);

    addTemplate(kSynthState, "SynthState", t.onOff, 1, 0);
    addTemplate(kSynthOscDecay, "SynthOscDecay", t.decay, 100, 0);
    addTemplate(kSynthOscCoarse, "SynthOscCoarse", t.coarse, 1, 0);
    // -10 dB within the -90..0 range.
    addTemplate(kSynthVolume, "SynthVolume", t.volume, -10, 0);
    addTemplate(kSynthFm1Decay, "SynthFm1Decay", t.decay, 50, 0);
    addTemplate(kSynthFm1Amount, "SynthFm1Amount", t.fraction, 75, 0);
    addTemplate(kSynthFm1Coarse, "SynthFm1Coarse", t.coarse, 2, 0);
    // 30, the range's minimum: a default below the range would be clamped by
    // the host and differ from what the kernel starts with.
    addTemplate(kSynthFm2Decay, "SynthFm2Decay", t.decay, 30, 0);
    addTemplate(kSynthFm2Amount, "SynthFm2Amount", t.fraction, 50, 0);
    addTemplate(kSynthFm2Coarse, "SynthFm2Coarse", t.coarse, 4, 0);
    addTemplate(kSynthDelayState, "SynthDelayState", t.onOff, 1, 0);
    addTemplate(kSynthDelayPingPong, "SynthDelayPingPong", t.onOff, 1, 0);
    addTemplate(kSynthDelaySyncMode, "SynthDelaySyncMode", t.delaySyncMode, 1, 0);
    addTemplate(kSynthDelayFreeTime, "SynthDelayFreeTime", t.delayFreeTime, 250, 0);
    // Default sync time 3/16, the seventh entry of delaySyncTime.
    addTemplate(kSynthDelaySyncTime, "SynthDelaySyncTime", t.delaySyncTime, SyncRate{3, 16}, 0);
    addTemplate(kSynthDelayFeedback, "SynthDelayFeedback", t.fraction, 20, 0);
    addTemplate(kSynthDelayMix, "SynthDelayMix", t.percent, 50, 0);
    addTemplate(kSynthDelayLowPass, "SynthDelayLowPass", t.filterFrequency, 10000, 0);
    addTemplate(kSynthDelayHighPass, "SynthDelayHighPass", t.filterFrequency, 200, 0);
    // 100, the maximum of the -100..100 range.
    addTemplate(kSynthDelayStereo, "SynthDelayStereo", t.bipolarFraction, 100, 0);
}

ArpParameterList::~ArpParameterList() = default;

// Returned as unsigned long for the base class; the enum values convert implicitly.
std::vector<unsigned long> ArpParameterList::getFavourites()
{
    return {kPlayMode, kTriggerRateMultiplier, kPattern, kOctaveOffset};
}

// A new mod-wheel, XY pad or preview-synth parameter has to be added here to stay with its
// excluded group.
std::vector<unsigned long> ArpParameterList::getUnrandomizable()
{
    return {// Performance controls: the mod wheel and both XY pads with their routes.
            kModWheelCurve, kModWheelAmount1, kModWheelAmount2, kModWheelDestination1, kModWheelDestination2, kXY1Hold,
            kXAxis1, kYAxis1, kXAxis1Destination, kXAxis1Amount, kYAxis1Destination, kYAxis1Amount, kXY2Hold, kXAxis2,
            kYAxis2, kXAxis2Destination, kXAxis2Amount, kYAxis2Destination, kYAxis2Amount,
            // The notes the user's controller sends.
            kTriggerMidiNote, kResetMidiNote,
            // The whole preview synthesiser.
            kSynthState, kSynthVolume, kSynthOscDecay, kSynthOscCoarse, kSynthFm1Coarse, kSynthFm1Decay,
            kSynthFm1Amount, kSynthFm2Coarse, kSynthFm2Decay, kSynthFm2Amount, kSynthDelayState, kSynthDelayPingPong,
            kSynthDelaySyncMode, kSynthDelayHighPass, kSynthDelayLowPass, kSynthDelayStereo, kSynthDelayFreeTime,
            kSynthDelaySyncTime, kSynthDelayFeedback, kSynthDelayMix};
}
