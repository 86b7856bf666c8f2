/*
 * Owns every preset and directory and builds the browser's list from them. init reads the factory
 * presets from a shared folder or an embedded archive, sorts them, puts the default preset in
 * front, and reads the user presets. It then loads the default by name and starts a background
 * task that reads the categories again from the preset files. The message thread applies the
 * finished results of that scan when it filters or sorts. The delegate supplies the tree state,
 * the parameters and the storage for favourites. Saving and deleting rebuild the user presets and
 * find the current and requested ones again by file or by name.
 */
#include "Preset/PresetManager.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <thread>

#include "FontData.h"
#include "Preset/ResourcesManager.h"
#include "Preset/VectorHelper.h"

namespace
{
const juce::String kAllName = "ALL";
const char* const kPackInfoFile = "packInfo.plist";
const char* const kPackImageFile = "packImage.png";
// The scan pauses after each file so that it never competes with start-up.
constexpr auto kScanPause = std::chrono::milliseconds(4);

// Everything after the first "/", or the whole text when it has none.
juce::String afterFirstSlash(const juce::String& text)
{
    // "Presets/Pack/A" gives "Pack/A"; "A" gives "A".
    return text.containsChar('/') ? text.fromFirstOccurrenceOf("/", false, false) : text;
}

juce::Image loadImage(juce::InputStream& stream)
{
    // Gives an invalid image when the stream holds no readable image.
    return juce::ImageFileFormat::loadFrom(stream);
}

// The fields of a preset that a re-read of the user presets must find again.
struct PresetIdentity
{
    bool isUser = false;
    juce::String name;
    juce::File file;

    // Only a user preset gets an identity; null or any other preset yields isUser false, which
    // findIn treats as "keep the pointer".
    static PresetIdentity of(const Preset* preset)
    {
        if (preset == nullptr || !preset->isUser())
            return {};
        return {true, preset->name, preset->file};
    }

    // Non-user presets survive a re-read, so their pointer comes back unchanged. A user preset is
    // found by its file first, then by the first user preset with the same name, else null.
    Preset* findIn(const std::vector<Preset*>& presets, Preset* otherwise) const
    {
        if (!isUser)
            return otherwise;
        Preset* sameName = nullptr;
        for (auto* p : presets)
        {
            if (!p->isUser())
                continue;
            if (p->file == file)
                return p;
            if (sameName == nullptr && p->name == name)
                sameName = p;
        }
        // Null when both the file and the name are gone, for example after the preset's file was
        // deleted.
        return sameName;
    }
};
} // namespace

// The files of one scan and what was found in them. The scan thread writes
// result i and then raises done[i]; the message thread reads a result only
// after seeing its flag.
struct PresetManager::CategoryScan
{
    // Every flag is cleared here, so none reads as done before its result is written.
    explicit CategoryScan(std::vector<juce::File> scanFiles)
        : files(std::move(scanFiles)),
          results(files.size()),
          done(new std::atomic<bool>[files.size()]),
          applied(files.size(), false)
    {
        for (size_t i = 0; i < files.size(); ++i)
            done[i].store(false);
    }

