/*
 * Tests the preset manager against a scoped test home folder. Factory presets come from the
 * embedded zip archive or a hand-built one, and user presets come from a user folder and an older
 * product folder. The tests cover selecting and loading presets, filtering, the favourites text,
 * saving and deleting, and a background scan that re-reads user categories. Each test writes its
 * preset files first, then calls `start()`. That constructs the manager, routes the test
 * delegate's favourite reads back into `retrieveFavoritePresets`, and runs `init` with the host
 * tree's default state. Presets are then found by their upper-case names in `manager->presets`,
 * and pointers are checked against that list.
 */
#include "Preset/PresetManager.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "Binaries/FactoryPresets.h"
#include "ui/PresetRig.h"

using PresetTestSupport::ParameterTree;
using PresetTestSupport::ScopedTestHome;
using PresetTestSupport::TestDelegate;

namespace
{
// Builds a plist preset: an optional Categories array from a comma-separated list, then the raw
// key/value XML in `pairs`. For example, "fx,glitchy" yields two `<string>` elements, and empty
// categories leave the array out.
juce::String presetText(const juce::String& categories, const juce::String& pairs)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (categories.isNotEmpty())
    {
        text << "<key>Categories</key><array>";
        for (const auto& c : juce::StringArray::fromTokens(categories, ",", {}))
            text << "<string>" << c << "</string>";
        text << "</array>";
    }
    return text + pairs + "</dict></plist>";
}

// Keeps the given order, so tests can compare against a sorted expectation.
std::vector<juce::String> namesOf(const std::vector<Preset*>& presets)
{
    std::vector<juce::String> names;
    for (const auto* p : presets)
        names.push_back(p->name);
    return names;
}

class PresetManagerTest : public ::testing::Test
{
protected:
    // Destroys the manager first, while the delegate, host and test home it was given still exist.
    ~PresetManagerTest() override { manager.reset(); }

    // The lambda captures `this`, not the manager, so it reaches whichever manager `manager` holds
    // when the delegate calls it.
    PresetManager& start(PresetManager::PresetsBinData archive = factoryPresetsArchive())
    {
        manager = std::make_unique<PresetManager>("arpprs", archive, "SmileALot", new PresetParser());
        delegate.manager = [this](juce::String text) { manager->retrieveFavoritePresets(text); };
        // `init` reads the folders, so every preset file must be written before this call.
        manager->init(&delegate, nullptr, defaultState);
        return *manager;
    }

    // Written in place (no temporary file), so that names close to the
    // file-name limit can be made.
    static juce::File writeFile(const juce::File& folder, const juce::String& name, const juce::String& text)
    {
        folder.createDirectory();
        auto file = folder.getChildFile(name);
        juce::FileOutputStream out(file);
        // `setPosition(0)` and `truncate` make an existing file be overwritten rather than
        // appended to.
        EXPECT_TRUE(out.openedOk() && out.setPosition(0) && out.truncate().wasOk()
                    && out.writeText(text, false, false, nullptr));
        return file;
    }

    juce::File userPreset(const juce::String& fileName, const juce::String& categories = {},
                          const juce::String& pairs = {})
    {
        // Files here land in the current user Presets folder with the "arpprs" extension.
        return writeFile(home.userPresets(), fileName + ".arpprs", presetText(categories, pairs));
    }

    juce::File olderPreset(const juce::String& fileName, const juce::String& pairs = {})
    {
        // Writes into the older product folder and never adds categories.
        return writeFile(home.productFolder(), fileName + ".arpprs", presetText({}, pairs));
    }

    // Returns the first match in list order. An empty directory accepts any directory; otherwise
    // the preset must belong to the named one.
    Preset* find(const juce::String& name, const juce::String& directory = {})
    {
        for (auto* p : manager->presets)
            if (p->name == name && (directory.isEmpty() || (p->directory && p->directory->name == directory)))
                return p;
        return nullptr;
    }

    // Collects only presets whose `isUser()` holds, in list order.
    std::vector<Preset*> userPresets()
    {
        std::vector<Preset*> list;
        for (auto* p : manager->presets)
            if (p->isUser())
                list.push_back(p);
        return list;
    }

    // Compares by pointer, so it fails for an object that was freed and replaced during a re-read.
    bool holds(const Preset* preset) const
    {
        return std::find(manager->presets.begin(), manager->presets.end(), preset) != manager->presets.end();
    }

