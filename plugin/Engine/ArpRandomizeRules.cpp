/*
 * fineTune reshapes the randomiser's draw for one parameter. Given the proposed value and the
 * values already chosen, it keeps the value, forces a fixed one, keeps it only with given odds, or
 * redraws it on a shaped curve, all from std::rand. Parameters that are not listed come back
 * unchanged.
 */
#include "ArpRandomizeRules.h"

#include "ArpParameterIndex.h"

#include <cmath>
#include <cstdlib>

namespace
{
int draw()
{
    return std::rand();
}

// A fresh uniform value in 0..1.
float drawUnit()
{
    return static_cast<float>(draw()) * 4.656612873077393e-10f; // 2^-31
}

// Keeps the drawn value one time in `odds`, else falls back.
float keepOneIn(int odds, float value, float fallback)
{
    return draw() % odds == 0 ? value : fallback;
}

float chosenValue(const std::map<int, float>& chosen, int index)
{
    const auto found = chosen.find(index);
    return found == chosen.end() ? 0.0f : found->second;
}
} // namespace

using namespace ArpParameterIndex;

float ArpRandomizeRules::fineTune(const std::map<int, float>& chosen, int index, float value)
{
    if (index >= kStep01Curve && index <= kStep16Value)
    {
        // Steps of a sequencer left off return to a flat line.
        if (chosenValue(chosen, kSequencerState) >= 0.5f)
            return value;
        // Curves sit at odd offsets from 69 and values at even ones: index 100 gives 31, a value,
        // so it is reset to 0.5.
        const bool isCurve = (index - kStep01Curve) % 2 == 0;
        return isCurve ? 0.0f : 0.5f;
    }

    switch (index)
    {
    case kResetMode:
    case kSequenceRepeats:
        return 0.0f;
    case kResetTarget:
    case kReversed:
    case kForwardAndBackward:
    case kVelocityRandomness:
    case kLfo1Destination1:
    case kLfo1Destination2:
    case kLfo2Destination1:
    case kLfo2Destination2:
        return keepOneIn(4, value, 0.0f);
    case kPolyphonyCount:
        return keepOneIn(4, value, 1.0f);
    case kPattern:
    case kPatternOffset:
    case kSequenceOffset:
    case kUseFixedVelocity:
        return keepOneIn(3, value, 0.0f);
    case kOctaveOffset:
    case kChordMode:
    case kSequencerRandomness:
        return keepOneIn(6, value, 0.0f);
    case kTriggerMode: // never MIDI trigger (3), which would stop the arpeggio
        return static_cast<float>(draw() % 3);
    case kTriggerSyncRate: // mostly 1/32, 1/16 or 1/8
    {
        const int k = draw() % 5;
        // Two draws in five keep the proposed rate; the rest give index 2, 4 or 6.
        return k < 3 ? static_cast<float>(2 + 2 * k) : value;
    }
    case kTriggerRateMultiplier: // x1
        return 3.0f;
    case kTriggerGroove:
        return keepOneIn(3, value, 50.0f);
    case kChance:
        // Three draws in four give 100; otherwise the power 0.3 leans high, so u = 0.1 gives about
        // 50.
        return draw() % 4 != 0 ? 100.0f : 100.0f * std::pow(drawUnit(), 0.3f);
    case kStepJump:
        return keepOneIn(5, value, 1.0f);
    case kOctaveRange:
        return 5.0f * std::pow(drawUnit(), 1.5f);
    case kGate:
    {
        const float u = drawUnit();
        // Squaring leans short: u = 0.5 gives 103.75 in the 5..400 range.
        return 5.0f + 395.0f * u * u;
    }
    case kNoteRepeat:
    {
        if (draw() % 6 != 0)
            return 1.0f;
        const float u = drawUnit();
        return 1.0f + 15.0f * u * u;
    }
    case kBassMode:
    {
        const int k = draw() % 5;
        // One draw in five keeps the value, one gives 1, and the other three give 0.
        return k == 0 ? value : (k == 1 ? 1.0f : 0.0f);
    }
    case kFixedVelocity:
        return 100.0f * std::pow(drawUnit(), 0.3f);
    case kSequencerState:
        return draw() % 3 == 0 ? 1.0f : 0.0f;
    case kSequencerLength: // 2, 4, 8 or 16
        // Shifts 2 left by 0 to 3 places.
        return static_cast<float>(2 << (draw() % 4));
    default:
        return value;
    }
}
