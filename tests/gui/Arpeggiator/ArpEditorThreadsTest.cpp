// The product editor under host automation from another thread: the
// automating thread only leaves values and flags behind, the keyboard marks
// and the grid's snap are written on the message thread alone, and once it
// stops its last values show within three ticks. Then the editor opened and
// closed again and again while the audio thread plays a held chord on a
// rolling transport and the host automates every parameter a control listens
// to, pads, curves, lists and toggles included, so that a listener call can
// come while any control is being taken apart (the GUI sanitizer builds run
// this too).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ArpParameterIndex.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "gui/Arpeggiator/ArpEditorRig.h"
#include "gui/Editor/EditorRig.h"
#include "support/PixelProbe.h"

namespace
{
using namespace ArpParameterIndex;
using ArpEditorRig::Rig;

// The values the automation sets on round i.
struct Round
{
    explicit Round(int i)
        : triggerMode(i % 4),
          triggerNote(36 + i % 50),
          resetMode((i / 2) % 2),
          resetTarget(i % 16),
          resetNote(90 - i % 40),
          snap(i % 2),
          length(2 + i % 15)
    {
    }
    int triggerMode, triggerNote, resetMode, resetTarget, resetNote, snap, length;
};

void automate(Rig& rig, const Round& r)
{
    rig.set(kTriggerMode, (float)r.triggerMode);
    rig.set(kTriggerMidiNote, (float)r.triggerNote);
    rig.set(kResetMode, (float)r.resetMode);
    rig.set(kResetTarget, (float)r.resetTarget);
    rig.set(kResetMidiNote, (float)r.resetNote);
    rig.set(kSequencerSnap, (float)r.snap);
    rig.set(kSequencerLength, (float)r.length);
}

struct Shown
{
    std::vector<std::pair<int, juce::uint32>> marks;
    bool snap;
    int length;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(Rig& rig)
{
    Shown s{{}, rig.editor->sequencerContainer->grid->snap, rig.editor->sequencerContainer->sequencerLength};
    for (int note = 0; note < 128; ++note)
        if (rig.key(note).isSpecialKey)
            s.marks.emplace_back(note, rig.key(note).specialColor.getARGB());
    return s;
}

TEST(ArpEditorThreads, AutomationLeavesTheShowingToTheTimer)
{
    Rig rig;
    auto& editor = rig.open();
    rig.tick(3);

    std::atomic<bool> ticking{true};
    std::atomic<int> rounds{0};
    std::thread host([&] {
        // Automates while the timer runs, then once more after it stopped.
        for (int i = 0; ticking.load() || i < 200; ++i)
        {
            automate(rig, Round(i));
            rounds.store(i + 1);
        }
        while (ticking.load())
            std::this_thread::yield();
    });
    auto image = TestSupport::makeCanvas(editor.getWidth(), editor.getHeight());
    for (int i = 0; i < 60 || rounds.load() < 200; ++i)
    {
        rig.tick();
        if (i % 10 == 0)
        {
            juce::Graphics g(image);
            editor.performanceView->paintEntireComponent(g, true);
        }
    }
    const Shown beforeLastRound = shownBy(rig);
    const int lastRound = rounds.load() + 7; // one the timer has not seen
    ticking.store(false);
    host.join();
    {
        std::thread last([&] { automate(rig, Round(lastRound)); });
        last.join();
    }
    EXPECT_TRUE(shownBy(rig) == beforeLastRound) << "nothing is shown before a tick";

    rig.tick(3);
    const Round r(lastRound);
    const Shown after = shownBy(rig);
    EXPECT_EQ(after.snap, r.snap == 1);
    EXPECT_EQ(after.length, r.length);
    std::vector<std::pair<int, juce::uint32>> marks;
    if (r.resetMode == 1 && r.resetTarget > 0)
        marks.emplace_back(r.resetNote, Zelora::green.getARGB());
    if (r.triggerMode == 3)
    {
        std::erase_if(marks, [&](const auto& m) { return m.first == r.triggerNote; });
        marks.emplace_back(r.triggerNote, Zelora::red.getARGB());
    }
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(after.marks, marks);
}

// Every host parameter that a control of the design listens to: each
// control's own and those it reads besides (a pad's Y axis and hold, a
// curve's polarity, the sequencer's steps).
std::vector<juce::RangedAudioParameter*> controlledParameters(Rig& rig)
{
    std::set<int> indices;
    for (const auto& [index, container] : rig.open().containers)
    {
        indices.insert(index);
        const auto& settings = rig.editor->design->uiSettings;
        if (const auto found = settings.find(index); found != settings.end())
            indices.insert(found->second.linkedParameters.begin(), found->second.linkedParameters.end());
    }
    rig.close();
    std::vector<juce::RangedAudioParameter*> parameters;
    for (int index : indices)
        if (auto* p = rig.processor->hostParameter(index); p != nullptr)
            parameters.push_back(p);
    return parameters;
}

TEST(ArpEditorThreads, OpensAndClosesWhilePlayingAndAutomating)
{
    Rig rig;
    auto& processor = *rig.processor;
    const auto controlled = controlledParameters(rig);
    {
        // The pads' axes and holds, a curve and the sequencer are among them.
        const auto has = [&](int index) {
            return std::find(controlled.begin(), controlled.end(), processor.hostParameter(index)) != controlled.end();
        };
        for (int index : {kXAxis1, kYAxis1, kXY1Hold, kXAxis2, kYAxis2, kXY2Hold, kLfo1TimeShape, kStep01Value})
            ASSERT_TRUE(has(index)) << "parameter " << index;
    }
    ProcessorRig::PlayHead playHead;
    processor.setPlayHead(&playHead);
    processor.setRateAndBufferSizeDetails(48000.0, 256);
    processor.prepareToPlay(48000.0, 256);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize(4096);
        for (bool first = true; running.load(); first = false)
        {
            midi.clear();
            if (first)
                for (int note : {60, 64, 67})
                    midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 0);
            buffer.clear();
            processor.processBlock(buffer, midi);
            playHead.now += 256;
            playHead.ppq += 256.0 * playHead.tempo / 60.0 / 48000.0;
            blocks.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    std::atomic<int> sweeps{0};
    std::thread host([&] {
        for (int i = 0; running.load(); ++i)
        {
            automate(rig, Round(i));
            // Each parameter through 0, 0.1, ..., 1 over eleven sweeps, toggles on and off.
            for (size_t k = 0; k < controlled.size(); ++k)
                controlled[k]->setValueNotifyingHost((float)((i + (int)k) % 11) / 10.0f);
            sweeps.fetch_add(1);
            // A pause between sweeps leaves the editor's thread its share of the machine.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        rig.open();
        rig.tick(1 + i % 4);
        rig.close();
    }
    running.store(false);
    audio.join();
    host.join();
    processor.setPlayHead(nullptr);
    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(sweeps.load(), 0);
    EXPECT_EQ(processor.getDelegate(), nullptr);
}
} // namespace