    // Declaration order matters: `defaultState` copies the host tree's state and `delegate` takes
    // the host, so both must follow `host`.
    ScopedTestHome home;
    ParameterTree host;
    juce::ValueTree defaultState = host.tree.copyState();
    TestDelegate delegate{host};
    std::unique_ptr<PresetManager> manager;
};

TEST_F(PresetManagerTest, StartsWithSmileALotFromTheEmbeddedArchive)
{
    auto& m = start();
    ASSERT_NE(m.currentPreset, nullptr);
    // Names are stored in upper case; the start name passed to the constructor picks this factory
    // preset.
    EXPECT_EQ(m.currentPreset->name, "SMILEALOT");
    EXPECT_EQ(m.currentPreset->directory->name, "FACTORY");
    EXPECT_EQ(m.currentPreset->kind, Preset::kArchivePreset);
    EXPECT_EQ(m.requestedPreset, m.currentPreset);
    // Init applies the state once, for the start-up preset.
    EXPECT_EQ(delegate.replaceCount, 1);
    EXPECT_EQ(host.value("PlayMode"), 1.0f); // "Up"
    EXPECT_FALSE(m.presetModified);
    // The start-up load marks the name as changed but the preset as unmodified.
    EXPECT_TRUE(m.presetNameChanged);
}

TEST_F(PresetManagerTest, ListsDirectoriesAndPresetsInOrder)
{
    auto& m = start();
    std::vector<juce::String> directories;
    for (auto* d : m.directories)
        directories.push_back(d->name);
    // The three fixed directories come first, followed by the archive's packs.
    EXPECT_EQ(directories, (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "BRAKKON", "FACTORY"}));
    EXPECT_EQ(m.userDirectory, m.directories[1]);
    EXPECT_EQ(m.userDirectory->packInfo.name, "User Presets");
    EXPECT_EQ(m.userDirectory->packInfo.description, "Your own amazing presets!");
    EXPECT_TRUE(m.userDirectory->image.isValid());

    ASSERT_FALSE(m.presets.empty());
    // DEFAULT sorts first and points at the first directory, ALL, but no directory lists it among
    // its own presets.
    EXPECT_TRUE(m.presets.front()->isDefault());
    EXPECT_EQ(m.presets.front()->name, "DEFAULT");
    EXPECT_EQ(m.presets.front()->directory, m.directories.front());
    EXPECT_TRUE(std::is_sorted(m.presets.begin(), m.presets.end(), Preset::comparePresets));
    for (auto* d : m.directories)
        EXPECT_EQ(std::count(d->presets.begin(), d->presets.end(), m.presets.front()), 0);
    // ALL and FAVOURITES hold no presets of their own, so both counts are 0.
    EXPECT_EQ(m.directories[0]->presetCount(), 0);
    EXPECT_EQ(m.directories[2]->presetCount(), 0);
}

TEST_F(PresetManagerTest, ReadsUserPresetsFromBothFolders)
{
    // The same name exists in both folders with different Gate values; the user-folder copy must
    // win and the older one must not add a second entry.
    userPreset("Night Drive", "fx", "<key>Gate</key><real>90</real>");
    olderPreset("Night Drive", "<key>Gate</key><real>10</real>");
    olderPreset("Old Times");
    auto& m = start();

    const auto users = userPresets();
    ASSERT_EQ(users.size(), 2u);
    auto* night = find("NIGHT DRIVE");
    ASSERT_NE(night, nullptr);
    // A user preset belongs to ALL and USER; its categories are kept as written.
    EXPECT_EQ(night->collections, (std::vector<juce::String>{"ALL", "USER"}));
    EXPECT_EQ(night->categories, std::vector<juce::String>{"fx"});
    EXPECT_EQ(night->file.getParentDirectory(), home.userPresets());
    EXPECT_EQ(find("OLD TIMES")->file.getParentDirectory(), home.productFolder());
    EXPECT_EQ(m.userDirectory->presetCount(), 2);

    // Loading applies the user-folder file's Gate value of 90, not the older copy's 10.
    ASSERT_TRUE(m.setPreset(night));
    EXPECT_NEAR(host.value("Gate"), 90.0f, 1e-3f);
}

