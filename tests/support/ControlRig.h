#pragma once
// The controls' test rig: a small kernel with one parameter of every kind
// the controls treat differently, under a small subclass of the real
// PluginProcessor with its parameter tree and undo manager. Tests build
// containers over it, attach them to its tree, write feedback cells as the
// audio thread does, and tick the containers as the editor timer does.

#include <atomic>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/Math/MusicUtils.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Instrument/DSPKernel.h"
#include "Preset/PresetManager.h"
#include "Processors/PluginProcessor.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Controls/UIContainerDelegate.h"
#include "support/Pictures.h"

namespace ControlRig
{
using ZeloraDSP::ParameterBase;

enum Index : int
{
    kLevel = 0,      // float 0..1, default 0.5, modulatable (one cell)
    kTime,           // skewed float 1..1000 ms, default 100, modulatable
    kSteps,          // integer 1..8 with a label function
    kShape,          // integer 0..2 with three value names
    kTranspose,      // float -24..24 (range not starting at 0), modulatable
    kActive,         // on/off, default off
    kCutoff,         // Hz 20..20000
    kResonance,      // dB, id "FilterResonance" (holds "Res")
    kGain,           // dB, id "FilterGain"
    kPresence,       // dB, id "LowPresence" (holds "res" in lower case only)
    kAmount,         // float 0..100, not modulatable (no cell)
    kActivity,       // display only, 1 float (an event cell)
    kStereoMeter,    // display only, 2 floats
    kPitchDisplay,   // display only, 4 floats
    kCompressorView, // display only, 5 floats
    kBandsView,      // display only, 6 floats
    kSequence,       // display only, 16 floats
    kFlags,          // integer 0..15: four bits
    kMode,           // integer 0..3 with a label function
    kNote,           // integer 0..127 labelled by note name
    kCount
};

inline std::string modeLabel(int mode)
{
    static const char* names[] = {"UP", "DOWN", "UP/DOWN", "RANDOM"};
    return mode >= 0 && mode < 4 ? names[mode] : "";
}

inline std::string stepsLabel(int steps)
{
    return steps == 1 ? "1 STEP" : std::to_string(steps) + " STEPS";
}

// A square-law taper: the lower half of the travel covers the lowest quarter.
inline void timeFromNormalised(float min, float max, float* values, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        values[i] = min + values[i] * values[i] * (max - min);
}

inline void timeToNormalised(float min, float max, float* values, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        values[i] = std::sqrt(std::max(0.0f, (values[i] - min) / (max - min)));
}

// What every test kernel's parameter list leaves out: favourites.
class TestParameterList : public ZeloraDSP::ParameterList
{
public:
    using ZeloraDSP::ParameterList::ParameterList;
    std::vector<unsigned long> getFavourites() override { return {}; }

protected:
    // A whole-number parameter that steps through min..max, its values shown
    // by `label` or named by `names`.
    void addStepped(unsigned long index, std::string name, float min, float max, float defaultValue,
                    ZeloraDSP::LabelFunction label, std::vector<std::string> names = {})
    {
        ZeloraDSP::ParameterTemplate stepped({}, {ZeloraDSP::kFlagStep}, label);
        stepped.min = min;
        stepped.max = max;
        stepped.unit = ZeloraDSP::kUnitInteger;
        stepped.names = std::move(names);
        addTemplate(index, std::move(name), stepped, defaultValue, 0);
    }
};

// A kernel over one test parameter list; it processes nothing.
template <class List>
class ListKernel : public ZeloraDSP::DSPKernel
{
public:
    ListKernel()
    {
        allocParameters(new List());
        initParameters();
    }

protected:
    void clear() override {}
    void updateParameter(unsigned long, float) override {}
};

class RigParameterList : public TestParameterList
{
public:
    RigParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        add(kLevel, "Level", 0, 1, 0.5f, kUnitNumber, {}, 1);
        parameters[kLevel]->feedbackSize = 1;

        ParameterTemplate time;
        time.min = 1;
        time.max = 1000;
        time.unit = kUnitMilliseconds;
        time.fromNormalised = timeFromNormalised;
        time.toNormalised = timeToNormalised;
        addTemplate(kTime, "DecayTime", time, 100, 1);

        addStepped(kSteps, "Steps", 1, 8, 4, stepsLabel);

        addStepped(kShape, "Shape", 0, 2, 0, nullptr, {"Sine", "Triangle", "Saw"});

        add(kTranspose, "Transpose", -24, 24, 0, kUnitSemitones, {}, 1);
        parameters[kTranspose]->feedbackSize = 1;
        add(kActive, "Active", 0, 1, 0, kUnitOnOff, {kFlagStep}, 1);
        add(kCutoff, "Cutoff", 20, 20000, 1000, kUnitHz, {}, 1);
        add(kResonance, "FilterResonance", -24, 24, 0, kUnitDecibels, {}, 1);
        add(kGain, "FilterGain", -24, 24, 0, kUnitDecibels, {}, 1);
        add(kPresence, "LowPresence", -24, 24, 0, kUnitDecibels, {}, 1);
        add(kAmount, "Amount", 0, 100, 25, kUnitNumber, {}, 1);
        addUI(kActivity, "StepActivity", 1);
        addUI(kStereoMeter, "StereoMeter", 2);
        addUI(kPitchDisplay, "PitchDisplay", 4);
        addUI(kCompressorView, "CompressorView", 5);
        addUI(kBandsView, "BandsView", 6);
        addUI(kSequence, "Sequence", 16);