    const std::vector<juce::File> files;
    std::vector<std::vector<juce::String>> results;
    std::unique_ptr<std::atomic<bool>[]> done;
    std::vector<bool> applied; // message thread only
    // cancelled makes the task stop before its next file; finished is raised when the loop ends,
    // whether or not it was cancelled.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};

// With no extension presetFilesIn finds nothing, and kNoFactory reads no factory source.
PresetManager::PresetManager() : PresetManager(std::string(), std::string(), new PresetParser())
{
    factorySource = kNoFactory;
}

PresetManager::PresetManager(std::string presetExtension, PresetsBinData archiveData, std::string defaultName,
                             PresetParser* presetParser)
    : PresetManager(std::move(presetExtension), std::move(defaultName), presetParser)
{
    factorySource = kEmbeddedArchive;
    factoryArchive = archiveData;
}

// A null parser is replaced by a new PresetParser, so parser is never null after construction.
PresetManager::PresetManager(std::string presetExtension, std::string defaultName, PresetParser* presetParser)
    : parser(presetParser != nullptr ? presetParser : new PresetParser()),
      factorySource(kSharedFolder),
      extension(std::move(presetExtension)),
      defaultPresetName(std::move(defaultName))
{
    // Kept in its own pointer because sorting reorders directories; user presets attach to it
    // directly.
    userDirectory = new PresetDirectory(PackInfo::kUser, {});
    directories = {new PresetDirectory(PackInfo::kAll, {}), new PresetDirectory(PackInfo::kFavourites, {}),
                   userDirectory};
}

PresetManager::~PresetManager()
{
    // The tasks capture this, so they are stopped and waited for before anything they might reach
    // is deleted.
    keepRunning = false;
    stopCategoryScan();
    for (auto& task : scanTasks)
        if (task.valid())
            task.wait();
    // Presets go before directories, because each preset's destructor still removes itself from
    // its directory's list.
    for (auto* preset : presets)
        delete preset;
    presets.clear();
    for (auto* directory : directories)
        delete directory;
    directories.clear();
}

void PresetManager::init(PresetManagerDelegate* managerDelegate, ZeloraDSP::DSPKernel* kernel, juce::ValueTree state)
{
    delegate = managerDelegate;
    defaultState = state;
    initKernel(kernel);

    // kNoFactory reads neither source.
    if (factorySource == kSharedFolder)
        readSharedFolder();
    else if (factorySource == kEmbeddedArchive)
        readFactoryArchive();

    // The default preset goes in front here; the user re-read sorts again, and the default stays
    // first because it compares lowest.
    sortPresetsAfterRetrieving();
    retrieveUserPresets();
    retrieveExtraFactoryResources();
    retrieveExtraUserResources();

    userDirectory->packInfo.name = "User Presets";
    userDirectory->packInfo.description = "Your own amazing presets!";
    userDirectory->image = drawUserImage();

    // Loads the named preset fully, so the delegate's tree state is replaced with its values.
    if (!defaultPresetName.empty())
        setPreset(juce::String(defaultPresetName), true);

    // Started last, so it covers the user and pack files read above.
    startCategoryScan();
}

void PresetManager::readFactoryArchive()
{
    // Without archive data only the collections and the default preset remain.
    if (factoryArchive.data == nullptr || factoryArchive.size <= 0)
        return;
    // The stream and the ZipFile live on as members, because archive presets read their entries
    // later, when they are loaded.
    archiveStream = std::make_unique<juce::MemoryInputStream>(factoryArchive.data,
                                                              static_cast<size_t>(factoryArchive.size), false);
    archive = std::make_unique<juce::ZipFile>(*archiveStream);

    const juce::String presetSuffix = "." + juce::String(extension);
    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto entryName = archive->getEntry(i)->filename;
        if (entryName == "Presets/")
            continue;
        if (entryName.endsWithChar('/'))
        {
            packForEntry(entryName);
            continue;
        }

        // With an empty extension the suffix is "." alone, so no entry counts as a preset.
        const bool isPreset = extension.size() > 0 && entryName.endsWith(presetSuffix);
        // Each entry is at most one kind, tested in this order.
        const bool isPackInfo = !isPreset && entryName.endsWith(kPackInfoFile);
        const bool isPackImage = !isPreset && !isPackInfo && entryName.endsWith(kPackImageFile);
        if (!isPreset && !isPackInfo && !isPackImage)
            continue;
        auto* pack = packForEntry(entryName);
        std::unique_ptr<juce::InputStream> stream(archive->createStreamForEntry(i));
        // Entries outside a pack, or whose stream cannot be opened, are skipped.
        if (pack == nullptr || stream == nullptr)
            continue;

        if (isPackImage)
        {
            pack->image = loadImage(*stream);
            continue;
        }
        juce::XmlDocument document(PresetParser::readDocumentText(*stream));
        if (isPackInfo)
        {
            pack->packInfo = parser->packInfoFromPlist(&document);
            continue;
        }
        // Drops the suffix and the two leading folders: with extension "preset",
        // "Presets/Pads/Warm.preset" gives "WARM", and "Presets/Pads/Sub/Warm.preset" gives
        // "SUB/WARM".
        const auto name =
            afterFirstSlash(afterFirstSlash(entryName.dropLastCharacters(presetSuffix.length()))).toUpperCase();
        // The entry index lets the preset be read back from the archive on load; its extra
        // collection is the pack's name.
        presets.push_back(new Preset(i, name, pack, {pack->name}, parser->categoriesFromPreset(&document)));
    }
}

