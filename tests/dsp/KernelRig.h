#pragma once
// A small kernel with one parameter of every kind the kernel frame treats
// differently, for the kernel tests.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/SyncRateParameter.h"
#include "Instrument/DSPKernel.h"
#include "Instrument/MidiKernel.h"

namespace ZeloraDSP::testing
{
enum TestParameter : unsigned long
{
    kMode = 0,        // step, 0..4
    kGate = 1,        // ramped, 5..400 %, factor 0.01, one feedback cell
    kCutoff = 2,      // Hz, 20..20000, ramped in the pitch domain
    kMultiplier = 3,  // value table {0.125, 0.25, 0.5, 1, 2}, one feedback cell
    kRate = 4,        // sync rate stored as a step index
    kMeter = 5,       // display only, two feedback cells
    kDestination = 6, // destination choice over {None, Gate, Cutoff}
    kSwitch = 7,      // on/off step
    kParameterCount = 8,
};

class TestParameterList : public ParameterList
{
public:
    explicit TestParameterList(std::vector<unsigned long> unrandomizable = {})
        : ParameterList(kParameterCount), unrandomizable(std::move(unrandomizable))
    {
        destinations.add("None", 0, false, false, 0, 1);
        destinations.add("Gate", 0, false, false, 0, 1);
        destinations.add("Cutoff", 0, false, false, 0, 1);

        add(kMode, "Mode", 0, 4, 1, kUnitInteger, {kFlagStep}, 1);
        add(kGate, "Gate", 5, 400, 50, kUnitPercent, {}, 0.01f);
        parameters[kGate]->feedbackSize = 1;
        add(kCutoff, "Cutoff", 20, 20000, 1000, kUnitHz, {}, 1);
        addTemplate(kMultiplier, "Multiplier", ParameterTemplate({0.125f, 0.25f, 0.5f, 1.0f, 2.0f}, {}, nullptr), 3, 1);
        addTemplate(kRate, "Rate",
                    SyncRateParameterTemplate({{1, 16}, {1, 8}, {1, 4}, {1, 2}, {1, 1}},
                                              SyncRateParameterTemplate::kStoreIndex, false, {}),
                    SyncRate{1, 4}, 0);
        addUI(kMeter, "Meter", 2);
        addTemplate(kDestination, "Destination", ParameterTemplate(&destinations), 0, 0);
        add(kSwitch, "Switch", 0, 1, 0, kUnitOnOff, {kFlagStep}, 1);
    }

    std::vector<unsigned long> getFavourites() override { return {}; }
    std::vector<unsigned long> getUnrandomizable() override { return unrandomizable; }

    ModulationDestinationGroup destinations;
    std::vector<unsigned long> unrandomizable;
};

// Records every hook call so that tests can see what reached the kernel and
// in which order.
template <typename Base>
class RecordingKernel : public Base
{
public:
    using Base::handleMIDIEvent;
    using Base::startRamp;

    RecordingKernel(TestParameterList* list, bool completeConstruction)
    {
        updates.reserve(1 << 16);
        if (list == nullptr)
            return; // the derived constructor allocates
        this->allocParameters(list);
        if (completeConstruction)
            this->initParameters();
    }

    void clear() override { ++clears; }
    void updateParameter(unsigned long index, float value) override { updates.emplace_back(index, value); }

    std::vector<std::pair<unsigned long, float>> updates;
    int clears = 0;
};

using TestKernel = RecordingKernel<DSPKernel>;

// The MIDI kernel's hooks, as recorded by MidiTestKernel.
enum class Hook
{
    AddNote,
    RemoveNote,
    NoteOffVelocity,
    PitchBend,
    ChannelPitchBend,
    Timbre,
    Pressure,
    ExtraModulation,
    ModWheel,
    XAxis,
    YAxis,
    NotesUpdate,
};

// A MIDI kernel over the test parameters that records every hook it runs.
class MidiTestKernel : public RecordingKernel<MidiKernel>
{
public:
    MidiTestKernel() : RecordingKernel<MidiKernel>(new TestParameterList(), true) { hooks.reserve(1 << 16); }

    bool acceptsMidi() override { return midiAccepted; }

    // Sends a short message through the kernel's public entry point.
    void send(std::initializer_list<uint8_t> bytes) { sendMIDIEvent(bytes.begin(), bytes.size(), 0, 0); }

    std::vector<Hook> hooks;
    bool midiAccepted = true;

protected:
    void didAddNote(long long) override { hooks.push_back(Hook::AddNote); }
    void didRemoveNote(long long) override { hooks.push_back(Hook::RemoveNote); }
    void updateNoteOffVelocity() override { hooks.push_back(Hook::NoteOffVelocity); }
    void updatePitchBendState() override { hooks.push_back(Hook::PitchBend); }
    void updateChannelPitchBendState() override { hooks.push_back(Hook::ChannelPitchBend); }
    void updateMPETimbreState() override { hooks.push_back(Hook::Timbre); }
    void updateChannelPressureState() override { hooks.push_back(Hook::Pressure); }
    void updateChannelExtraModulationState() override { hooks.push_back(Hook::ExtraModulation); }
    void updateModWheelState() override { hooks.push_back(Hook::ModWheel); }
    void updateXAxisState() override { hooks.push_back(Hook::XAxis); }
    void updateYAxisState() override { hooks.push_back(Hook::YAxis); }
    void checkNotesStateUpdate() override { hooks.push_back(Hook::NotesUpdate); }
};
} // namespace ZeloraDSP::testing
