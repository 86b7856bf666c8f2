#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/AppNameButtonLookAndFeel.h"
#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "UI/Overlays/Browser/PresetBrowser.h"
#include "UI/Overlays/OverlaysManager.h"

class Preset;
class PresetDirectory;
class PresetManager;

// What the header asks of the editor: the preset browser's requests and its
// own buttons' clicks.
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;
    virtual void onPresetDirectorySelected(PresetDirectory* directory) = 0;
    virtual void onPresetSelected(Preset* preset) = 0;
    virtual void savePreset(Preset* preset) = 0;
    virtual void savePresetAs(juce::String name, std::vector<juce::String> categories) = 0;
    virtual void deletePreset(Preset* preset) = 0;
    virtual void onSelectedCategoriesChanged(std::vector<juce::String> categories) = 0;
    virtual void onSearchStringChanged(juce::String text) = 0;
    virtual void onPresetFav(Preset* preset) = 0;
    virtual void onRandomize() = 0;
    virtual void onUndo() = 0;
    virtual void onRedo() = 0;
    // A click on the preset name left the browser hidden.
    virtual void onPresetBrowserOpened() = 0;
};

// The bar across the top of the editor: product logo, name and version (or
// the update button), the preset bar with its arrows, randomise, undo, redo,
// Help once a help address is known, and the maker's logo. It owns the
// overlays manager with the preset browser, and forwards the browser's
// requests and its own clicks to its delegate (the editor frame).
//
// Message thread only. The online texts reach it through the editor timer,
// which copies them into helpUrl and latestVersion.
class PluginHeader : public juce::Component, public PresetBrowserDelegate
{
public:
    PluginHeader(juce::XmlElement* appLogo, juce::Image smallLogo, juce::Image transparentLogo,
                 std::vector<juce::String> categories, bool showPresetPackInfo, std::string productCode);
    ~PluginHeader() override;

    void setDelegate(PluginHeaderDelegate* newDelegate) { delegate = newDelegate; }
    // Shows the current preset's name, or "DEFAULT" while there is none.
    void setPresetManager(PresetManager* manager);
    // The preset button shows the name, with "*" before it while the preset is modified.
    void checkPresetName(juce::String name);
    void setPresetName(juce::String name);
    void canUndo(bool enabled);
    void canRedo(bool enabled);
    void setPresets(std::vector<Preset*> newPresets);
    void setDirectories(std::vector<PresetDirectory*> directories);
    void selectDirectory(PresetDirectory* directory);
    void selectPreset(Preset* preset);
    void updatePresetsContent();
    // Every editor tick: the preset name after a change, and Help and the
    // update button once their online texts are usable.
    void updateUI();

    void onAboutClick();
    void onPresetClick();
    void onChangePresetClick(bool next);
    void onRandomizeClick();
    void onUndoClick();
    void onRedoClick();

    // PresetBrowserDelegate
    void onPresetDirectorySelected(PresetDirectory* directory) override;
    void onPresetSelected(Preset* preset) override;
    void onSavePreset() override;
    void onSavePresetAs(juce::String name, std::vector<juce::String> categories) override;
    void onDeletePreset() override;
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override;
    void onSearchStringChanged(juce::String text) override;
    void onPresetFav(Preset* preset) override;

    void resized() override;

    // A transparent size x size image with the path stroked in white at
    // size / 30 x thickness (mitred joints, butt ends).
    static juce::Image drawImage(juce::Path path, float size, float thickness);
    // The maker's page of a product: the website, the products path, the code.
    static juce::String productPage(const std::string& productCode);

    std::unique_ptr<OverlaysManager> overlays;
    PresetBrowser* presetBrowser = nullptr; // the manager's
    juce::String helpUrl;                   // copied in by the editor timer
    juce::String latestVersion;             // likewise
    PresetManager* presetManager = nullptr;
    PluginHeaderDelegate* delegate = nullptr;
    std::unique_ptr<juce::ImageButton> appImageButton;
    std::unique_ptr<juce::DrawableButton> appLogoButton;
    std::unique_ptr<juce::DrawableButton> helpButton;
    std::unique_ptr<juce::DrawableButton> makerLogoButton;
    std::unique_ptr<juce::TextButton> appNameButton;
    std::unique_ptr<juce::TextButton> updateButton;
    std::unique_ptr<juce::ImageButton> diceButton, undoButton, redoButton;
    AppNameButtonLookAndFeel appNameLook;
    std::unique_ptr<juce::Component> presetBar;
    std::unique_ptr<juce::TextButton> presetButton;
    PresetButtonLookAndFeel presetLook;
    std::unique_ptr<juce::ArrowButton> previousButton;
    std::unique_ptr<juce::ArrowButton> nextButton;
    std::vector<Preset*> presets;
    juce::String presetName;

private:
    JUCE_DECLARE_NON_COPYABLE(PluginHeader)
};
