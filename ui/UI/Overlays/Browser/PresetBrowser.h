#pragma once

#include <vector>

#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"
#include "UI/Overlays/Browser/BrowserListBoxModel.h"
#include "UI/Overlays/Browser/CategoriesSelector.h"
#include "UI/Overlays/Browser/ConfirmDialog.h"
#include "UI/Overlays/Browser/PresetPackInfoView.h"
#include "UI/Overlays/Browser/SaveAsDialog.h"
#include "UI/Overlays/Overlay.h"

class PresetManager;

// Receives every user action of the preset browser (the header bar).
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;
    virtual void onPresetDirectorySelected(PresetDirectory* directory) = 0;
    // By click, by the header's arrows or by the keyboard.
    virtual void onPresetSelected(Preset* preset) = 0;
    // The overwrite question was confirmed.
    virtual void onSavePreset() = 0;
    // The name as typed and the selected categories (lower case).
    virtual void onSavePresetAs(juce::String name, std::vector<juce::String> categories) = 0;
    // The delete question was confirmed.
    virtual void onDeletePreset() = 0;
    // The full list of selected categories (lower case).
    virtual void onSelectedCategoriesChanged(std::vector<juce::String> categories) = 0;
    // The whole search text.
    virtual void onSearchStringChanged(juce::String text) = 0;
    // The preset's favourite flag has already changed.
    virtual void onPresetFav(Preset* preset) = 0;
};

// The overlay in which the user picks a directory and a preset, searches,
// filters by category, marks favourites and saves, saves as or deletes user
// presets. It holds no preset data of its own: its owner hands it the lists
// the preset manager built and hears every action through the delegate.
//
// Presets and directories are known by pointer: every lookup goes through
// the list models, and a preset is read only while it is in a list last
// handed over or owned by the preset manager given (which holds DEFAULT,
// shown in no directory's list); any other pointer is never read.
class PresetBrowser : public Overlay,
                      public BrowserListBoxModelDelegate,
                      public ConfirmDialogDelegate,
                      public SaveAsDialogDelegate,
                      public CategoriesSelectorDelegate
{
public:
    PresetBrowser(std::vector<juce::String> categories, bool showPackInfo);
    ~PresetBrowser() override;

    void setDelegate(PresetBrowserDelegate* newDelegate) { delegate = newDelegate; }
    // The manager whose presets may be read when selected; not owned.
    void setPresetManager(PresetManager* manager) { presetManager = manager; }
    void setDirectories(std::vector<PresetDirectory*> directories);
    void setPresets(std::vector<Preset*> presets);
    // Both lists re-read their models; the preset list repaints.
    void updatePresetsContent();
    // Selects the directory's row unless it is already the last selected one.
    void setSelectedDirectory(PresetDirectory* directory);
    // Selects the preset's row unless it is already the last selected one;
    // "SAVE" and "DELETE" on exactly for a user preset; highlights its
    // categories, shows its directory in the pack panel and prefills the
    // save-as dialog.
    void setSelectedPreset(Preset* preset);
    // The row after the preset's; the first row when it is the last or absent.
    void nextPreset(Preset* preset);
    // The row before the preset's; the last row when it is the first or absent.
    void previousPreset(Preset* preset);

    // BrowserListBoxModelDelegate
    void onItemSelected(BrowserListBoxModel* model, PresetObject* object, int row) override;
    void onPresetFav(Preset* preset) override;
    // ConfirmDialogDelegate
    void onConfirm(ConfirmDialog::Action action) override;
    // SaveAsDialogDelegate
    void onSavePresetAs(juce::String name, std::vector<juce::String> categories) override;
    // CategoriesSelectorDelegate
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Shown: the preset list (with keyboard focus) and both dialogs come to the front.
    void visibilityChanged() override;

    CategoriesSelector* categoriesSelector = nullptr;
    PresetBrowserDelegate* delegate = nullptr; // not owned
    bool showPackInfo = false;
    std::vector<juce::String> categories;
    PresetPackInfoView* packInfoView = nullptr;
    juce::ListBox* directoriesList = nullptr;
    juce::ListBox* presetsList = nullptr;
    BrowserListBoxModel* directoriesModel = nullptr;
    BrowserListBoxModel* presetsModel = nullptr;
    juce::TextEditor* searchBar = nullptr;
    juce::TextButton* saveButton = nullptr;
    juce::TextButton* saveAsButton = nullptr;
    juce::TextButton* deleteButton = nullptr;
    juce::TextButton* doneButton = nullptr;
    PresetButtonLookAndFeel buttonLookAndFeel;
    ConfirmDialog* confirmDialog = nullptr;
    SaveAsDialog* saveAsDialog = nullptr;

private:
    // True when the preset is in a list last handed over (the preset list,
    // or a shown directory's own presets) or owned by the preset manager,
    // so that it may be read.
    bool isKnown(Preset* preset) const;
    void setUserPresetButtonsEnabled(bool enabled);
    void showConfirmDialog(ConfirmDialog::Action action);

    PresetManager* presetManager = nullptr; // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBrowser)
};
