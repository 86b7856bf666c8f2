/*
 * The plug-in's editor window. From the design and a control builder it makes one container per
 * shown parameter, places each in a page section, and wires the header, preset browser and
 * overlays to the processor's preset manager. Tree parameter changes can arrive on any thread
 * through TreeListener, which passes them to the group rules only once the timer has opened the
 * dispatch; the same timer refreshes the containers, the header and the preset list. If
 * construction throws, releaseAfterFailedOpen undoes it. release, run by the destructor, closes
 * the dispatch and removes the listeners before deleting containers, groups and the design.
 */
#include "Editors/Editor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <thread>

#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/ParameterList.h"
#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Palette.h"
#include "Preset/PresetManager.h"
#include "Processors/PluginProcessor.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/EditableParameter.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Overlays/ControlEditorOverlay.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "UI/Section.h"

namespace
{
// The design's control type for a dropdown list; only these controls borrow the parameter's value
// names and get destination colours.
constexpr int kDropdownListType = 16;

// The display width tests open editors on: unset, the real display counts.
struct DisplayWidthOverride
{
    // Active with no width forces the path where no display is found.
    bool active = false;
    std::optional<float> width;
};

DisplayWidthOverride& displayWidthOverride()
{
    // A function-local static: one override for the whole process, shared by every editor.
    static DisplayWidthOverride value;
    return value;
}

ZeloraDSP::ParameterBase* parameterAt(ZeloraDSP::ParameterList& list, int index)
{
    // An index outside the list gives null instead of reading past the vector.
    if (index < 0 || static_cast<size_t>(index) >= list.parameters.size())
        return nullptr;
    return list.parameters[static_cast<size_t>(index)];
}
} // namespace

Editor::ScopedDisplayWidth::ScopedDisplayWidth(std::optional<float> width)
{
    // Only one override may be active at a time; the destructor sets it back to inactive.
    jassert(!displayWidthOverride().active);
    displayWidthOverride() = {true, width};
}

Editor::ScopedDisplayWidth::~ScopedDisplayWidth()
{
    displayWidthOverride() = {};
}

void Editor::TreeListener::parameterChanged(const juce::String& id, float value)
{
    // The call is counted before `opened` is read, so open and close can wait for it to finish.
    callsInFlight.fetch_add(1);
    if (opened.load())
        editor.parameterChanged(id, value);
    else
    {
        // While closed, the qualified call reaches Editor's own handler and skips any override;
        // the mark tells the next open that a value changed in the meantime.
        editor.Editor::parameterChanged(id, value);
        changedWhileClosed.store(true);
    }
    callsInFlight.fetch_sub(1);
}

bool Editor::TreeListener::open()
{
    opened.store(true);
    // A call that found the dispatch closed may still be running: once it
    // has finished, its mark is there to read.
    while (callsInFlight.load() != 0)
        std::this_thread::yield();
    // exchange clears the mark, so a later open reports only changes made after this one.
    return changedWhileClosed.exchange(false);
}

void Editor::TreeListener::close()
{
    // Sequentially consistent on both sides: either a call sees the flag
    // down, or this loop sees the call counted.
    opened.store(false);
    // Once this returns, no call is inside the editor, and any later call sees the dispatch
    // closed.
    while (callsInFlight.load() != 0)
        std::this_thread::yield();
}

void Editor::closeParameterDispatch()
{
    treeListener.close();
}

bool Editor::GroupParameters::idMatchesParameter(const juce::String& id, int index) const
{
    return editor.processor->idMatchesParameter(id, index);
}

Editor::Editor(PluginProcessor& p, PluginDesign* d, ContainerBuilder* b)
    : juce::AudioProcessorEditor(p), processor(&p), design(d)
{
    // The builder goes when the constructor returns, whatever happens.
    std::unique_ptr<ContainerBuilder> builder(b);
    // If open throws, everything it set up is undone and the exception passes on to the caller.
    try
    {
        open(builder);
    }
    catch (...)
    {
        // The destructor will not run: nothing may stay registered with the
        // tree or the kernel, and what was built goes.
        releaseAfterFailedOpen();
        throw;
    }
}