TEST_F(PresetManagerTest, AUserFileNamedDefaultGivesASecondDefault)
{
    // A user file named "default" lists as a second DEFAULT entry. Loading by name still picks the
    // built-in one, so Gate gets the default 50, not 300.
    userPreset("default", {}, "<key>Gate</key><real>300</real>");
    auto& m = start();
    EXPECT_EQ(std::count_if(m.presets.begin(), m.presets.end(), [](Preset* p) { return p->name == "DEFAULT"; }), 2);
    ASSERT_TRUE(m.setPreset("Default", true));
    EXPECT_TRUE(m.currentPreset->isDefault());
    EXPECT_NEAR(host.value("Gate"), 50.0f, 1e-3f);
}

TEST_F(PresetManagerTest, SelectsAndLoadsByName)
{
    auto& m = start();
    auto* smile = m.currentPreset;
    // Moves Gate away from the preset so an unwanted reload would show.
    host.set("Gate", 222);

    // Selecting the preset that is already current returns false and leaves the edited value
    // alone.
    EXPECT_FALSE(m.setPreset(smile)) << "the loaded preset is not loaded again";
    EXPECT_NEAR(host.value("Gate"), 222.0f, 1e-3f);
    EXPECT_FALSE(m.setPreset(nullptr));
    EXPECT_FALSE(m.setPreset("No Such Preset", true));

    ASSERT_TRUE(m.setPreset("default", true));
    EXPECT_NEAR(host.value("Gate"), 50.0f, 1e-3f);
    // Passing false only selects the preset. The replace count stays at 2: one from init and one
    // from loading DEFAULT.
    EXPECT_TRUE(m.setPreset("smilealot", false));
    EXPECT_EQ(m.currentPreset, smile);
    EXPECT_EQ(delegate.replaceCount, 2) << "selecting without loading applies nothing";
}

TEST_F(PresetManagerTest, FiltersByDirectoryCategoryAndSearch)
{
    userPreset("Night Drive", "fx");
    userPreset("Glitch Garden", "glitchy,evolving");
    userPreset("Plain Steps");
    auto& m = start();

    // Filters stack: directory, then categories, where a preset passes if it has any selected one,
    // then search text.
    m.selectedDirectory = m.userDirectory;
    EXPECT_EQ(namesOf(m.filterPresets()), (std::vector<juce::String>{"GLITCH GARDEN", "NIGHT DRIVE", "PLAIN STEPS"}));
    m.selectedCategories = {"fx", "glitchy"};
    // "Plain Steps" has no categories, so any category selection hides it.
    EXPECT_EQ(namesOf(m.filterPresets()), (std::vector<juce::String>{"GLITCH GARDEN", "NIGHT DRIVE"}));
    m.searchText = "DRIVE";
    EXPECT_EQ(namesOf(m.filterPresets()), std::vector<juce::String>{"NIGHT DRIVE"});

    // Everything, by a lower-case search: every preset whose name holds it.
    m.selectedDirectory = nullptr;
    m.selectedCategories.clear();
    // The lower-case search matches the upper-case names, and DEFAULT still comes first among the
    // results.
    m.searchText = "de";
    const auto shown = m.filterPresets();
    const auto expected = std::count_if(m.presets.begin(), m.presets.end(),
                                        [](Preset* p) { return p->name.contains("DE"); });
    EXPECT_EQ(static_cast<long>(shown.size()), expected);
    EXPECT_EQ(shown.front()->name, "DEFAULT");

    // A category hides "DEFAULT", which has none.
    m.searchText.clear();
    m.selectedCategories = {"fx"};
    const auto withFx = m.filterPresets();
    EXPECT_FALSE(withFx.empty());
    for (auto* p : withFx)
        EXPECT_EQ(std::count(p->categories.begin(), p->categories.end(), "fx"), 1) << p->name;
    EXPECT_TRUE(std::none_of(withFx.begin(), withFx.end(), [](Preset* p) { return p->isDefault(); }));
}

