/*
 * Holds the expected control settings of the arpeggiator as plain data: one Row per parameter that
 * gets a control, with the factory type code, label, linked parameters, value names and connector
 * side. The settings tests compare each Row field by field with the design's settings map and with
 * the 149-entry parameter list, and the editor tests read the same rows. Parameters with no Row,
 * such as 69, 71 to 100, 104, 110, 115, 117, 122 and 124, are expected to be missing from the
 * settings map. Lookups go through find, which scans the rows.
 */
#pragma once
// The arpeggiator's control settings as they must come out of the design:
// one row per parameter that gets a control, its id beside its index, so a
// wrong row is found by eye. The design tests and the editor tests read
// this one table.

#include <string>
#include <vector>

namespace ArpSettingsTable
{
// The control factory's type codes; kCustom: no code, a ready-made control.
enum Code : int
{
    // The only row with this code is 14, the pattern, and the tests require that a row has a
    // custom container exactly when its code is kCustom; the caller of the design owns that
    // container and deletes it.
    kCustom = -1,
    kSlider = 0,
    kKnob = 2,
    // An on/off row that names its values gives two names, one per state, and the two may be the
    // same text, as for REVERSE.
    kOnOff = 4,
    // Value names count bits, not states: row 1 has four names, so its parameter must span 1 << 4
    // = 16 states.
    kBitFlags = 6,
    // Push buttons, meters and LEDs are display-only slots: their entry in the parameter list has
    // no value-carrying parameter.
    kPushButton = 7,
    // A pad's linked list names the two further parameters it reads besides its own X axis, for
    // example {117, 115} for row 116.
    kXYPad = 10,
    kRadio = 13,
    kMeter = 14,
    kLED = 15,
    kList = 16,
    // The single sequencer row is 70, step 1's value, and its linked list is kSequencerSteps.
    kSequencer = 20,
    // A curve may link a display-only slot, as row 109 links 110.
    kCurve = 28,
};

// The connector stroke that joins a control to its neighbour.
enum Join
{
    // Both connector flags stay false.
    none,
    // Sets the first connector flag, on the amount knobs that follow a destination list, such as
    // 48 after 47.
    left,
    // Sets the second connector flag, on destination lists and on the rate knobs 7 and 8 that
    // precede the multiplier at 9.
    right,
};

// Filled from brace lists in kRows, so the field order below must match the column order of every
// row.
struct Row
{
    // Position in the parameter list, below 149; every index appears once and the rows run in
    // ascending order.
    int index;
    // Must equal the name of the parameter at this index.
    const char* id;
    // Holds a Code value and is compared with the design's controlType as an int.
    int code;
    // Compared exactly, case included; left empty for the LEDs, the pattern and the sequencer.
    const char* label;
    // Compared as an ordered vector, so {117, 115} and {115, 117} differ; each entry must be an
    // index whose slot in the parameter list is not null.
    std::vector<int> linked;
    // Empty means the design gives no names and no state count is checked; otherwise a radio or
    // list needs one name per state, so row 5 with four names needs a parameter spanning four
    // values.
    std::vector<std::string> valueNames;
    // Becomes the pair of connector flags {join == left, join == right}.
    Join join;
};

// The motion sequencer's linked steps: values of steps 2 to 16, then the
// curves of steps 1 to 16.
inline const std::vector<int> kSequencerSteps{72, 74, 76, 78, 80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 100, 69,
                                              71, 73, 75, 77, 79, 81, 83, 85, 87, 89, 91, 93, 95, 97, 99};

// Six names, so the two LFO waveform radios, rows 43 and 57, need parameters with exactly six
// states.
inline const std::vector<std::string> kWaveforms{"sin", "tri", "saw", "isaw", "sqr", "rand"};

// clang-format off
inline const std::vector<Row> kRows{
    {0,   "ResetMode",               kRadio,     "MODE",             {}, {"Beat", "MIDI Note"}, none},
    {1,   "ResetTarget",             kBitFlags,  "TARGET",           {}, {"Arp", "Lfo 1", "Lfo 2", "Motion"}, none},
    {2,   "ResetMidiNote",           kList,      "NOTE",             {}, {}, none},
    {3,   "ResetRate",               kKnob,      "RATE",             {}, {}, none},
    {4,   "ResetFeedback",           kLED,       "",                 {}, {}, none},
    {5,   "TriggerMode",             kRadio,     "MODE",             {}, {"Free", "Sync", "Beat", "MIDI Note"}, none},
    {6,   "TriggerMidiNote",         kList,      "NOTE",             {}, {}, none},
    {7,   "TriggerSyncRate",         kKnob,      "RATE",             {}, {}, right},
    {8,   "TriggerFreeRate",         kKnob,      "RATE",             {}, {}, right},
    {9,   "TriggerRateMultiplier",   kKnob,      "MULTIPLIER",       {}, {}, left},
    {10,  "TriggerSyncRateFilter",   kRadio,     "FILTER",           {}, {}, none},
    {11,  "TriggerGroove",           kKnob,      "GROOVE",           {}, {}, none},
    {12,  "TriggerFeedback",         kLED,       "",                 {}, {}, none},
    {13,  "PatternMode",             kRadio,     "MODE",             {}, {}, none},
    {14,  "Pattern",                 kCustom,    "",                 {}, {}, none},
    {15,  "PatternOffset",           kKnob,      "OFFSET",           {}, {}, none},
    {16,  "PatternFeedback",         kLED,       "",                 {}, {}, none},
    {17,  "Chance",                  kKnob,      "CHANCE",           {}, {}, none},
    {18,  "PlayMode",                kKnob,      "PLAY MODE",        {}, {}, none},
    {19,  "SequenceRepeats",         kKnob,      "REPEATS",          {}, {}, none},
    {20,  "Reversed",                kOnOff,     "REVERSE",          {}, {"Reverse", "Reverse"}, none},
    {21,  "ForwardAndBackward",      kOnOff,     "FORWARD/BACKWARD", {}, {"Forward/Backward", "Forward/Backward"}, none},
    {22,  "StepJump",                kKnob,      "STEP JUMP",        {}, {}, none},
    {23,  "SequenceOffset",          kKnob,      "OFFSET",           {}, {}, none},
    {24,  "OctaveOffset",            kKnob,      "OCTAVE OFFSET",    {}, {}, none},
    {25,  "OctaveRange",             kKnob,      "OCTAVE RANGE",     {}, {}, none},
    {26,  "Gate",                    kKnob,      "GATE",             {}, {}, none},
    {27,  "NoteRepeat",              kKnob,      "NOTE REPEAT",      {}, {}, none},
    {28,  "ChordMode",               kOnOff,     "CHORD",            {}, {}, none},
    {29,  "BassMode",                kKnob,      "BASS",             {}, {}, none},
    {30,  "PolyphonyCount",          kKnob,      "POLYPHONY",        {}, {}, none},
    {31,  "PolyphonyGap",            kKnob,      "GAP",              {}, {}, none},
    {32,  "PolyphonyVelocitySpread", kKnob,      "VELOCITY SPREAD",  {}, {}, none},
    {33,  "PolyphonyNoteLookup",     kRadio,     "NOTE LOOKUP",      {}, {"Normal", "Mirrored"}, none},
    {34,  "UseFixedVelocity",        kOnOff,     "FIXED",            {}, {}, none},
    {35,  "FixedVelocity",           kKnob,      "VELOCITY",         {}, {}, none},
    {36,  "VelocityRandomness",      kKnob,      "RANDOMNESS",       {}, {}, none},
    {37,  "Lfo1State",               kOnOff,     "STATE",            {}, {}, none},
    {38,  "Lfo1SyncMode",            kRadio,     "MODE",             {}, {}, none},
    {39,  "Lfo1NoTriplets",          kOnOff,     "NO TRIPLETS",      {}, {"No Triplets", "No Triplets"}, none},
    {40,  "Lfo1SyncRate",            kKnob,      "RATE",             {}, {}, none},
    {41,  "Lfo1TimeOffset",          kKnob,      "OFFSET",           {}, {}, none},
    {42,  "Lfo1FreeRate",            kKnob,      "RATE",             {}, {}, none},
    {43,  "Lfo1Waveform",            kRadio,     "SHAPE",            {}, kWaveforms, none},
    {44,  "Lfo1TimeShape",           kCurve,     "TIME SHAPE",       {}, {}, none},
    {45,  "Lfo1Smooth",              kKnob,      "SMOOTH",           {}, {}, none},
    {46,  "Lfo1Meter",               kMeter,     "METER",            {}, {}, none},
    {47,  "Lfo1Destination1",        kList,      "DESTINATION",      {}, {}, right},
    {48,  "Lfo1Amount1",             kKnob,      "AMOUNT",           {}, {}, left},
    {49,  "Lfo1Destination2",        kList,      "DESTINATION",      {}, {}, right},
    {50,  "Lfo1Amount2",             kKnob,      "AMOUNT",           {}, {}, left},
    {51,  "Lfo2State",               kOnOff,     "STATE",            {}, {}, none},
    {52,  "Lfo2SyncMode",            kRadio,     "MODE",             {}, {}, none},
    {53,  "Lfo2NoTriplets",          kOnOff,     "NO TRIPLETS",      {}, {"No Triplets", "No Triplets"}, none},
    {54,  "Lfo2SyncRate",            kKnob,      "RATE",             {}, {}, none},
    {55,  "Lfo2TimeOffset",          kKnob,      "OFFSET",           {}, {}, none},
    {56,  "Lfo2FreeRate",            kKnob,      "RATE",             {}, {}, none},
    {57,  "Lfo2Waveform",            kRadio,     "SHAPE",            {}, kWaveforms, none},
    {58,  "Lfo2TimeShape",           kCurve,     "TIME SHAPE",       {}, {}, none},
    {59,  "Lfo2Smooth",              kKnob,      "SMOOTH",           {}, {}, none},
    {60,  "Lfo2Meter",               kMeter,     "METER",            {}, {}, none},
    {61,  "Lfo2Destination1",        kList,      "DESTINATION",      {}, {}, right},
    {62,  "Lfo2Amount1",             kKnob,      "AMOUNT",           {}, {}, left},
    {63,  "Lfo2Destination2",        kList,      "DESTINATION",      {}, {}, right},
    {64,  "Lfo2Amount2",             kKnob,      "AMOUNT",           {}, {}, left},
    {65,  "SequencerState",          kOnOff,     "STATE",            {}, {}, none},
    {66,  "SequencerMode",           kRadio,     "MODE",             {}, {"Sync", "Beat", "Note Change"}, none},
    {67,  "SequencerStepsPerBeat",   kKnob,      "RESOLUTION",       {}, {}, none},
    {68,  "SequencerLength",         kKnob,      "LENGTH",           {}, {}, none},
    {70,  "Step01Value",             kSequencer, "",                 kSequencerSteps, {}, none},
    {101, "SequencerSnap",           kOnOff,     "GRID",             {}, {"Snap ON", "Snap OFF"}, none},
    {102, "SequencerRandomness",     kKnob,      "RANDOMNESS",       {}, {}, none},
    {103, "SequencerReset",          kPushButton, "Reset",           {}, {}, none},
    {105, "SequencerDestination1",   kList,      "DESTINATION 1",    {}, {}, right},
    {106, "SequencerAmount1",        kKnob,      "AMOUNT 1",         {}, {}, left},
    {107, "SequencerDestination2",   kList,      "DESTINATION 2",    {}, {}, right},
    {108, "SequencerAmount2",        kKnob,      "AMOUNT 2",         {}, {}, left},
    {109, "ModWheelCurve",           kCurve,     "CURVE",            {110}, {}, none},
    {111, "ModWheelDestination1",    kList,      "DESTINATION",      {}, {}, right},
    {112, "ModWheelAmount1",         kKnob,      "AMOUNT",           {}, {}, left},
    {113, "ModWheelDestination2",    kList,      "DESTINATION",      {}, {}, right},
    {114, "ModWheelAmount2",         kKnob,      "AMOUNT",           {}, {}, left},
    {116, "XAxis1",                  kXYPad,     "XY",               {117, 115}, {}, none},
    {118, "XAxis1Destination",       kList,      "X DEST",           {}, {}, right},
    {119, "XAxis1Amount",            kKnob,      "AMOUNT",           {}, {}, left},
    {120, "YAxis1Destination",       kList,      "Y DEST",           {}, {}, right},
    {121, "YAxis1Amount",            kKnob,      "AMOUNT",           {}, {}, left},
    {123, "XAxis2",                  kXYPad,     "XY",               {124, 122}, {}, none},
    {125, "XAxis2Destination",       kList,      "X DEST",           {}, {}, right},
    {126, "XAxis2Amount",            kKnob,      "AMOUNT",           {}, {}, left},
    {127, "YAxis2Destination",       kList,      "Y DEST",           {}, {}, right},
    {128, "YAxis2Amount",            kKnob,      "AMOUNT",           {}, {}, left},
    {129, "SynthState",              kOnOff,     "STATE",            {}, {}, none},
    {130, "SynthVolume",             kSlider,    "VOLUME",           {}, {}, none},
    {131, "SynthOscDecay",           kKnob,      "DECAY",            {}, {}, none},
    {132, "SynthOscCoarse",          kKnob,      "COARSE",           {}, {}, none},
    {133, "SynthFm1Coarse",          kKnob,      "COARSE",           {}, {}, none},
    {134, "SynthFm1Decay",           kKnob,      "DECAY",            {}, {}, none},
    {135, "SynthFm1Amount",          kKnob,      "AMOUNT",           {}, {}, none},
    {136, "SynthFm2Coarse",          kKnob,      "COARSE",           {}, {}, none},
    {137, "SynthFm2Decay",           kKnob,      "DECAY",            {}, {}, none},
    {138, "SynthFm2Amount",          kKnob,      "AMOUNT",           {}, {}, none},
    {139, "SynthDelayState",         kOnOff,     "STATE",            {}, {}, none},
    {140, "SynthDelayPingPong",      kOnOff,     "PING PONG",        {}, {}, none},
    {141, "SynthDelaySyncMode",      kRadio,     "MODE",             {}, {}, none},
    {142, "SynthDelayHighPass",      kKnob,      "HIGH PASS",        {}, {}, none},
    {143, "SynthDelayLowPass",       kKnob,      "LOW PASS",         {}, {}, none},
    {144, "SynthDelayStereo",        kKnob,      "STEREO",           {}, {}, none},
    {145, "SynthDelayFreeTime",      kKnob,      "TIME",             {}, {}, none},
    {146, "SynthDelaySyncTime",      kKnob,      "TIME",             {}, {}, none},
    {147, "SynthDelayFeedback",      kKnob,      "FEEDBACK",         {}, {}, none},
    {148, "SynthDelayMix",           kKnob,      "MIX",              {}, {}, none},
};
// clang-format on

// The row of a parameter index; null for a parameter without a control.
inline const Row* find(int index)
{
    // Linear scan over the 112 rows; since indices are unique, the first match is the only one,
    // and the returned pointer stays valid for the program's life because kRows is a
    // namespace-scope constant.
    for (const auto& row : kRows)
        if (row.index == index)
            return &row;
    // Reached for indices without a row, for example 69, 104 or 110, and for any index outside 0
    // to 148.
    return nullptr;
}
} // namespace ArpSettingsTable