void Editor::open(std::unique_ptr<ContainerBuilder>& builder)
{
    // Both are raw pointers owned by the editor and deleted in release.
    controlEditorOverlay = new ControlEditorOverlay(&processor->getTreeState());
    pageSelector = new PageSelector(this);

    // Tells the kernel an editor exists; release sets the flag back to false.
    processor->getKernel()->editorOpen = true;
    presetManager = processor->getPresetManager();

    // The design is built before the controls, because buildControls reads its ui settings, pages
    // and sections.
    design->build(processor->getProductCode());
    header = design->header.get();
    header->presetBrowser->categoriesSelector->selectCategories(presetManager->selectedCategories);

    buildControls(*builder);

    header->setPresetManager(presetManager);
    // DEFAULT is in no directory's list and often outside the filtered one:
    // the browser reads whatever the manager owns.
    header->presetBrowser->setPresetManager(presetManager);
    header->setDelegate(this);
    // The builder goes here, once every container exists; the constructor's pointer then holds
    // nothing.
    builder.reset();

    groups = GroupRules::collectGroups(*design);
    // From here on, changes from other threads reach the groups; the values
    // are read afresh below, so nothing reported before is missed.
    groupRules.setGroups(groups, design->getMutableGroups());

    // At least 1 Hz, so a refresh rate of 0 or below still starts the timer.
    startTimerHz(std::max(1, design->getRefreshRate()));

    addAndMakeVisible(header);
    std::vector<std::string> names;
    for (auto* page : design->pages)
    {
        addAndMakeVisible(page);
        names.push_back(page->name);
    }

    // A page the design no longer has (a stored page of another design) opens the first one.
    if (processor->currentPage < 0 || processor->currentPage >= static_cast<int>(design->pages.size()))
        processor->currentPage = 0;
    if (hasPageSelector())
    {
        pageSelector->init(names, processor->currentPage);
        addAndMakeVisible(pageSelector);
    }
    // Shows the stored page, hides the others and stores the index again.
    onPageSelected(processor->currentPage);

    auto& overlays = *header->overlays;
    for (juce::Component* overlay : std::initializer_list<juce::Component*>{
             controlEditorOverlay, overlays.presetBrowser, overlays.alertOverlay, overlays.aboutOverlay})
    {
        // The overlays are added without being shown and stay hidden until an action opens one.
        addChildComponent(overlay);
        overlay->setVisible(false);
    }

    header->setDirectories(presetManager->directories);
    header->setPresets(presetManager->filterPresets());

    groupRules.initParameterGroups();

    setResizable(false, true);
    // Sizing comes last because setSize lays out the header, pages and overlays, which must all
    // exist by then.
    setInitialSize();

    updatePresetsList();
    // From here on resized stores the window size in the processor; resizes made during setup are
    // not kept.
    constructed = true;
}

void Editor::buildControls(ContainerBuilder& builder)
{
    auto& list = *processor->getKernel()->getParameters();
    auto& tree = processor->getTreeState();
    std::vector<int> dropdowns; // dropdown lists of modulation destinations

    for (size_t i = 0; i < list.parameters.size(); ++i)
    {
        const int index = static_cast<int>(i);
        auto* parameter = list.parameters[i];
        // Every parameter with a host parameter gets the tree listener, even one that has no
        // control.
        if (auto* host = processor->hostParameter(index))
            tree.addParameterListener(host->paramID, &treeListener);

        const ParameterUISettings s = design->uiSettings[index];
        // A parameter with neither a control type nor a ready-made container gets no control.
        if (s.controlType < 0 && s.customContainer == nullptr)
            continue;

        std::vector<ZeloraDSP::ParameterBase*> linked;
        for (int other : s.linkedParameters)
        {
            jassert(parameterAt(list, other) != nullptr); // a sound design links existing parameters
            linked.push_back(parameterAt(list, other));
        }

        auto valueNames = s.valueNames;
        // A dropdown without names of its own takes its parameter's names; one whose parameter has
        // a destination group is kept to be coloured once every section colour is known.
        if (s.controlType == kDropdownListType && parameter != nullptr && valueNames.empty())
        {
            if (auto* dsp = parameter->asParameter())
            {
                valueNames = dsp->names;
                if (dsp->destinationGroup != nullptr)
                    dropdowns.push_back(index);
            }
        }

        UIContainer* container = nullptr;
        if (s.customContainer != nullptr)
        {
            container = s.customContainer;
            container->setParameter(parameter);
        }
        else
            container = builder.build(parameter, s.label, s.controlType, linked, valueNames, s.colors);
        // The builder may return nothing for a control type; that parameter then has no control.
        if (container == nullptr)
            continue;

        container->delegate = this;
        containers[index] = container; // owned from here on, even when attaching fails
        container->attach(tree);
        container->connectors = s.connectors;

        // The break leaves only the inner loop: on each page, the first section holding the index
        // gets the control, and its colour is recorded for the parameter and for every linked one.
        for (auto* page : design->pages)
        {
            for (const auto& entry : page->sections)
            {
                if (entry.section == nullptr || !entry.section->containsParam(index))
                    continue;
                entry.section->addControl(index, container);
                design->uiSettings[index].sectionColor = entry.section->color;
                for (int other : s.linkedParameters)
                    design->uiSettings[other].sectionColor = entry.section->color;
                break;
            }
        }
    }

    // initControls runs only after every control has been added to its section.
    for (auto* page : design->pages)
        for (const auto& entry : page->sections)
            if (entry.section != nullptr)
                entry.section->initControls();

    // Dropdowns are coloured last because their colours come from the section colours recorded
    // above.
    colourDestinationLists(dropdowns);
}

