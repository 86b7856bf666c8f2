#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"
#include "Preset/PresetManagerDelegate.h"
#include "Preset/PresetParser.h"

namespace ZeloraDSP
{
class DSPKernel;
}

// Finds every preset the plug-in offers (factory archive or shared packs,
// the user's folder, the older user folder and "DEFAULT"), keeps them sorted
// with the browser's directories, filters them, loads, saves and deletes
// presets and keeps the favourites.
//
// Threads: everything runs on the message thread except sortPresets(),
// which the audio thread may call; it only raises a request that
// performPendingSort() carries out on the message thread. The background
// category scan reads files only and hands its results over through
// atomics; the message thread applies them (filterPresets does).
class PresetManager
{
public:
    // An archive in the plug-in's own data.
    struct PresetsBinData
    {
        const void* data = nullptr;
        int size = 0;
    };

    // One favourite as the settings text names it.
    struct FavoritePresetData
    {
        juce::String directory;
        juce::String preset;
    };

    enum FactorySource
    {
        kNoFactory = 0,
        kEmbeddedArchive = 3,
        kSharedFolder = 4
    };

    PresetManager();
    // Factory presets from an archive; takes ownership of the parser.
    PresetManager(std::string extension, PresetsBinData factoryArchive, std::string defaultPresetName,
                  PresetParser* parser);
    // Factory presets from the shared packs folder; takes ownership of the parser.
    PresetManager(std::string extension, std::string defaultPresetName, PresetParser* parser);
    virtual ~PresetManager();

    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;

    // Reads every source, loads the default preset and starts the category scan.
    void init(PresetManagerDelegate* delegate, ZeloraDSP::DSPKernel* kernel, juce::ValueTree defaultState);

    // The presets of the selected directory that pass the category and search filters.
    std::vector<Preset*> filterPresets();

    // Loads the preset; false for null or for the preset already loaded.
    virtual bool setPreset(Preset* preset);
    // Selects the first preset of that name (in upper case) and loads it when
    // load is set; false when no preset has that name.
    bool setPreset(juce::String name, bool load);

    // Any thread, on every audio block: the first call asks for the deferred
    // sort and favourites reload. Never allocates or blocks.
    void sortPresets();
    // Message thread: carries out a requested deferred sort; true when it ran.
    bool performPendingSort();

    // Called for every parameter change (any thread).
    void parameterHasChanged();

    // Writes the current state as a user preset. The typed name is cleaned
    // (no path separators, double quotes or control characters, no leading
    // dots or surrounding spaces); a file of that name in any letter case is
    // replaced. On success the user presets are re-read, the saved preset
    // becomes the current one and the name actually used is returned; on
    // failure (nothing left of the name, no user folder, a failed write) the
    // result is empty and no file has changed.
    juce::String savePresetAs(juce::String name, std::vector<juce::String> categories);
    // Deletes a user preset's file (and a same-named file in the older folder).
    bool deletePreset(Preset* preset);

    // Hands the favourites text to the delegate.
    void saveFavoritePresets();
    // Marks exactly the presets named in the text as favourites.
    void retrieveFavoritePresets(juce::String text);
    // The favourites a settings text names: one per line that splits at "/"
    // into exactly two parts, where a double quote starts a stretch in which
    // "/" does not split (the quotes stay). Lines end at every line feed.
    static std::vector<FavoritePresetData> favouritesFromText(const juce::String& text);
    // The favourites text: "DIRECTORY/PRESET\n" per favourite, in list order.
    juce::String favoritePresetsText() const;

    void getExtraStateInformation(juce::ValueTree* state);
    void setExtraStateInformation(juce::XmlElement* state);

    juce::Image drawUserImage();

    // Message thread: applies the categories found by the background scan so
    // far; true when any preset changed.
    bool applyCategoryScanResults();
    bool isCategoryScanFinished() const;

    // The typed name as a file name may take it; empty when nothing is left.
    static juce::String sanitisePresetName(const juce::String& typedName);

    // Hooks for a product.
    virtual void initKernel(ZeloraDSP::DSPKernel* kernel);
    virtual void onPresetLoading(Preset* preset, PresetParser::PresetData data);
    virtual void retrieveExtraFactoryResources();
    virtual void retrieveExtraUserResources();

    // Flags polled by the editor's and the processor's timers.
    std::atomic<bool> presetModified{false};
    std::atomic<bool> presetNameChanged{true};
    std::atomic<bool> presetsListChanged{false};
    std::atomic<bool> presetsNeedSorting{true};

    juce::String presetNameFromState;
    PresetDirectory* userDirectory = nullptr;
    std::vector<PresetDirectory*> directories;
    std::vector<Preset*> presets;
    std::vector<juce::String> selectedCategories;
    juce::String searchText;
    Preset* currentPreset = nullptr;
    Preset* requestedPreset = nullptr;
    PresetDirectory* selectedDirectory = nullptr;
    std::unique_ptr<PresetParser> parser;
    int factorySource = kNoFactory;

protected:
    // Starts the category scan's background task; a test overrides it to
    // stand in for a process that cannot start a thread (std::system_error).
    virtual std::future<void> startScanTask(std::function<void()> task);

private:
    struct CategoryScan;

    void readFactoryArchive();
    void readSharedFolder();
    void sortPresetsAfterRetrieving();
    void retrieveUserPresets();
    void createUserPreset(const juce::File& file, const juce::String& name);
    PresetDirectory* packForEntry(const juce::String& entryName);
    PresetParser::PresetData loadPresetData(Preset* preset);
    juce::File findPresetFile(const juce::File& folder, const juce::String& name) const;
    void removeFileFromLegacyLocationIfNeeded(const juce::String& name);
    void startCategoryScan();
    void stopCategoryScan();
    juce::Array<juce::File> presetFilesIn(const juce::File& folder) const;

    std::atomic<bool> keepRunning{true};
    std::atomic<bool> sortRequested{false};
    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;
    std::string extension;
    std::string defaultPresetName;
    PresetsBinData factoryArchive;
    std::unique_ptr<juce::MemoryInputStream> archiveStream;
    std::unique_ptr<juce::ZipFile> archive;
    std::shared_ptr<CategoryScan> categoryScan;
    std::vector<std::future<void>> scanTasks;
};