// The pack of an archive entry "Presets/<pack>/...": the pack's folder entry
// normally comes first and creates it; an archive without folder entries
// still gets its packs, from the entries' paths. Entries outside "Presets/"
// (metadata folders of archiving tools) belong to no pack.
PresetDirectory* PresetManager::packForEntry(const juce::String& entryName)
{
    if (!entryName.startsWith("Presets/"))
        return nullptr;
    const auto inPresets = afterFirstSlash(entryName);
    const auto packName = inPresets.upToFirstOccurrenceOf("/", false, false).toUpperCase();
    // "Presets/Pads/" gives "PADS"; "Presets/readme.txt" has no further slash, so it belongs to no
    // pack.
    if (packName.isEmpty() || !inPresets.containsChar('/'))
        return nullptr;
    // Packs are matched by upper-case name, so each pack folder yields one directory, whatever
    // order its entries come in.
    for (auto* directory : directories)
        if (directory->packInfo.type == PackInfo::kPack && directory->name == packName)
            return directory;
    // New packs are appended unsorted; sortPresetsAfterRetrieving orders them.
    auto* pack = new PresetDirectory(PackInfo::kPack, packName);
    directories.push_back(pack);
    return pack;
}

void PresetManager::readSharedFolder()
{
    // Without the shared folder only the collections remain.
    const auto root = ResourcesManager::getResourcesDirectory("Presets");
    if (!root.isDirectory())
        return;
    // Only direct subfolders become packs; files in the root itself are ignored.
    for (const auto& folder : root.findChildFiles(juce::File::findDirectories, false))
    {
        auto* pack = new PresetDirectory(folder);
        directories.push_back(pack);
        // Pack presets start with no categories; the background scan fills them in later.
        for (const auto& file : presetFilesIn(folder))
            presets.push_back(new Preset(file, file.getFileNameWithoutExtension().toUpperCase(), pack, {pack->name},
                                         {}));
        const auto info = folder.getChildFile(kPackInfoFile);
        if (info.existsAsFile())
        {
            juce::XmlDocument document(PresetParser::readDocumentText(info));
            pack->packInfo = parser->packInfoFromPlist(&document);
        }
        // A pack without an image keeps an empty juce::Image.
        if (juce::FileInputStream image(folder.getChildFile(kPackImageFile)); image.openedOk())
            pack->image = loadImage(image);
    }
}

juce::Array<juce::File> PresetManager::presetFilesIn(const juce::File& folder) const
{
    // An empty extension would make the pattern "*.", so nothing is searched.
    if (extension.empty() || !folder.isDirectory())
        return {};
    return folder.findChildFiles(juce::File::findFiles, false, "*." + juce::String(extension));
}

void PresetManager::sortPresetsAfterRetrieving()
{
    std::sort(directories.begin(), directories.end(), PresetDirectory::compareDirectories);
    std::sort(presets.begin(), presets.end(), Preset::comparePresets);
    // Directories were sorted first, so front() is ALL, the lowest type.
    presets.insert(presets.begin(), new Preset(defaultState, directories.front()));
}

