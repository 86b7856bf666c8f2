#pragma once
// The product editor as the host opens it: ArpProcessor::createEditor over
// the real processor, in a private home, on a display wide enough for the
// design size. Ticks are direct calls of the timer callback.

#include <memory>
#include <stdexcept>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ArpEditor.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Performance/KeyboardView.h"
#include "UI/Performance/PerformanceView.h"
#include "plugin/ProcessorRig.h"
#include "support/DirtyRegion.h"
#include "support/ScopedTestHome.h"

namespace ArpEditorRig
{
using DirtyRegion = TestSupport::DirtyRegion;

struct Rig
{
    Rig() = default;
    ~Rig() { close(); }

    // The product editor; a test that meets JUCE's generic editor instead
    // (createEditor's fallback when the product's cannot be built) fails.
    ArpEditor& open()
    {
        std::unique_ptr<juce::AudioProcessorEditor> opened(processor->createEditor());
        if (dynamic_cast<ArpEditor*>(opened.get()) == nullptr)
            throw std::runtime_error("createEditor gave JUCE's generic editor: the product editor could not be built");
        editor.reset(static_cast<ArpEditor*>(opened.release()));
        return *editor;
    }
    void close() { editor.reset(); }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    // Sets a host parameter by DSP index, as the host does.
    void set(int index, float plainValue)
    {
        auto* p = processor->hostParameter(index);
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }
    float get(int index) { return processor->getParameterValue(index); }

    // The control of `index` as a T; null when it has none or another kind.
    template <typename T>
    T* control(int index)
    {
        const auto found = editor->containers.find(index);
        return found != editor->containers.end() ? dynamic_cast<T*>(found->second) : nullptr;
    }

    KeyboardKey& key(int note) { return *editor->performanceView->keyboard->keys[static_cast<size_t>(note)]; }

    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display{1920.0f};
    std::unique_ptr<ArpProcessor> processor{ProcessorRig::makeProcessor()};
    std::unique_ptr<ArpEditor> editor;
};
} // namespace ArpEditorRig
