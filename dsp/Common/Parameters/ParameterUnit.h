#pragma once

namespace ZeloraDSP
{
// How a parameter's value is shown. Stored as an int: codes above 11 are
// legal and shown like a plain number.
enum ParameterUnit : int
{
    kUnitNumber = 0,  // 1 decimal
    kUnitInteger = 1, // integer or index
    kUnitOnOff = 2,
    kUnitPercent = 3,
    kUnitSeconds = 4,
    kUnitMilliseconds = 5,
    kUnitDegrees = 6, // with the degree sign
    kUnitRate = 7,    // Hz, shown as a period unless kFlagRateInHz
    kUnitHz = 8,
    kUnitSemitones = 9,
    kUnitDecibels = 10,
    kUnitDegreesPlain = 11 // 1 decimal, no suffix
};

// Bits OR-ed into Parameter::flags.
enum ParameterFlags : int
{
    kFlagStep = 0x2,                  // no ramp: applies at once
    kFlagLinearFrequency = 0x4,       // Hz value used as is, not as a pitch
    kFlagDestinationChoice = 0x8,     // chooses a modulation destination
    kFlagRateInHz = 0x10,             // rate texts in Hz instead of a period
    kFlagStoredByLabel = 0x20,        // presets store the value's text
    kFlagUnnormalisedFeedback = 0x80, // feedback in UI units, not 0..1
    kFlagModulationShown = 0x100
};
} // namespace ZeloraDSP