void PresetManager::retrieveUserPresets()
{
    // Identities are taken now, because the pointers go stale once the user presets are deleted.
    const auto current = PresetIdentity::of(currentPreset);
    const auto requested = PresetIdentity::of(requestedPreset);

    // The scan may hold categories read before this re-read: drop them.
    stopCategoryScan();
    // Every user preset is deleted and rebuilt from disk; all others stay as they are.
    for (auto it = presets.begin(); it != presets.end();)
    {
        if ((*it)->isUser())
        {
            delete *it;
            it = presets.erase(it);
        }
        else
            ++it;
    }

    const auto userFolder = ResourcesManager::getUserDirectory("Presets");
    if (userFolder.isDirectory())
    {
        // A name found in the Presets folder wins over the same name in the older user folder,
        // which is read second.
        std::set<juce::String> names;
        for (const auto& file : presetFilesIn(userFolder))
        {
            const auto name = file.getFileNameWithoutExtension().toUpperCase();
            names.insert(name);
            createUserPreset(file, name);
        }
        for (const auto& file : presetFilesIn(ResourcesManager::getUserDirectory({})))
        {
            const auto name = file.getFileNameWithoutExtension().toUpperCase();
            if (names.count(name) == 0)
                createUserPreset(file, name);
        }
        // Sorted only when the folder exists; otherwise the user presets are simply dropped and
        // the rest keep their order.
        std::sort(presets.begin(), presets.end(), Preset::comparePresets);
    }

    // Presets held by pointer must not outlive the re-read.
    currentPreset = current.findIn(presets, currentPreset);
    requestedPreset = requested.findIn(presets, requestedPreset);

    // Favourites are applied again, because the rebuilt presets start without the flag.
    if (userFolder.isDirectory() && delegate != nullptr)
        delegate->retrieveFavoritePresets();
}

void PresetManager::createUserPreset(const juce::File& file, const juce::String& name)
{
    // Categories are read here on the calling thread; the scan may update them later.
    presets.push_back(Preset::MakeUserPreset(file, name, userDirectory, parser->categoriesFromFile(file)));
}

std::vector<Preset*> PresetManager::filterPresets()
{
    // Finished scan results go in first, so the category filter sees them.
    applyCategoryScanResults();
    // No selected directory means ALL; matching goes through collections, so FAVOURITES works
    // through the favourite's entry and a pack through its name.
    const auto directoryName = selectedDirectory != nullptr ? selectedDirectory->name : kAllName;
    const auto search = searchText.toLowerCase();
    std::vector<Preset*> shown;
    for (auto* preset : presets)
    {
        if (!VectorHelper::contains(preset->collections, directoryName))
            continue;
        // A case-insensitive substring search: "pad" matches "WARM PADS".
        if (search.isNotEmpty() && !preset->name.toLowerCase().contains(search))
            continue;
        // Any one selected category is enough, and none selected means no filter; categories are
        // compared as stored.
        const bool inCategory =
            selectedCategories.empty()
            || std::any_of(selectedCategories.begin(), selectedCategories.end(),
                           [preset](const juce::String& c) { return VectorHelper::contains(preset->categories, c); });
        if (inCategory)
            shown.push_back(preset);
    }
    return shown;
}

bool PresetManager::setPreset(Preset* preset)
{
    if (preset == nullptr)
        return false;
    // requestedPreset is set even when nothing ends up being loaded.
    requestedPreset = preset;
    // Choosing the current preset again loads nothing and returns false.
    if (preset == currentPreset)
        return false;

    auto data = loadPresetData(preset);
    // The tree is replaced before onPresetLoading runs, and currentPreset changes only after both.
    if (delegate != nullptr)
        delegate->replaceTreeState(data.state);
    presetModified = false;
    presetNameChanged = true;
    onPresetLoading(requestedPreset, data);
    currentPreset = requestedPreset;
    return true;
}

