#pragma once
// A test kernel for the filter and phaser displays, on the controls' rig:
// two filters of four roles each whose cells publish un-normalised values
// (frequency as a note number, resonance and gain in decibels), a frequency
// without cell, and a phaser's depth and centre.

#include <cmath>
#include <string>
#include <vector>

#include "UI/Controls/Filters/FilterParameterGroup.h"
#include "support/ControlRig.h"

namespace FilterRig
{
enum Index : int
{
    kFrequency1 = 0,  // "Filter1Frequency": Hz 1..30000, default 1000; cell: note
    kResonance1,      // "Filter1Resonance": dB -30..30, default 0; cell: dB
    kGain1,           // "Filter1Gain": dB -24..24, default 0; cell: dB
    kOn1,             // "Filter1On": on/off, default on
    kFrequency2,      // "Filter2Frequency": Hz 1..30000, default 100
    kResonance2,      // "Filter2Resonance"
    kGain2,           // "Filter2Gain"
    kOn2,             // "Filter2On"
    kPlainFrequency,  // "PlainFrequency": Hz 1..30000, default 1000, no cell
    kPhaserDepth,     // "PhaserDepth": 0..100 %, default 50
    kPhaserFrequency, // "PhaserFrequency": Hz 20..20000, default 200, no cell
    kCount
};

class FilterParameterList : public ControlRig::TestParameterList
{
public:
    FilterParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        // The displays read frequency cells as notes and level cells in dB.
        const auto published = [this](int index) { parameters[(size_t)index]->feedbackSize = 1; };
        for (int filter = 0; filter < 2; ++filter)
        {
            const std::string name = "Filter" + std::to_string(filter + 1);
            const unsigned long base = filter == 0 ? kFrequency1 : kFrequency2;
            add(base, name + "Frequency", 1, 30000, filter == 0 ? 1000.0f : 100.0f, kUnitHz,
                {kFlagUnnormalisedFeedback}, 1);
            add(base + 1, name + "Resonance", -30, 30, 0, kUnitDecibels, {kFlagUnnormalisedFeedback}, 1);
            add(base + 2, name + "Gain", -24, 24, 0, kUnitDecibels, {kFlagUnnormalisedFeedback}, 1);
            add(base + 3, name + "On", 0, 1, 1, kUnitOnOff, {kFlagStep}, 1);
            for (unsigned long i = base; i < base + 3; ++i)
                published((int)i);
        }
        add(kPlainFrequency, "PlainFrequency", 1, 30000, 1000, kUnitHz, {}, 1);
        add(kPhaserDepth, "PhaserDepth", 0, 100, 50, kUnitPercent, {}, 1);
        add(kPhaserFrequency, "PhaserFrequency", 20, 20000, 200, kUnitHz, {}, 1);
    }
};

// The note a frequency cell carries for `hertz`.
inline float noteOf(float hertz)
{
    return 12.0f * std::log2(hertz / 8.175799f);
}

class Rig : public ControlRig::Rig
{
public:
    Rig() : ControlRig::Rig(ControlRig::processorOver<FilterParameterList>()) {}

    // What a running kernel publishes for the filters at rest: their host
    // values (frequencies as notes).
    void publishFilterCells()
    {
        for (int base : {kFrequency1, kFrequency2})
        {
            writeCell(base, noteOf(value(base)));
            writeCell(base + 1, value(base + 1));
            writeCell(base + 2, value(base + 2));
        }
    }

    // Filter 1 or 2 (0 or 1) with every role.
    FilterParameterGroup group(int filter)
    {
        const int base = filter == 0 ? kFrequency1 : kFrequency2;
        return {dspParameter(base), dspParameter(base + 1), dspParameter(base + 2), dspParameter(base + 3)};
    }
};

// The points of a path in order: where each line or sub-path goes to.
inline std::vector<juce::Point<float>> vertices(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator i(path);
    while (i.next())
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(i.x1, i.y1);
    return points;
}

} // namespace FilterRig
