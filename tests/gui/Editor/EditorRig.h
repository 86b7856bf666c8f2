#pragma once
// The editor frame over the real product processor and the test design, in
// a private home, on a display of a chosen width. Ticks are direct calls of
// the timer callback.

#include <memory>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Editors/MidiEditor.h"
#include "LookAndFeel/Palette.h"
#include "UI/Controls/ContainerBuilder.h"
#include "plugin/ProcessorRig.h"
#include "support/EditorTestDesign.h"
#include "support/ScopedTestHome.h"

namespace EditorRig
{
using TestSupport::EditorTestDesign;

struct Rig
{
    explicit Rig(std::optional<float> displayWidth = 1920.0f) : display(displayWidth) {}
    // Over a processor that `make` builds (in this rig's home).
    Rig(std::optional<float> displayWidth, ArpProcessor* (*make)()) : display(displayWidth), processor(make()) {}
    ~Rig() { close(); }

    MidiEditor& open(int pageCount = 2)
    {
        editor = std::make_unique<MidiEditor>(*processor, new EditorTestDesign(pageCount, &designsDeleted),
                                              new ContainerBuilder());
        return *editor;
    }
    void close() { editor.reset(); }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    EditorTestDesign& design() { return *static_cast<EditorTestDesign*>(editor->design); }
    PresetBrowser& browser() { return *editor->header->presetBrowser; }

    // Sets a host parameter by DSP index, as the host does.
    void set(int index, float plainValue)
    {
        auto* p = processor->hostParameter(index);
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }
    float get(int index) { return processor->getParameterValue(index); }

    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display;
    std::unique_ptr<ArpProcessor> processor{ProcessorRig::makeProcessor()};
    std::unique_ptr<MidiEditor> editor;
    int designsDeleted = 0;
};

// JUCE posts some notifications (text changes, slider moves): deliver them.
inline void pump(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace EditorRig