bool PresetManager::setPreset(juce::String name, bool load)
{
    const auto wanted = name.toUpperCase();
    // Names are stored in upper case, so the lookup ignores case; the list is sorted, so for a
    // shared name the first match is the user's own preset.
    const auto found = std::find_if(presets.begin(), presets.end(), [&](Preset* p) { return p->name == wanted; });
    if (found == presets.end())
        return false;
    if (load)
        return setPreset(*found);
    // Without load the preset is only marked as current and requested; the state is left as it is.
    currentPreset = requestedPreset = *found;
    return true;
}

PresetParser::PresetData PresetManager::loadPresetData(Preset* preset)
{
    // A copy, so edits to the loaded state never reach defaultState.
    if (preset->isDefault())
        return {defaultState.createCopy(), {}};

    juce::String text;
    if (preset->kind == Preset::kArchivePreset)
    {
        // An index out of range or a failed stream leaves the text empty, and the parser gets an
        // empty document.
        if (archive != nullptr && preset->zipIndex >= 0 && preset->zipIndex < archive->getNumEntries())
            if (std::unique_ptr<juce::InputStream> stream(archive->createStreamForEntry(preset->zipIndex)); stream)
                text = PresetParser::readDocumentText(*stream);
    }
    else
        text = PresetParser::readDocumentText(preset->file);

    juce::XmlDocument document(text);
    return parser->valueTreeFromPreset(defaultState, &document,
                                       delegate != nullptr ? delegate->getParameters() : nullptr);
}

void PresetManager::sortPresets()
{
    // Only a sort flagged through presetsNeedSorting becomes a request; performPendingSort does
    // the work.
    if (presetsNeedSorting.exchange(false))
        sortRequested = true;
}

bool PresetManager::performPendingSort()
{
    // Each request is handled once, since the flag is cleared in the same atomic step that reads
    // it.
    if (!sortRequested.exchange(false))
        return false;
    applyCategoryScanResults();
    std::sort(presets.begin(), presets.end(), Preset::comparePresets);
    // Scan results and favourites are refreshed before the list is flagged as changed.
    if (delegate != nullptr)
        delegate->retrieveFavoritePresets();
    presetsListChanged = true;
    return true;
}

void PresetManager::parameterHasChanged()
{
    // Any parameter change marks the preset as modified and sets presetNameChanged.
    presetModified = true;
    presetNameChanged = true;
}

juce::String PresetManager::sanitisePresetName(const juce::String& typedName)
{
    juce::String name;
    for (auto c : typedName)
    {
        // Control characters, slashes, backslashes and double quotes are dropped: "a/b\tc" gives
        // "abc".
        const bool isControl = c < 0x20 || (c >= 0x7f && c < 0xa0);
        if (!isControl && c != '/' && c != '\\' && c != '"')
            name += c;
    }
    // A leading dot would hide the file from the folder listing.
    return name.trim().trimCharactersAtStart(".").trim();
}

// Matches the base name in any case; gives an invalid File when nothing matches.
juce::File PresetManager::findPresetFile(const juce::File& folder, const juce::String& name) const
{
    for (const auto& file : presetFilesIn(folder))
        if (file.getFileNameWithoutExtension().equalsIgnoreCase(name))
            return file;
    return {};
}

