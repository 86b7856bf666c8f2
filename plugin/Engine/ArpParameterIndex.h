/*
 * Gives each of the 149 parameters a fixed index, grouped by section: reset and trigger, the two
 * LFOs, the motion sequencer, the mod wheel and XY pads, then the preview synthesiser.
 * kParameterCount is one past the last index. The two LFO blocks share one layout, 14 apart, and
 * the two XY pad blocks share one layout, 7 apart; the list builder relies on this when it adds
 * each second block by offset. stepCurve and stepValue give the interleaved indices of the sixteen
 * sequencer steps.
 */
#pragma once

// Fixed index of every product parameter in the kernel's parameter list; the
// kernel, the modulation lists, the editor and the feedback tables name
// parameters by these numbers.
namespace ArpParameterIndex
{
enum : int
{
    kResetMode = 0,
    kResetTarget = 1,
    kResetMidiNote = 2,
    kResetRate = 3,
    kResetFeedback = 4,
    kTriggerMode = 5,
    kTriggerMidiNote = 6,
    kTriggerSyncRate = 7,
    kTriggerFreeRate = 8,
    kTriggerRateMultiplier = 9,
    kTriggerSyncRateFilter = 10,
    kTriggerGroove = 11,
    kTriggerFeedback = 12,
    kPatternMode = 13,
    kPattern = 14,
    kPatternOffset = 15,
    kPatternFeedback = 16,
    kChance = 17,
    kPlayMode = 18,
    kSequenceRepeats = 19,
    kReversed = 20,
    kForwardAndBackward = 21,
    kStepJump = 22,
    kSequenceOffset = 23,
    kOctaveOffset = 24,
    kOctaveRange = 25,
    kGate = 26,
    kNoteRepeat = 27,
    kChordMode = 28,
    kBassMode = 29,
    kPolyphonyCount = 30,
    kPolyphonyGap = 31,
    kPolyphonyVelocitySpread = 32,
    kPolyphonyNoteLookup = 33,
    kUseFixedVelocity = 34,
    kFixedVelocity = 35,
    kVelocityRandomness = 36,

    kLfo1State = 37,
    kLfo1SyncMode = 38,
    kLfo1NoTriplets = 39,
    kLfo1SyncRate = 40,
    kLfo1TimeOffset = 41,
    kLfo1FreeRate = 42,
    kLfo1Waveform = 43,
    kLfo1TimeShape = 44,
    kLfo1Smooth = 45,
    kLfo1Meter = 46,
    kLfo1Destination1 = 47,
    kLfo1Amount1 = 48,
    kLfo1Destination2 = 49,
    kLfo1Amount2 = 50,

    // Starts 14 after kLfo1State, and every LFO 2 member keeps the same offset from its block
    // start as its LFO 1 counterpart.
    kLfo2State = 51,
    kLfo2SyncMode = 52,
    kLfo2NoTriplets = 53,
    kLfo2SyncRate = 54,
    kLfo2TimeOffset = 55,
    kLfo2FreeRate = 56,
    kLfo2Waveform = 57,
    kLfo2TimeShape = 58,
    kLfo2Smooth = 59,
    kLfo2Meter = 60,
    kLfo2Destination1 = 61,
    kLfo2Amount1 = 62,
    kLfo2Destination2 = 63,
    kLfo2Amount2 = 64,

    kSequencerState = 65,
    kSequencerMode = 66,
    kSequencerStepsPerBeat = 67,
    kSequencerLength = 68,
    kStep01Curve = 69, // step n (1..16): curve 67 + 2n, value 68 + 2n
    kStep01Value = 70,
    kStep16Curve = 99,
    kStep16Value = 100,
    kSequencerSnap = 101,
    kSequencerRandomness = 102,
    kSequencerReset = 103,
    kSequencerFeedback = 104,
    kSequencerDestination1 = 105,
    kSequencerAmount1 = 106,
    kSequencerDestination2 = 107,
    kSequencerAmount2 = 108,

    kModWheelCurve = 109,
    kModWheelFeedback = 110,
    kModWheelDestination1 = 111,
    kModWheelAmount1 = 112,
    kModWheelDestination2 = 113,
    kModWheelAmount2 = 114,

    kXY1Hold = 115,
    kXAxis1 = 116,
    kYAxis1 = 117,
    kXAxis1Destination = 118,
    kXAxis1Amount = 119,
    kYAxis1Destination = 120,
    kYAxis1Amount = 121,
    kXY2Hold = 122,
    kXAxis2 = 123,
    kYAxis2 = 124,
    kXAxis2Destination = 125,
    kXAxis2Amount = 126,
    kYAxis2Destination = 127,
    kYAxis2Amount = 128,

    kSynthState = 129,
    kSynthVolume = 130,
    kSynthOscDecay = 131,
    kSynthOscCoarse = 132,
    kSynthFm1Coarse = 133,
    kSynthFm1Decay = 134,
    kSynthFm1Amount = 135,
    kSynthFm2Coarse = 136,
    kSynthFm2Decay = 137,
    kSynthFm2Amount = 138,
    kSynthDelayState = 139,
    kSynthDelayPingPong = 140,
    kSynthDelaySyncMode = 141,
    kSynthDelayHighPass = 142,
    kSynthDelayLowPass = 143,
    kSynthDelayStereo = 144,
    kSynthDelayFreeTime = 145,
    kSynthDelaySyncTime = 146,
    kSynthDelayFeedback = 147,
    kSynthDelayMix = 148,

    // Sizes the parameter list, so it must stay one past the highest index whenever a parameter is
    // added.
    kParameterCount = 149
};

// Valid for steps 1 to 16 only: step 1 gives 69 (kStep01Curve) and step 16 gives 99
// (kStep16Curve), while step 0 would land on 67, kSequencerStepsPerBeat.
constexpr int stepCurve(int step)
{
    return 67 + 2 * step;
}
// Always one above the curve of the same step: step 16 gives 100, kStep16Value, so the steps fill
// 69..100 with no gap.
constexpr int stepValue(int step)
{
    return 68 + 2 * step;
}
} // namespace ArpParameterIndex