TEST_F(PresetManagerTest, FavouritesRoundTripThroughTheirText)
{
    auto& m = start();
    // Of these lines, only FACTORY/SMILEALOT names a known preset. Lines with no slash or two
    // slashes, empty lines, and an unknown preset name are dropped.
    m.retrieveFavoritePresets("FACTORY/SMILEALOT\nno slash\nA/B/C\n\nBRAKKON/UNKNOWN\n");
    auto* smile = find("SMILEALOT");
    EXPECT_TRUE(smile->favourite);
    EXPECT_EQ(std::count_if(m.presets.begin(), m.presets.end(), [](Preset* p) { return p->favourite; }), 1);
    // The text is rebuilt from the favourite flags, so the dropped lines do not come back.
    EXPECT_EQ(m.favoritePresetsText(), "FACTORY/SMILEALOT\n");

    // Index 2 is FAVOURITES, which lists only flagged presets.
    m.selectedDirectory = m.directories[2];
    EXPECT_EQ(namesOf(m.filterPresets()), std::vector<juce::String>{"SMILEALOT"});

    // Saving hands the rebuilt text to the delegate for storage.
    m.saveFavoritePresets();
    EXPECT_EQ(delegate.storedFavourites, "FACTORY/SMILEALOT\n");
    // An empty text clears every flag.
    m.retrieveFavoritePresets("");
    EXPECT_FALSE(smile->favourite);
    EXPECT_EQ(m.favoritePresetsText(), "");
}

TEST(FavouritesText, LinesSplitAtTheirSlashOutsideQuotes)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<const char*, const char*>> favourites;
    };
    const Case cases[] = {
        {"FACTORY/SMILEALOT\n", {{"FACTORY", "SMILEALOT"}}},
        {"FACTORY/SMILEALOT", {{"FACTORY", "SMILEALOT"}}},
        // Inside quotes "/" does not split; the quotes stay in the names.
        {"USER/\"AC/DC\"\n\"MY/PACK\"/X\n", {{"USER", "\"AC/DC\""}, {"\"MY/PACK\"", "X"}}},
        // A quote left open runs to the end of its line, not beyond.
        {"USER/SAY \"HI\nFACTORY/SMILEALOT\n", {{"USER", "SAY \"HI"}, {"FACTORY", "SMILEALOT"}}},
        {"MY \"PACK/X\nFACTORY/SMILEALOT\n", {{"FACTORY", "SMILEALOT"}}},
        // No slash, two slashes, empty lines: nothing.
        {"no slash\nA/B/C\n\n\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A static parser, so it is tested here without a manager; each result pairs a directory
        // name with a preset name.
        const auto favourites = PresetManager::favouritesFromText(c.text);
        ASSERT_EQ(favourites.size(), c.favourites.size());
        for (size_t i = 0; i < favourites.size(); ++i)
        {
            EXPECT_EQ(favourites[i].directory, juce::String(c.favourites[i].first));
            EXPECT_EQ(favourites[i].preset, juce::String(c.favourites[i].second));
        }
    }
}

// A double quote in a preset name must not join the following lines of
// the favourites text into one: the later favourites would be lost, and
// written away by the next save.
TEST_F(PresetManagerTest, AQuoteInANameKeepsLaterFavourites)
{
    // The name contains one double quote that is never closed.
    userPreset("Say \"Hi");
    auto& m = start();
    m.retrieveFavoritePresets("USER/SAY \"HI\nFACTORY/SMILEALOT\n");
    EXPECT_TRUE(find("SAY \"HI")->favourite);
    EXPECT_TRUE(find("SMILEALOT")->favourite);
}

TEST_F(PresetManagerTest, SavesTheCurrentStateAsAUserPreset)
{
    auto& m = start();
    host.set("Gate", 123);
    // The host edit counts as a change only once the manager is told about it.
    m.parameterHasChanged();
    EXPECT_TRUE(m.presetModified);

    // Returns the name with its typed letter case, while the categories are stored in lower case.
    const auto name = m.savePresetAs("Night Drive", {"FX", "Glitchy"});
    EXPECT_EQ(name, "Night Drive");
    const auto file = home.userPresets().getChildFile("Night Drive.arpprs");
    ASSERT_TRUE(file.existsAsFile());
    // The saved file starts with the XML header, then CRLF line breaks with a blank line, then the
    // plist.
    EXPECT_TRUE(file.loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist"));

    // After a save, the user presets are re-read; the saved preset becomes both current and
    // requested, and it is no longer modified.
    auto* saved = find("NIGHT DRIVE", "USER");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->categories, (std::vector<juce::String>{"fx", "glitchy"}));
    EXPECT_EQ(m.currentPreset, saved);
    EXPECT_EQ(m.requestedPreset, saved);
    EXPECT_FALSE(m.presetModified);

    // Changing Gate and switching presets first makes the final load prove the file holds 123.
    host.set("Gate", 50);
    ASSERT_TRUE(m.setPreset("smilealot", true));
    ASSERT_TRUE(m.setPreset("night drive", true));
    EXPECT_NEAR(host.value("Gate"), 123.0f, 1e-3f);
}