juce::String PresetManager::savePresetAs(juce::String typedName, std::vector<juce::String> categories)
{
    const auto name = sanitisePresetName(typedName);
    // A name that cleans down to nothing, such as "..", fails with an empty result.
    if (name.isEmpty() || extension.empty() || delegate == nullptr)
        return {};
    const auto userFolder = ResourcesManager::getUserDirectory("Presets");
    // The user Presets folder must already exist; it is not created here.
    if (!userFolder.isDirectory())
        return {};

    // Replace a file of the same name in any letter case, since the preset
    // manager knows presets by their upper-case names.
    auto target = findPresetFile(userFolder, name);
    if (target == juce::File())
        target = userFolder.getChildFile(name + "." + juce::String(extension));

    const auto document = parser->presetFromValueTree(delegate->getCurrentTreeState(), delegate->getParameters(),
                                                      std::move(categories));
    // writeTo goes through a temporary file: a failed write leaves any earlier file as it was.
    if (document == nullptr || !document->writeTo(target))
        return {};

    // Taken from the file, so typing "WARM" over an existing "Warm" file keeps the name "Warm".
    const auto savedName = target.getFileNameWithoutExtension();
    // Deletes the file of the same name in the older folder, so only the copy in Presets remains.
    removeFileFromLegacyLocationIfNeeded(savedName);
    retrieveUserPresets();

    // The state on screen is the one just saved.
    const PresetIdentity saved{true, savedName.toUpperCase(), target};
    // Found by the target file; if nothing is found, the previous selection is kept.
    if (auto* preset = saved.findIn(presets, nullptr))
    {
        currentPreset = requestedPreset = preset;
        presetModified = false;
        presetNameChanged = true;
    }
    presetsListChanged = true;
    // The name as saved; every failure above returns empty.
    return savedName;
}

void PresetManager::removeFileFromLegacyLocationIfNeeded(const juce::String& name)
{
    const auto olderFolder = ResourcesManager::getUserDirectory({});
    if (const auto file = findPresetFile(olderFolder, name); file.existsAsFile())
        file.deleteFile();
}

bool PresetManager::deletePreset(Preset* preset)
{
    if (preset == nullptr || !preset->isUser())
        return false;
    const auto userFolder = ResourcesManager::getUserDirectory("Presets");
    if (!userFolder.isDirectory())
        return false;
    const auto file = preset->file;
    // Only a file directly in the user Presets folder is deleted, so a preset from the older
    // folder returns false.
    if (file.getParentDirectory() != userFolder || !file.existsAsFile() || !file.deleteFile())
        return false;

    removeFileFromLegacyLocationIfNeeded(file.getFileNameWithoutExtension());
    retrieveUserPresets();
    // Both are cleared after the re-read, so neither can point at the deleted preset.
    currentPreset = nullptr;
    requestedPreset = nullptr;
    // Written again, so the stored text no longer lists the deleted preset.
    saveFavoritePresets();
    presetsListChanged = true;
    return true;
}

juce::String PresetManager::favoritePresetsText() const
{
    juce::String text;
    // One "DIRECTORY/NAME" line for each favourite, such as "PADS/WARM".
    for (const auto* preset : presets)
        if (preset->favourite)
            text << (preset->directory != nullptr ? preset->directory->name : juce::String()) << "/" << preset->name
                 << "\n";
    return text;
}

void PresetManager::saveFavoritePresets()
{
    if (delegate != nullptr)
        delegate->saveFavoritePresets(favoritePresetsText());
}

std::vector<PresetManager::FavoritePresetData> PresetManager::favouritesFromText(const juce::String& text)
{
    // A line feed always ends a line: a name holding one double quote must
    // not join the lines after it into one, which would drop every later
    // favourite (and the next save would write them away for good).
    std::vector<FavoritePresetData> favourites;
    for (const auto& line : juce::StringArray::fromTokens(text, "\n", {}))
    {
        if (line.isEmpty())
            continue;
        // "/" does not split inside double quotes; a line that gives any count of parts other than
        // two, such as "PADS/A/B", is dropped.
        const auto parts = juce::StringArray::fromTokens(line, "/", "\"");
        if (parts.size() == 2)
            favourites.push_back({parts[0], parts[1]});
    }
    return favourites;
}

void PresetManager::retrieveFavoritePresets(juce::String text)
{
    const auto favourites = favouritesFromText(text);
    for (auto* preset : presets)
    {
        // Each flag is cleared before matching, so setIsFavorite never adds a second FAVOURITES
        // entry.
        preset->setIsFavorite(false);
        const auto directoryName = preset->directory != nullptr ? preset->directory->name : juce::String();
        const bool isFavourite = std::any_of(favourites.begin(), favourites.end(), [&](const FavoritePresetData& f) {
            // Both the directory and the name must match, as favoritePresetsText writes them.
            return f.preset == preset->name && f.directory == directoryName;
        });
        if (isFavourite)
            preset->setIsFavorite(true);
    }
}