void Editor::colourDestinationLists(const std::vector<int>& dropdowns)
{
    auto& list = *processor->getKernel()->getParameters();
    for (int index : dropdowns)
    {
        const auto found = containers.find(index);
        // A container at this index that is not a dropdown list is skipped.
        auto* dropdown = found != containers.end() ? dynamic_cast<DropdownListContainer*>(found->second) : nullptr;
        if (dropdown == nullptr)
            continue;
        // Each destination in the colour of the section that shows its
        // parameter (black when it has no control); the design's colour for
        // destinations that name no parameter, such as "None".
        std::vector<juce::Colour> colours;
        for (const auto& destination :
             list.parameters[static_cast<size_t>(index)]->asParameter()->destinationGroup->destinations)
        {
            if (const auto* target = list.getParameter(destination.name))
                colours.push_back(design->uiSettings[target->id].sectionColor);
            else
                colours.push_back(design->getCustomColorForModulationDestination(destination.name));
        }
        dropdown->setColors(colours);
    }
}

bool Editor::hasPageSelector() const
{
    return design->pages.size() > 1;
}

std::optional<float> Editor::primaryDisplayWidth()
{
    // A test override wins; otherwise the width of the primary display's user area, or nothing
    // when there is no display.
    const auto& forced = displayWidthOverride();
    if (forced.active)
        return forced.width;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return static_cast<float>(display->userArea.getWidth());
    return std::nullopt;
}

void Editor::setInitialSize()
{
    const float width = static_cast<float>(design->width);
    const float height = static_cast<float>(design->height);
    jassert(width > 0.0f && height > 0.0f); // a design has a size
    if (!(width > 0.0f && height > 0.0f))
        return;

    // Example: a 1000×600 design with minZoom 0.5 and maxZoom 2 gets limits of 500×300 to
    // 2000×1200.
    const int minWidth = static_cast<int>(design->minZoom * width);
    const int minHeight = static_cast<int>(design->minZoom * height);
    const int maxWidth = static_cast<int>(width * design->maxZoom);
    const int maxHeight = static_cast<int>(height * design->maxZoom);

    float w = width;
    if (const auto display = primaryDisplayWidth())
        w = std::min(width, 0.8f * *display);
    // On a small display the share of it may fall below the smallest
    // window: the limits hold.
    w = std::clamp(w, static_cast<float>(minWidth), static_cast<float>(std::max(minWidth, maxWidth)));
    const float h = w * height / width;

    setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    // w / h always equals the design's width over height, so resizing keeps the design's shape.
    getConstrainer()->setFixedAspectRatio(static_cast<double>(w) / static_cast<double>(h));
    // Setting limits lets the host resize again: only the corner resizes.
    setResizable(false, true);

    // A size remembered from an earlier editor wins; look-and-feel values are then not set up
    // here, since paint and resized set the window height.
    if (processor->editorSizeKnown)
    {
        setSize(static_cast<int>(processor->editorWidth), static_cast<int>(processor->editorHeight));
        return;
    }
    // Runs only when the first editor is sized; the size is then kept in the processor for later
    // editors.
    CommonLookAndFeel::initValues(h, processor->hasKeyboard(), hasPageSelector());
    setSize(static_cast<int>(w), static_cast<int>(h));
    processor->editorWidth = w;
    processor->editorHeight = h;
    processor->editorSizeKnown = true;
}

Editor::~Editor()
{
    release();
}

void Editor::releaseAfterFailedOpen()
{
    // Ready-made containers of the design that were not taken yet belong to
    // the editor as well; the ones taken are in `containers`.
    if (design != nullptr)
    {
        std::set<UIContainer*> taken;
        for (auto& [index, container] : containers)
            taken.insert(container);
        // insert returns false for a container already in `containers` or already deleted, so each
        // one is deleted exactly once.
        for (auto& [index, settings] : design->uiSettings)
            if (settings.customContainer != nullptr && taken.insert(settings.customContainer).second)
                delete settings.customContainer;
    }
    release();
}