TEST_F(PresetManagerTest, SavingAnExistingNameReplacesItInAnyLetterCase)
{
    // An existing file in each folder under other letter cases. The save keeps the existing "Night
    // Drive" spelling, leaves one user file, and removes the older copy.
    userPreset("Night Drive", {}, "<key>Gate</key><real>10</real>");
    olderPreset("night drive");
    auto& m = start();
    host.set("Gate", 77);

    EXPECT_EQ(m.savePresetAs("NIGHT drive", {}), "Night Drive");
    EXPECT_EQ(home.userPresets().findChildFiles(juce::File::findFiles, false).size(), 1);
    EXPECT_FALSE(home.productFolder().getChildFile("night drive.arpprs").exists()) << "the older copy is removed";
    ASSERT_EQ(userPresets().size(), 1u);
    ASSERT_TRUE(m.setPreset("default", true));
    ASSERT_TRUE(m.setPreset("Night Drive", true));
    EXPECT_NEAR(host.value("Gate"), 77.0f, 1e-3f);
}

// Typed names never leave the Presets folder, never hide the file and never
// carry characters that break the favourites text.
TEST_F(PresetManagerTest, TypedNamesAreCleanedBeforeSaving)
{
    // Slashes, backslashes, quotes, control characters, and leading or trailing spaces and dots
    // are removed; accented letters stay. A name left empty is not saved.
    const std::vector<std::pair<juce::String, juce::String>> cases = {
        {"../x", "x"},
        {"a/b\\c", "abc"},
        {"My \"Best\" Run", "My Best Run"},
        {"  .hidden  ", "hidden"},
        {juce::String("tab\there\nline"), "tabhereline"},
        {juce::String::fromUTF8("Caf\xc3\xa9 Arp"), juce::String::fromUTF8("Caf\xc3\xa9 Arp")},
        {"", ""},
        {"   ", ""},
        {"..", ""},
        {"/", ""},
        {juce::String("\x01\x1f"), ""},
    };
    auto& m = start();
    for (const auto& [typed, cleaned] : cases)
    {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(PresetManager::sanitisePresetName(typed), cleaned);
        // `savePresetAs` returns the cleaned name it wrote, or an empty string when nothing was
        // saved.
        EXPECT_EQ(m.savePresetAs(typed, {}), cleaned);
        if (cleaned.isNotEmpty())
        {
            EXPECT_TRUE(home.userPresets().getChildFile(cleaned + ".arpprs").existsAsFile());
        }
    }
    // Only the cleaned files, all inside the Presets folder.
    EXPECT_EQ(home.userPresets().findChildFiles(juce::File::findFiles, false).size(), 6);
    EXPECT_EQ(home.productFolder().findChildFiles(juce::File::findFiles, false).size(), 0);
    // No file may escape into the product subfolder of the documents folder either.
    EXPECT_EQ(home.documents().getChildFile("ZELORA").findChildFiles(juce::File::findFiles, false).size(), 0);
}

// A name that fits a file but leaves no room for the temporary file beside
// it makes every write fail, for any user: the earlier file and its older
// copy must survive, and no empty preset may appear.
TEST_F(PresetManagerTest, AFailedWriteReportsFailureAndKeepsEarlierFiles)
{
    // 246 characters plus the 7-character extension gives a 253-character file name.
    const auto longName = juce::String::repeatedString("x", 246);
    const auto earlier = userPreset(longName, {}, "<key>Gate</key><real>10</real>");
    const auto older = olderPreset(longName);
    const auto earlierText = earlier.loadFileAsString();
    auto& m = start();
    const auto before = m.presets.size();

    // An empty return reports the failure; the earlier file's text must be unchanged.
    EXPECT_EQ(m.savePresetAs(longName, {}), "");
    EXPECT_EQ(earlier.loadFileAsString(), earlierText);
    EXPECT_TRUE(older.existsAsFile());

    const auto otherName = juce::String::repeatedString("y", 246);
    // A new name that fails must leave no file, empty or not, and no new list entry.
    EXPECT_EQ(m.savePresetAs(otherName, {}), "");
    EXPECT_FALSE(home.userPresets().getChildFile(otherName + ".arpprs").exists());
    EXPECT_EQ(home.userPresets().findChildFiles(juce::File::findFiles, false).size(), 1);
    EXPECT_EQ(m.presets.size(), before);
}

