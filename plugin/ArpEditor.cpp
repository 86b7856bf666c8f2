#include "ArpEditor.h"

#include <algorithm>
#include <cmath>

#include "ArpParameterIndex.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Instrument/DSPKernel.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"

using namespace ArpParameterIndex;

ArpEditor::ArpEditor(MidiProcessor& p, PluginDesign* d, ContainerBuilder* b)
    : MidiEditor(p, d, b),
      resetMark{{{0}, Zelora::green}},
      triggerMark{{{0}, Zelora::red}},
      bothMarks{{{0}, Zelora::green}, {{0}, Zelora::red}}
{
    updatedParameters[0].index = kSequencerLength;
    updatedParameters[1].index = kSequencerStepsPerBeat;
    updatedParameters[2].index = kSequencerRandomness;
}

ArpEditor::~ArpEditor()
{
    // First of all: no parameter change may reach this editor's override
    // while its members go. Returns once a call in flight has left it.
    closeParameterDispatch();
}

int ArpEditor::nearest(float x)
{
    return static_cast<int>(std::round(x));
}

void ArpEditor::parameterChanged(const juce::String& id, float v)
{
    Editor::parameterChanged(id, v);

    if (idMatchesParameter(id, kSequencerSnap))
        snapDirty.store(true, std::memory_order_release);
    else if (idMatchesParameter(id, kTriggerMode) || idMatchesParameter(id, kResetMode)
             || idMatchesParameter(id, kTriggerMidiNote) || idMatchesParameter(id, kResetMidiNote)
             || idMatchesParameter(id, kResetTarget))
        keysDirty.store(true, std::memory_order_release);

    for (auto& entry : updatedParameters)
    {
        if (idMatchesParameter(id, entry.index))
        {
            // The value first: the timer reads it only after taking the flag.
            entry.value.store(v, std::memory_order_relaxed);
            entry.pending.store(true, std::memory_order_release);
            break;
        }
    }
}

void ArpEditor::timerCallback()
{
    // Marks and snap asked for since the last tick show with this tick's repaints.
    applyDeferredChanges();
    MidiEditor::timerCallback();
    if (!firstTickDone)
    {
        // The frame hands changes to this editor from its first tick on: what
        // changed while the editor was being wired up is read afresh here.
        firstTickDone = true;
        keysDirty.store(true, std::memory_order_relaxed);
        snapDirty.store(true, std::memory_order_relaxed);
        readFromTree.fill(true);
        applyDeferredChanges();
    }
    applyOneSequencerUpdate();
}

void ArpEditor::applyDeferredChanges()
{
    if (keysDirty.exchange(false, std::memory_order_acquire))
    {
        triggerKeyEnabled = nearest(getParameterValue(kTriggerMode)) == 3;
        triggerKeyNote = nearest(getParameterValue(kTriggerMidiNote));
        resetKeyEnabled = nearest(getParameterValue(kResetMode)) == 1 && nearest(getParameterValue(kResetTarget)) > 0;
        resetKeyNote = nearest(getParameterValue(kResetMidiNote));
        setExternalKeys(triggerKeyEnabled, triggerKeyNote, resetKeyEnabled, resetKeyNote);
    }
    if (snapDirty.exchange(false, std::memory_order_acquire) && sequencerContainer != nullptr)
        sequencerContainer->setSnap(getParameterValue(kSequencerSnap) != 0.0f);
}

void ArpEditor::applyOneSequencerUpdate()
{
    if (sequencerContainer == nullptr)
        return;
    for (size_t i = 0; i < updatedParameters.size(); ++i)
    {
        auto& entry = updatedParameters[i];
        // The flag is taken before the value is read, so a value stored
        // meanwhile sets it again and is applied on a later tick.
        if (!entry.pending.exchange(false, std::memory_order_acquire))
            continue;
        float value = entry.value.load(std::memory_order_relaxed);
        if (readFromTree[i])
        {
            readFromTree[i] = false;
            value = getParameterValue(entry.index);
        }
        switch (entry.index)
        {
        case kSequencerStepsPerBeat:
        {
            const auto& table = kernel->getParameters()->getDSPParameter(kSequencerStepsPerBeat)->values;
            if (!table.empty())
            {
                const int last = static_cast<int>(table.size()) - 1;
                sequencerContainer->setResolution(table[static_cast<size_t>(std::clamp(nearest(value), 0, last))]);
            }
            break;
        }
        case kSequencerRandomness:
            sequencerContainer->setRandomness(value / 100.0f);
            break;
        case kSequencerLength:
            sequencerContainer->setSequencerLength(static_cast<int>(value));
            break;
        default:
            break;
        }
        return; // one update per tick
    }
}

void ArpEditor::onButtonClicked(UIContainer*)
{
    if (sequencerContainer != nullptr)
        sequencerContainer->reset();
}

void ArpEditor::setExternalKeys(bool triggerOn, int triggerNote, bool resetOn, int resetNote)
{
    // Reset first, trigger last: the keyboard marks in list order, so the
    // trigger's red wins on a key both use.
    if (resetOn && triggerOn)
    {
        bothMarks[0].first[0] = resetNote;
        bothMarks[1].first[0] = triggerNote;
        setSpecialKeys(bothMarks);
    }
    else if (resetOn)
    {
        resetMark[0].first[0] = resetNote;
        setSpecialKeys(resetMark);
    }
    else if (triggerOn)
    {
        triggerMark[0].first[0] = triggerNote;
        setSpecialKeys(triggerMark);
    }
    else
        setSpecialKeys(noMarks);
}