        addStepped(kFlags, "ResetTargets", 0, 15, 0, nullptr);
        addStepped(kMode, "PlayMode", 0, 3, 0, modeLabel);
        addStepped(kNote, "TriggerNote", 0, 127, 60, MusicUtils::noteNumberToNoteName);
    }
};

using RigKernel = ListKernel<RigParameterList>;

// The real processor over the rig kernel; renders silence.
class RigProcessor : public PluginProcessor
{
public:
    // Over the rig kernel, or over another test kernel (taken over).
    explicit RigProcessor(ZeloraDSP::DSPKernel* kernel = new RigKernel())
        : PluginProcessor(kernel, "bench", new PresetManager(),
                          BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
    {
        // The processor's own 60 Hz timer pushes queued values to the host;
        // the rig runs the message loop only where a test pumps it.
        stopTimer();
    }

    void process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset) override
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.clear(c, static_cast<int>(offset), static_cast<int>(frames));
    }
};

// The processor of a family's rig, over a kernel of that family's list.
template <class List>
std::unique_ptr<RigProcessor> processorOver()
{
    return std::make_unique<RigProcessor>(new ListKernel<List>());
}

// Counts the host notifications of one processor (setValueNotifyingHost).
class HostCalls : public juce::AudioProcessorListener
{
public:
    explicit HostCalls(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostCalls() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }

    std::atomic<int> count{0};
    std::atomic<int> gestures{0};

private:
    juce::AudioProcessor& processor;
};

// Records the right clicks a container hands on.
class RecordingDelegate : public UIContainerDelegate
{
public:
    void onRightClickOnControl(std::vector<ControlParameter> parameters) override { calls.push_back(parameters); }
    std::vector<std::vector<ControlParameter>> calls;
};

// One rig: processor, tree and the parameters by index.
class Rig
{
public:
    Rig() : processor(std::make_unique<RigProcessor>()) {}
    explicit Rig(std::unique_ptr<RigProcessor> p) : processor(std::move(p)) {}

    juce::AudioProcessorValueTreeState& tree() { return processor->getTreeState(); }
    juce::UndoManager& undoManager() { return processor->getUndoManager(); }
    ZeloraDSP::DSPKernel& kernel() { return *processor->getKernel(); }
    ParameterBase* parameter(int index) { return kernel().getParameters()->parameters.at(static_cast<size_t>(index)); }
    ZeloraDSP::Parameter* dspParameter(int index) { return kernel().getParameters()->getDSPParameter(index); }
    ZeloraDSP::ParameterUI* uiParameter(int index) { return dynamic_cast<ZeloraDSP::ParameterUI*>(parameter(index)); }
    juce::RangedAudioParameter& host(int index) { return *processor->hostParameter(index); }

    // The host parameter's plain value.
    float value(int index) { return processor->getParameterValue(index); }
    // Sets a plain value the way the host or a preset does (any thread).
    void setValue(int index, float plain)
    {
        auto& p = host(index);
        p.setValueNotifyingHost(p.convertTo0to1(plain));
    }

    // The audio thread's side of the feedback tables.
    void writeCell(int index, float v, int i = 0)
    {
        ZeloraDSP::DSPKernel::writeFeedback(kernel().feedbackCells.at(static_cast<size_t>(index)) + i, v);
    }
    float readCell(int index, int i = 0)
    {
        return ZeloraDSP::DSPKernel::readFeedback(kernel().feedbackCells.at(static_cast<size_t>(index)) + i);
    }
    void writeFlag(int index, bool on)
    {
        ZeloraDSP::DSPKernel::writeFlag(kernel().modulationFlags.at(static_cast<size_t>(index)), on);
    }

    // One editor tick for one container, as the editor's timer runs it.
    static void tick(UIContainer& container, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            container.checkState();
            if (container.needsUpdate)
                container.update();
        }
    }

    // Paints the component with its children into a software image, as its
    // window would.
    static juce::Image paint(juce::Component& component) { return TestSupport::render(component); }

    // Whether a flush of the tree's pending values leaves anything to undo.
    bool hasUndoStep()
    {
        tree().copyState();
        return undoManager().canUndo();
    }

    // The undo steps a flush of the tree's pending values leaves.
    int undoSteps()
    {
        tree().copyState();
        return undoManager().getUndoDescriptions().size();
    }

    // Forgets the undo history, after flushing what is pending.
    void clearUndo()
    {
        tree().copyState();
        undoManager().clearUndoHistory();
    }

    // Runs the message loop, so that posted notifications arrive.
    static void pump(int milliseconds = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    // Undoes the last transaction after flushing the tree's pending values,
    // as the tree's own timer would have done by the time a person clicks undo.
    bool undo()
    {
        tree().copyState();
        return undoManager().undo();
    }

    std::unique_ptr<RigProcessor> processor;
};

// Runs `work` on a worker while ticking and painting `controls` as the
// editor does, until it ends.
inline void whileTicking(std::initializer_list<UIContainer*> controls, const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
    {
        for (auto* control : controls)
        {
            Rig::tick(*control);
            Rig::paint(*control);
        }
        Rig::pump(1);
    }
    worker.join();
}
} // namespace ControlRig