TEST_F(PresetManagerTest, SavingKeepsTheCurrentPresetValid)
{
    userPreset("Alpha");
    auto& m = start();
    ASSERT_TRUE(m.setPreset("alpha", true));
    auto* alpha = m.currentPreset;
    ASSERT_TRUE(alpha->isUser());

    // Re-reading replaces every user preset object: current and requested
    // must follow by file and name, never dangle.
    EXPECT_EQ(m.savePresetAs("Beta", {}), "Beta");
    EXPECT_TRUE(holds(m.currentPreset));
    EXPECT_EQ(m.currentPreset->name, "BETA");

    ASSERT_TRUE(m.setPreset("alpha", true));
    // Points `requestedPreset` at an object that the next save's re-read replaces.
    m.requestedPreset = find("ALPHA");
    EXPECT_EQ(m.savePresetAs("Gamma", {}), "Gamma");
    EXPECT_TRUE(holds(m.requestedPreset));
    EXPECT_TRUE(holds(m.currentPreset));
}

TEST_F(PresetManagerTest, ASavedNameSharedWithAFactoryPresetIsFoundFirst)
{
    auto& m = start();
    host.set("Gate", 321);
    // A user preset with the same name as a factory preset; loading by name must pick the user
    // copy first.
    EXPECT_EQ(m.savePresetAs("SmileALot", {}), "SmileALot");
    ASSERT_TRUE(m.setPreset("default", true));
    ASSERT_TRUE(m.setPreset("SMILEALOT", true));
    EXPECT_TRUE(m.currentPreset->isUser());
    EXPECT_NEAR(host.value("Gate"), 321.0f, 1e-3f);
}

TEST_F(PresetManagerTest, DeletesUserPresets)
{
    userPreset("Night Drive");
    olderPreset("NIGHT DRIVE");
    userPreset("Keeper");
    auto& m = start();
    // Making the preset a favourite forces the delete to update the stored favourites as well.
    m.retrieveFavoritePresets("USER/NIGHT DRIVE\n");
    ASSERT_TRUE(m.setPreset("night drive", true));

    // Deleting removes the file from both folders, drops the entry, and clears current and
    // requested, since both pointed at it.
    ASSERT_TRUE(m.deletePreset(find("NIGHT DRIVE")));
    EXPECT_FALSE(home.userPresets().getChildFile("Night Drive.arpprs").exists());
    EXPECT_FALSE(home.productFolder().getChildFile("NIGHT DRIVE.arpprs").exists());
    EXPECT_EQ(find("NIGHT DRIVE"), nullptr);
    EXPECT_EQ(m.currentPreset, nullptr);
    EXPECT_EQ(m.requestedPreset, nullptr);
    EXPECT_EQ(m.userDirectory->presetCount(), 1);
    EXPECT_EQ(delegate.storedFavourites, "") << "deleting the only favourite stores an empty text";

    // Factory presets and null are refused with false.
    EXPECT_FALSE(m.deletePreset(find("SMILEALOT"))) << "factory presets stay";
    EXPECT_FALSE(m.deletePreset(nullptr));
}

TEST_F(PresetManagerTest, APresetOnlyInTheOlderFolderIsNotDeleted)
{
    // A preset that exists only in the older folder is refused and stays listed, with its file
    // kept.
    const auto older = olderPreset("Vintage");
    auto& m = start();
    EXPECT_FALSE(m.deletePreset(find("VINTAGE")));
    EXPECT_TRUE(older.existsAsFile());
    EXPECT_NE(find("VINTAGE"), nullptr);
}

TEST_F(PresetManagerTest, WithoutAUserFolderNothingIsSavedOrRead)
{
    // A file where the Presets folder should be blocks the folder.
    home.productFolder().createDirectory();
    // A plain file at the Presets path stops the folder from being created.
    home.userPresets().replaceWithText("not a folder");
    auto& m = start();
    EXPECT_TRUE(userPresets().empty());
    // With no user folder, favourites are never read from the delegate.
    EXPECT_EQ(delegate.favouriteReads, 0);
    EXPECT_EQ(m.savePresetAs("Anything", {}), "");
}