void PresetManager::getExtraStateInformation(juce::ValueTree* state)
{
    parser->getExtraStateInformation(state);
}

void PresetManager::setExtraStateInformation(juce::XmlElement* state)
{
    parser->setExtraStateInformation(state);
}

juce::Image PresetManager::drawUserImage()
{
    // The user collection's image is decoded from embedded PNG data.
    return juce::ImageFileFormat::loadFrom(FontData::USER_png, static_cast<size_t>(FontData::USER_pngSize));
}

void PresetManager::startCategoryScan()
{
    std::vector<juce::File> files;
    // Only presets read from files are scanned; archive and default presets have no file.
    for (const auto* preset : presets)
        if (preset->kind == Preset::kUserPreset || preset->kind == Preset::kPackFilePreset)
            files.push_back(preset->file);

    // Replaces any earlier scan object; a task still running keeps its own shared copy alive.
    categoryScan = std::make_shared<CategoryScan>(std::move(files));
    try
    {
        // The task holds the scan by shared pointer, so a scan reset by stopCategoryScan stays
        // valid until the task ends.
        scanTasks.push_back(startScanTask([scan = categoryScan, this] {
            for (size_t i = 0; i < scan->files.size(); ++i)
            {
                // Checked before each file, so destruction or a re-read stops the task within one
                // file.
                if (!keepRunning || scan->cancelled)
                    break;
                scan->results[i] = parser->categoriesFromFile(scan->files[i]);
                // The release store after writing the result pairs with the acquire load in
                // applyCategoryScanResults, so a result is complete once its flag reads true.
                scan->done[i].store(true, std::memory_order_release);
                std::this_thread::sleep_for(kScanPause);
            }
            scan->finished = true;
        }));
    }
    catch (const std::system_error&)
    {
        // No thread, no scan: the presets keep the categories read so far.
        categoryScan.reset();
    }
}

// std::async with launch::async starts a thread at once and throws std::system_error when it
// cannot; the destructor waits on the future it returns.
std::future<void> PresetManager::startScanTask(std::function<void()> task)
{
    return std::async(std::launch::async, std::move(task));
}

void PresetManager::stopCategoryScan()
{
    // The task still sees the flag through its own pointer; the reset drops only the manager's
    // link, so later results are never applied.
    if (categoryScan != nullptr)
        categoryScan->cancelled = true;
    categoryScan.reset();
}

bool PresetManager::applyCategoryScanResults()
{
    if (categoryScan == nullptr)
        return false;
    auto& scan = *categoryScan;
    bool changed = false;
    for (size_t i = 0; i < scan.files.size(); ++i)
    {
        // Each file's result is applied once, and only after its flag reads true.
        if (scan.applied[i] || !scan.done[i].load(std::memory_order_acquire))
            continue;
        scan.applied[i] = true;
        // Every preset with that file gets the result; a list that is already equal does not count
        // as a change.
        for (auto* preset : presets)
            if (preset->kind != Preset::kArchivePreset && preset->kind != Preset::kDefaultPreset
                && preset->file == scan.files[i] && preset->categories != scan.results[i])
            {
                preset->categories = scan.results[i];
                changed = true;
            }
    }
    if (changed)
        presetsListChanged = true;
    return changed;
}

bool PresetManager::isCategoryScanFinished() const
{
    // No scan, whether none was started or it was stopped, counts as finished.
    return categoryScan == nullptr || categoryScan->finished;
}

// Empty here; init calls it before reading any presets.
void PresetManager::initKernel(ZeloraDSP::DSPKernel*)
{
}

void PresetManager::onPresetLoading(Preset*, PresetParser::PresetData)
{
}

// Empty here; init calls it after the user presets are read.
void PresetManager::retrieveExtraFactoryResources()
{
}

void PresetManager::retrieveExtraUserResources()
{
}
