#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/UIContainerDelegate.h"
#include "UI/GroupRules.h"
#include "UI/PageSelector.h"
#include "UI/ParameterGroup.h"
#include "UI/PluginHeader.h"

class ContainerBuilder;
class ControlEditorOverlay;
class PluginDesign;
class PluginProcessor;
class PresetManager;
class UIContainer;

// The plug-in window: builds one control per parameter that the design
// gives a control, places the controls in the sections of the design's
// pages, wires the header bar to the preset manager, adds the page selector
// and the overlays, sizes the window, and keeps everything in step with the
// processor on its timer.
//
// Threads: everything runs on the message thread except parameterChanged,
// which host automation may call on the audio thread; it only stores
// integers and dirty flags that the timer applies, and does nothing until
// the groups are complete.
//
// The parameter tree calls a listener object of the editor's own, not the
// editor itself: a call from another thread must never dispatch virtually
// while a constructor or destructor of a derived editor changes the
// object's type. Until the first timer tick, and from closeParameterDispatch
// on, changes reach Editor::parameterChanged (the groups) directly; in
// between they reach the virtual parameterChanged, so a product editor's
// override sees them too. When changes came before the first tick, that
// tick hands every parameter's current value to the virtual
// parameterChanged, so an override misses none of them.
class Editor : public juce::AudioProcessorEditor,
               public juce::AudioProcessorValueTreeState::Listener,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public juce::Timer
{
public:
    // Takes ownership of the design; deletes the builder before returning.
    // A design that the builder cannot serve (a linked list shorter than a
    // control reads) makes it throw: the exception leaves this constructor
    // with the design, the controls built so far and every registration
    // gone, and the kernel's editor flag clear.
    Editor(PluginProcessor& processor, PluginDesign* design, ContainerBuilder* builder);
    ~Editor() override;

    void timerCallback() override;
    // Parameter-tree listener (any thread): the group bookkeeping only.
    void parameterChanged(const juce::String& id, float value) override;

    // PluginHeaderDelegate
    void onPresetDirectorySelected(PresetDirectory* directory) override;
    void onPresetSelected(Preset* preset) override;
    // Saving over a preset is saving it again under its own name.
    void savePreset(Preset* preset) override;
    // A refused save shows the alert with the name. On success the preset
    // just written is the selected one (never looked up again by name, so
    // a name shared with "DEFAULT" or a factory preset keeps it).
    void savePresetAs(juce::String name, std::vector<juce::String> categories) override;
    // A refused delete shows the alert with the name.
    void deletePreset(Preset* preset) override;
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override;
    void onSearchStringChanged(juce::String text) override;
    // The star is merged into the settings file as it is now, so stars set
    // meanwhile by other instances stay.
    void onPresetFav(Preset* preset) override;
    void onRandomize() override;
    void onUndo() override;
    void onRedo() override;
    void onPresetBrowserOpened() override;

    // UIContainerDelegate: the control editor on the rows that have a tree
    // parameter; nothing when none has.
    void onRightClickOnControl(std::vector<ControlParameter> list) override;
    // PageSelectorDelegate: shows exactly page `index` (none for an index
    // that names no page) and remembers it in the processor.
    void onPageSelected(int index) override;

    // Fills the window with the palette background.
    void paint(juce::Graphics& g) override;
    void resized() override;

    // The header's preset list from the manager's filter, and the requested
    // preset selected in it.
    void updatePresetsList();
    float getParameterValue(int index);
    bool idMatchesParameter(juce::String id, int index);
    void setParameterValue(int index, float value, int b);
    // An asynchronous information box with the default button.
    void showPopup(juce::String title, juce::String message);

    // While one exists, editors open as if the primary display's user area
    // were `width` pixels wide, or as without a primary display when none
    // is given. For tests; they do not nest.
    class ScopedDisplayWidth
    {
    public:
        explicit ScopedDisplayWidth(std::optional<float> width);
        ~ScopedDisplayWidth();

    private:
        JUCE_DECLARE_NON_COPYABLE(ScopedDisplayWidth)
    };

    std::map<int, UIContainer*> containers;               // by parameter index, owned
    PluginProcessor* processor = nullptr;                 // not owned
    PluginDesign* design = nullptr;                       // owned
    ControlEditorOverlay* controlEditorOverlay = nullptr; // owned
    PresetManager* presetManager = nullptr;               // the processor's
    PluginHeader* header = nullptr;                       // the design's
    PageSelector* pageSelector = nullptr;                 // owned; shown with two pages or more
    std::vector<ParameterGroup*> groups;                  // section state groups, then the design's
    bool constructed = false;                             // the window size is remembered from then on

protected:
    // Stops handing changes to the overrides of parameterChanged and waits
    // for a call in flight. A derived editor's destructor calls it first.
    void closeParameterDispatch();
    // The width of the primary display's user area; none without one.
    static std::optional<float> primaryDisplayWidth();
    // The alert overlay with a message (the header's overlays).
    void showAlert(const juce::String& text);
    bool hasPageSelector() const;

private:
    // What the group rules read of the parameters, through this editor.
    class GroupParameters : public GroupRules::Parameters
    {
    public:
        explicit GroupParameters(Editor& e) : editor(e) {}
        float getParameterValue(int index) override { return editor.getParameterValue(index); }
        bool idMatchesParameter(const juce::String& id, int index) const override;

    private:
        Editor& editor;
    };

    // The listener registered with the parameter tree for every parameter.
    class TreeListener : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit TreeListener(Editor& e) : editor(e) {}
        void parameterChanged(const juce::String& id, float value) override;
        // Message thread: the whole editor exists; changes go to the virtual
        // parameterChanged from now on. True when changes reached only the
        // groups before.
        bool open();
        bool isOpen() const { return opened.load(std::memory_order_relaxed); }
        // Message thread: back to the groups only; returns once no call
        // that may dispatch virtually is in flight.
        void close();

    private:
        Editor& editor;
        std::atomic<bool> opened{false};
        std::atomic<bool> changedWhileClosed{false};
        std::atomic<int> callsInFlight{0};
    };

    // The construction proper. A throw from it (a design whose linked list
    // is shorter than a control reads) leaves the constructor after
    // releaseAfterFailedOpen.
    void open(std::unique_ptr<ContainerBuilder>& builder);
    // Everything the destructor lets go of, in its order.
    void release();
    void releaseAfterFailedOpen();
    void buildControls(ContainerBuilder& builder);
    void colourDestinationLists(const std::vector<int>& dropdowns);
    void setInitialSize();
    // Every parameter's current value to the virtual parameterChanged.
    void announceAllParameters();

    GroupParameters groupParameters{*this};
    GroupRules groupRules{groupParameters, containers};
    TreeListener treeListener{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