TEST_F(PresetManagerTest, TheDeferredSortRunsOnceOnTheMessageThread)
{
    auto& m = start();
    const int readsAfterInit = delegate.favouriteReads;
    // Nothing has asked for a sort yet, so there is nothing pending.
    EXPECT_FALSE(m.performPendingSort()) << "nothing asked yet";

    // Calls from another thread only mark a sort as pending; they neither sort nor read
    // favourites.
    std::thread audio([&m] {
        for (int block = 0; block < 100; ++block)
            m.sortPresets();
    });
    audio.join();
    EXPECT_EQ(delegate.favouriteReads, readsAfterInit) << "the audio thread only asks";
    // The first call on this thread sorts and reads favourites once; the second call finds nothing
    // pending.
    EXPECT_TRUE(m.performPendingSort());
    EXPECT_FALSE(m.performPendingSort());
    EXPECT_EQ(delegate.favouriteReads, readsAfterInit + 1);
    EXPECT_TRUE(m.presetsListChanged);
    EXPECT_TRUE(std::is_sorted(m.presets.begin(), m.presets.end(), Preset::comparePresets));
}

// Polls every 5 ms for up to 10 seconds, then fails the test if the scan has still not finished.
void waitForScan(PresetManager& m)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m.isCategoryScanFinished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(m.isCategoryScanFinished());
}

// The scan reads the user's files one by one in list order after start-up;
// a file changed before its turn comes shows its new categories.
TEST_F(PresetManagerTest, TheCategoryScanRereadsUserPresets)
{
    // Fifty fillers ahead of it in list order give the scan work before it reaches "Zz Shifting",
    // which sorts last.
    for (int i = 0; i < 50; ++i)
        userPreset("Filler " + juce::String(i), "fx");
    const auto late = userPreset("Zz Shifting", "fx");
    auto& m = start();
    // Rewritten after `start` but before the scan gets to it, so the scan reads "evolving" in
    // place of "fx".
    late.replaceWithText(presetText("evolving", {}));
    waitForScan(m);

    m.selectedDirectory = m.userDirectory;
    m.selectedCategories = {"evolving"};
    EXPECT_EQ(namesOf(m.filterPresets()), std::vector<juce::String>{"ZZ SHIFTING"});
    // Applying the scan's results flags the list as changed.
    EXPECT_TRUE(m.presetsListChanged);
}

// Saving and deleting rebuild the user presets while the scan runs: the scan
// never touches the freed objects and its stale results are dropped.
TEST_F(PresetManagerTest, RereadingWhileTheScanRunsIsSafe)
{
    for (int i = 0; i < 50; ++i)
        userPreset("Filler " + juce::String(i), "fx");
    auto& m = start();
    // Each save and delete re-reads the user presets during the scan; `filterPresets` is called
    // between them as well.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m.savePresetAs("During Scan " + juce::String(i), {"glitchy"}), "During Scan " + juce::String(i));
        EXPECT_TRUE(m.deletePreset(find("FILLER " + juce::String(i))));
        m.filterPresets();
    }
    waitForScan(m);
    m.selectedDirectory = m.userDirectory;
    m.selectedCategories = {"glitchy"};
    // Only the five saved presets carry "glitchy". The count stays at 50: 50 fillers, minus 5
    // deleted, plus 5 saved.
    EXPECT_EQ(m.filterPresets().size(), 5u);
    EXPECT_EQ(userPresets().size(), 50u);
}

// A host process that cannot start one more thread.
struct ManagerWithoutThreads : PresetManager
{
    using PresetManager::PresetManager;

    // Throws the error a failed thread start raises, and counts the attempt.
    std::future<void> startScanTask(std::function<void()>) override
    {
        ++starts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }

    int starts = 0;
};