void Editor::release()
{
    // The timer and the dispatch stop first, so no callback can reach the containers and groups
    // deleted below.
    stopTimer();
    closeParameterDispatch();
    processor->getKernel()->editorOpen = false;

    // Removing a listener waits for a call in flight on another thread, so
    // no change reaches the groups below once they are gone.
    auto& list = *processor->getKernel()->getParameters();
    auto& tree = processor->getTreeState();
    for (auto* parameter : list.dspParameters)
        if (auto* host = processor->hostParameter(parameter->id))
            tree.removeParameterListener(host->paramID, &treeListener);

    for (auto& [index, container] : containers)
        delete container;
    containers.clear();

    if (design != nullptr)
    {
        // The groups are deleted before the design that lists them.
        for (auto* group : design->getParameterGroups())
            delete group;
        for (auto* group : design->getMutableGroups())
            delete group;
    }
    delete design;
    design = nullptr;
    // The header is owned by the design, so it went with it; only the pointer is cleared.
    header = nullptr;

    delete pageSelector;
    pageSelector = nullptr;
    delete controlEditorOverlay;
    controlEditorOverlay = nullptr;
}

void Editor::timerCallback()
{
    // The timer runs once every constructor has returned.
    if (!treeListener.isOpen() && treeListener.open())
        announceAllParameters();

    // exchange clears the flag, so each change leads to a single refresh.
    if (presetManager->presetsListChanged.exchange(false))
        updatePresetsList();

    // Copied only when different, so the header gets no needless writes.
    if (header->latestVersion != processor->getLatestVersion())
        header->latestVersion = processor->getLatestVersion();
    if (header->helpUrl != processor->getHelpUrl())
        header->helpUrl = processor->getHelpUrl();
    header->updateUI();
    header->canUndo(processor->getUndoManager().canUndo());
    header->canRedo(processor->getUndoManager().canRedo());

    for (auto& [index, container] : containers)
    {
        // Each container checks its own state every tick; the costlier update runs only when it
        // asks for one.
        container->checkState();
        if (container->needsUpdate)
            container->update();
    }

    groupRules.updateAllParameterGroups();
}

void Editor::announceAllParameters()
{
    for (auto* parameter : processor->getKernel()->getParameters()->dspParameters)
        if (auto* host = processor->hostParameter(parameter->id))
            parameterChanged(host->paramID, host->convertFrom0to1(host->getValue()));
}

void Editor::parameterChanged(const juce::String& id, float value)
{
    groupRules.parameterChanged(id, value);
}

void Editor::updatePresetsList()
{
    header->setPresets(presetManager->filterPresets());
    // The selection is redone after every new list, so the requested preset stays highlighted.
    if (presetManager->requestedPreset != nullptr)
        header->selectPreset(presetManager->requestedPreset);
}

void Editor::onPresetDirectorySelected(PresetDirectory* directory)
{
    presetManager->selectedDirectory = directory;
    updatePresetsList();
}

void Editor::onPresetSelected(Preset* preset)
{
    // The header selects only when the manager accepted the preset and has a requested one.
    if (presetManager->setPreset(preset) && presetManager->requestedPreset != nullptr)
        header->selectPreset(presetManager->requestedPreset);
}

void Editor::savePreset(Preset* preset)
{
    if (preset == nullptr)
        return;
    // Saving over a preset reuses its name and categories; a null preset does nothing.
    savePresetAs(preset->name, preset->categories);
}

void Editor::savePresetAs(juce::String name, std::vector<juce::String> categories)
{
    // The manager makes the preset it has just written the current one and
    // names it; nothing needs loading, the state on screen is what was saved.
    if (presetManager->savePresetAs(name, std::move(categories)).isEmpty())
    {
        showAlert("PRESET \"" + name.toUpperCase() + "\" COULD NOT BE SAVED");
        return;
    }
    header->setPresets(presetManager->filterPresets());
    if (presetManager->requestedPreset != nullptr)
        header->selectPreset(presetManager->requestedPreset);
}

void Editor::deletePreset(Preset* preset)
{
    // The name is read before deleting, for the alert; a null preset gets an empty name and is
    // still passed on to the manager.
    const auto name = preset != nullptr ? preset->name : juce::String();
    if (!presetManager->deletePreset(preset))
    {
        showAlert("PRESET \"" + name.toUpperCase() + "\" COULD NOT BE DELETED");
        return;
    }
    header->setPresets(presetManager->filterPresets());
}

void Editor::onSelectedCategoriesChanged(std::vector<juce::String> categories)
{
    presetManager->selectedCategories = std::move(categories);
    updatePresetsList();
}

void Editor::onSearchStringChanged(juce::String text)
{
    presetManager->searchText = text;
    updatePresetsList();
}