TEST_F(PresetManagerTest, WithoutAThreadThePresetsKeepTheCategoriesReadSoFar)
{
    userPreset("Own", "fx");
    const auto late = userPreset("Shifting", "fx");
    auto* m = new ManagerWithoutThreads("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser());
    manager.reset(m);
    // `init` must survive the throw; the scan then counts as finished after one attempt.
    ASSERT_NO_THROW(m->init(&delegate, nullptr, defaultState));
    EXPECT_EQ(m->starts, 1);
    EXPECT_TRUE(m->isCategoryScanFinished());
    late.replaceWithText(presetText("evolving", {}));
    // With no scan run, there are no results to apply, so the rewritten file is not seen.
    EXPECT_FALSE(m->applyCategoryScanResults());

    m->selectedDirectory = m->userDirectory;
    m->selectedCategories = {"fx"};
    // Both presets keep the categories read at start-up, so "Shifting" still shows under "fx".
    EXPECT_EQ(namesOf(m->filterPresets()), (std::vector<juce::String>{"OWN", "SHIFTING"}));
    ASSERT_NE(m->currentPreset, nullptr);
    EXPECT_EQ(m->currentPreset->name, "SMILEALOT");
    EXPECT_TRUE(m->setPreset("own", true));
    EXPECT_EQ(m->savePresetAs("Saved", {"glitchy"}), "Saved");
    EXPECT_NE(find("SAVED"), nullptr);
}

TEST_F(PresetManagerTest, UnreadableUserFilesLoadTheDefaultState)
{
    userPreset("Broken");
    // One file holds truncated XML and another is empty; both must still list and load.
    home.userPresets().getChildFile("Broken.arpprs").replaceWithText("<plist><dict><key>Gate");
    home.userPresets().getChildFile("Empty.arpprs").replaceWithText("");
    auto& m = start();
    host.set("Gate", 250);
    for (const auto* name : {"broken", "empty"})
    {
        ASSERT_TRUE(m.setPreset(name, true)) << name;
        // An unreadable file loads the default state (Gate back to 50) and has no categories.
        EXPECT_NEAR(host.value("Gate"), 50.0f, 1e-3f) << name;
        EXPECT_TRUE(m.currentPreset->categories.empty());
    }
}

// Archives from other tools: no folder entries, metadata folders, pack
// descriptions and images.
TEST_F(PresetManagerTest, ReadsArchivesWithoutFolderEntries)
{
    juce::ZipFile::Builder builder;
    // Stores each entry under the given path at compression level 9, with no folder entries in
    // between.
    const auto add = [&builder](const juce::String& name, const juce::String& text) {
        builder.addEntry(new juce::MemoryInputStream(juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()),
                                                     true),
                         9, name, juce::Time());
    };
    add("Presets/Second Pack/Zed.arpprs", presetText("fx", "<key>Gate</key><real>99</real>"));
    add("Presets/Second Pack/packInfo.plist",
        presetText({}, "<key>PackName</key><string>Second</string><key>ZeloraPack</key><true/>"));
    add("Presets/First/SmileALot.arpprs", presetText({}, {}));
    // The "__MACOSX" metadata copy and the loose file outside "Presets" must not become presets.
    add("__MACOSX/Presets/First/._SmileALot.arpprs", "binary junk");
    add("Loose.arpprs", presetText({}, {}));
    juce::MemoryOutputStream out;
    ASSERT_TRUE(builder.writeToStream(out, nullptr));
    const auto block = out.getMemoryBlock();

    // The archive is given as a pointer and size into `block`, which lives until the test ends.
    auto& m = start({block.getData(), static_cast<int>(block.getSize())});
    std::vector<juce::String> directories;
    for (auto* d : m.directories)
        directories.push_back(d->name);
    EXPECT_EQ(directories, (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "SECOND PACK", "FIRST"}));
    // A pack's plist sets its display name, and its true flag marks it as a maker pack.
    EXPECT_TRUE(m.directories[3]->packInfo.isMakerPack);
    EXPECT_EQ(m.directories[3]->packInfo.name, "Second");
    // The start name is found in pack "First", and "Loose" is absent.
    EXPECT_EQ(namesOf(m.presets), (std::vector<juce::String>{"DEFAULT", "SMILEALOT", "ZED"}));
    EXPECT_EQ(find("ZED")->collections, (std::vector<juce::String>{"ALL", "SECOND PACK"}));
    ASSERT_TRUE(m.setPreset(find("ZED")));
    EXPECT_NEAR(host.value("Gate"), 99.0f, 1e-3f);
}

TEST_F(PresetManagerTest, AManagerWithoutFactoryPresetsStillWorks)
{
    // A default-constructed manager has no archive: only DEFAULT is listed and no preset is
    // current.
    manager = std::make_unique<PresetManager>();
    manager->init(&delegate, nullptr, defaultState);
    EXPECT_EQ(namesOf(manager->presets), std::vector<juce::String>{"DEFAULT"});
    EXPECT_EQ(manager->currentPreset, nullptr);
    EXPECT_TRUE(manager->drawUserImage().isValid());
}
} // namespace