void Editor::onPresetFav(Preset* preset)
{
    if (preset != nullptr)
    {
        // Re-reading marks the file's favourites and leaves the presets
        // themselves alone, so `preset` stays valid.
        const bool favourite = preset->favourite;
        // The value just clicked is kept, the file's favourites are read back, the click is
        // applied again if the read changed it, and the whole list is then saved.
        processor->retrieveFavoritePresets();
        if (preset->favourite != favourite)
            preset->setIsFavorite(favourite);
    }
    updatePresetsList();
    presetManager->saveFavoritePresets();
}

void Editor::onRandomize()
{
    processor->randomize();
}

void Editor::onUndo()
{
    processor->undo();
}

void Editor::onRedo()
{
    processor->redo();
}

void Editor::onPresetBrowserOpened()
{
    // Favourites are read again on opening, so changes saved by other instances show up.
    processor->retrieveFavoritePresets();
    updatePresetsList();
}

void Editor::onRightClickOnControl(std::vector<ControlParameter> list)
{
    auto& tree = processor->getTreeState();
    std::vector<EditableParameter> rows;
    for (auto& control : list)
    {
        if (control.parameter == nullptr)
            continue;
        // Only controls whose parameter name is a tree parameter id get a row; with no rows the
        // overlay stays closed.
        if (auto* hostParameter = tree.getParameter(juce::String(control.parameter->name)))
            rows.emplace_back(hostParameter, control);
    }
    if (rows.empty())
        return;
    controlEditorOverlay->setControls(std::move(rows));
    controlEditorOverlay->setVisible(true);
    controlEditorOverlay->toFront(true);
}

void Editor::onPageSelected(int index)
{
    for (size_t i = 0; i < design->pages.size(); ++i)
    {
        auto* page = design->pages[i];
        const bool shown = static_cast<int>(i) == index;
        // Sections are put on a page only when it is shown; every other page is hidden.
        if (shown)
            for (const auto& entry : page->sections)
                if (entry.section != nullptr)
                    page->addAndMakeVisible(entry.section);
        page->setVisible(shown);
    }
    processor->currentPage = index;
}

void Editor::paint(juce::Graphics& g)
{
    // The size model is the process's: children paint after this, at this
    // window's scale, even when another editor was laid out last.
    CommonLookAndFeel::setCurrentWindowHeight(static_cast<float>(getHeight()));
    g.fillAll(Zelora::background);
}

void Editor::resized()
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    CommonLookAndFeel::setCurrentWindowHeight(H);
    const float hh = CommonLookAndFeel::getHeaderHeight();
    // Top to bottom: the header, the page selector if there is one, the pages, and room left empty
    // at the bottom for a keyboard. Example: with H 600, header 50, selector 30 and keyboard 80,
    // the pages start at y 80 and are 440 tall.
    const float ps = hasPageSelector() ? CommonLookAndFeel::getPageSelectorHeight() : 0.0f;
    const float kh = processor->hasKeyboard() ? CommonLookAndFeel::getKeyboardHeight() : 0.0f;

    const auto truncated = [](float v) { return static_cast<int>(v); };
    header->setBounds(0, 0, truncated(W), truncated(hh));
    for (auto* page : design->pages)
        page->setBounds(0, truncated(hh + ps), truncated(W), truncated(H - hh - ps - kh));
    if (hasPageSelector())
        pageSelector->setBounds(0, truncated(hh), truncated(W), truncated(ps));

    // The overlays cover everything below the header, page selector included, but not the keyboard
    // area.
    const juce::Rectangle<int> overlayArea(juce::roundToInt(0.0f), juce::roundToInt(hh), juce::roundToInt(W),
                                           juce::roundToInt(H - hh - kh));
    auto& overlays = *header->overlays;
    for (juce::Component* overlay : std::initializer_list<juce::Component*>{
             controlEditorOverlay, overlays.presetBrowser, overlays.alertOverlay, overlays.aboutOverlay})
        overlay->setBounds(overlayArea);

    if (constructed)
    {
        processor->editorWidth = W;
        processor->editorHeight = H;
    }
}

float Editor::getParameterValue(int index)
{
    return processor->getParameterValue(index);
}

bool Editor::idMatchesParameter(juce::String id, int index)
{
    return processor->idMatchesParameter(id, index);
}

void Editor::setParameterValue(int index, float value, int b)
{
    processor->setParameterValue(index, value, b);
}

void Editor::showPopup(juce::String title, juce::String message)
{
    // Shows an info box without waiting for the user to close it.
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, title, message);
}

void Editor::showAlert(const juce::String& text)
{
    header->overlays->displayAlert(text);
}
