/*
 * Tests the preset model: how PresetDirectory objects are named and sorted, and how Preset objects
 * are built, listed in their directory, marked as favourites, compared, sorted and have their
 * categories reread. A Preset adds itself to the presets list of the directory it is given and
 * removes itself when destroyed, but the DEFAULT preset built from a ValueTree is never added. The
 * tests therefore check directory lists after building or destroying presets. Every directory must
 * outlive the presets that point at it.
 */
#include <algorithm>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "Preset/Preset.h"
#include "Preset/PresetDirectory.h"
#include "Preset/PresetParser.h"

namespace
{
// Collection types ignore the name they are given and take a fixed one, while a pack keeps its own
// name.
TEST(PresetDirectoryTest, CollectionsTakeTheirFixedNames)
{
    EXPECT_EQ(PresetDirectory(PackInfo::kAll, "x").name, "ALL");
    EXPECT_EQ(PresetDirectory(PackInfo::kUser, "x").name, "USER");
    EXPECT_EQ(PresetDirectory(PackInfo::kFavourites, "x").name, "FAVOURITES");
    const PresetDirectory pack(PackInfo::kPack, "NIGHT");
    EXPECT_EQ(pack.name, "NIGHT");
    EXPECT_EQ(pack.objectType, PresetObject::kDirectory);
    EXPECT_EQ(pack.packInfo.type, PackInfo::kPack);

    // A directory made from a folder upper-cases the folder name, so "Deep Space" becomes "DEEP
    // SPACE", and it counts as a pack.
    const PresetDirectory onDisk(juce::File("/somewhere/Deep Space"));
    EXPECT_EQ(onDisk.name, "DEEP SPACE");
    EXPECT_EQ(onDisk.file, juce::File("/somewhere/Deep Space"));
    EXPECT_EQ(onDisk.packInfo.type, PackInfo::kPack);
}

// The expected order puts the collections first as ALL, USER, FAVOURITES. Maker packs follow by
// name (BBB, ZZZ), then the other packs by name (AAA, AAB).
TEST(PresetDirectoryTest, SortsCollectionsThenMakerPacksThenPacks)
{
    std::vector<std::unique_ptr<PresetDirectory>> owned;
    // owned keeps each directory alive while the sorted list holds only raw pointers into it.
    const auto make = [&owned](PackInfo::DirectoryType type, const char* name, bool maker) {
        owned.push_back(std::make_unique<PresetDirectory>(type, name));
        owned.back()->packInfo.isMakerPack = maker;
        return owned.back().get();
    };
    std::vector<PresetDirectory*> list = {make(PackInfo::kPack, "AAA", false),    make(PackInfo::kPack, "ZZZ", true),
                                          make(PackInfo::kFavourites, "", false), make(PackInfo::kPack, "BBB", true),
                                          make(PackInfo::kUser, "", false),       make(PackInfo::kAll, "", false),
                                          make(PackInfo::kPack, "AAB", false)};
    std::sort(list.begin(), list.end(), PresetDirectory::compareDirectories);
    std::vector<juce::String> names;
    for (auto* d : list)
        names.push_back(d->name);
    EXPECT_EQ(names, (std::vector<juce::String>{"ALL", "USER", "FAVOURITES", "BBB", "ZZZ", "AAA", "AAB"}));
    // operator< must be irreflexive, or std::sort may misbehave.
    for (auto* d : list)
        EXPECT_FALSE(*d < *d);
}

// The fixture members are built before and destroyed after any local in a test body, so a preset's
// destructor can still reach its directory to leave its list.
class PresetTest : public ::testing::Test
{
protected:
    PresetDirectory factory{PackInfo::kPack, "FACTORY"};
    PresetDirectory other{PackInfo::kPack, "OTHER"};
    PresetDirectory user{PackInfo::kUser, ""};
    PresetDirectory all{PackInfo::kAll, ""};
};

TEST_F(PresetTest, ConstructorsSetKindCollectionsAndDirectory)
{
    // The archive constructor stores the entry index and puts "ALL" ahead of the given
    // collections.
    Preset archive(7, "INTRO", &factory, {"FACTORY"}, {"fx"});
    EXPECT_EQ(archive.kind, Preset::kArchivePreset);
    EXPECT_EQ(archive.zipIndex, 7);
    EXPECT_EQ(archive.objectType, PresetObject::kPreset);
    EXPECT_EQ(archive.collections, (std::vector<juce::String>{"ALL", "FACTORY"}));
    EXPECT_EQ(archive.categories, std::vector<juce::String>{"fx"});

    // A preset read from a pack file has zipIndex -1, marking that no archive entry backs it.
    Preset packFile(juce::File("/p/Intro.arpprs"), "INTRO", &other, {"OTHER"}, {});
    EXPECT_EQ(packFile.kind, Preset::kPackFilePreset);
    EXPECT_EQ(packFile.zipIndex, -1);
    EXPECT_EQ(packFile.file, juce::File("/p/Intro.arpprs"));

    // MakeUserPreset hands back a raw pointer that the caller must own. Its collections are ALL
    // and USER even though the last argument is empty.
    std::unique_ptr<Preset> mine(Preset::MakeUserPreset(juce::File("/u/Night Drive.arpprs"), "NIGHT DRIVE", &user, {}));
    EXPECT_TRUE(mine->isUser());
    EXPECT_EQ(mine->collections, (std::vector<juce::String>{"ALL", "USER"}));

    // The ValueTree constructor always names the preset DEFAULT and places it in the given
    // directory without listing it there.
    Preset defaults(juce::ValueTree("Parameters"), &all);
    EXPECT_TRUE(defaults.isDefault());
    EXPECT_EQ(defaults.name, "DEFAULT");
    EXPECT_EQ(defaults.collections, std::vector<juce::String>{"ALL"});
    EXPECT_EQ(defaults.directory, &all);
    EXPECT_EQ(all.presetCount(), 0) << "DEFAULT stays out of every directory's list";

    // Only archive is in factory, because packFile went to other. The one user preset is mine.
    EXPECT_EQ(factory.presets, std::vector<Preset*>{&archive});
    EXPECT_EQ(user.presetCount(), 1);
}

TEST_F(PresetTest, DestructionLeavesTheDirectoryList)
{
    auto first = std::make_unique<Preset>(0, "ONE", &factory, std::vector<juce::String>{"FACTORY"},
                                          std::vector<juce::String>{});
    Preset second(1, "TWO", &factory, {"FACTORY"}, {});
    ASSERT_EQ(factory.presetCount(), 2);
    // Destroying the first preset must remove only its own pointer and leave second in place.
    first.reset();
    EXPECT_EQ(factory.presets, std::vector<Preset*>{&second});

    // A preset without a directory is possible and harmless.
    Preset orphan(2, "ALONE", nullptr, {}, {});
    EXPECT_EQ(orphan.directory, nullptr);
}

// Each setIsFavorite(true) appends one more "FAVOURITES" entry, so two calls leave two. A single
// setIsFavorite(false) clears them all.
TEST_F(PresetTest, FavouriteMarksItsCollection)
{
    Preset p(0, "INTRO", &factory, {"FACTORY"}, {});
    p.setIsFavorite(true);
    p.setIsFavorite(true);
    EXPECT_TRUE(p.favourite);
    EXPECT_EQ(std::count(p.collections.begin(), p.collections.end(), "FAVOURITES"), 2);
    p.setIsFavorite(false);
    EXPECT_FALSE(p.favourite);
    EXPECT_EQ(p.collections, (std::vector<juce::String>{"ALL", "FACTORY"}));
}

// Equality ignores zipIndex and collections. a and c differ only by directory, and a and d only by
// name.
TEST_F(PresetTest, EqualityNeedsTheSameNameAndDirectoryName)
{
    Preset a(0, "INTRO", &factory, {"FACTORY"}, {});
    Preset b(1, "INTRO", &factory, {"FACTORY"}, {});
    Preset c(2, "INTRO", &other, {"OTHER"}, {});
    Preset d(3, "OUTRO", &factory, {"FACTORY"}, {});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);
}

// "DEFAULT" first, then names; the comparison must be a strict weak ordering
// (DEFAULT is not before itself), or sorting may read past the list.
TEST_F(PresetTest, OrderingIsAStrictWeakOrderWithDefaultFirst)
{
    std::vector<std::unique_ptr<Preset>> owned;
    // Two presets from empty ValueTrees both count as DEFAULT, which tests that equal elements
    // compare false both ways.
    owned.push_back(std::make_unique<Preset>(juce::ValueTree(), &all));
    owned.push_back(std::make_unique<Preset>(juce::ValueTree(), &all));
    // A user preset named DEFAULT is not isDefault(), so it sorts among the names.
    std::unique_ptr<Preset> userDefault(Preset::MakeUserPreset(juce::File("/u/default.arpprs"), "DEFAULT", &user, {}));
    std::unique_ptr<Preset> userIntro(Preset::MakeUserPreset(juce::File("/u/intro.arpprs"), "INTRO", &user, {}));
    // The parity of owned.size() alternates directories. The first INTRO (size 3) goes to factory
    // and the second (size 6) to other, so three INTROs differ only by directory or user status.
    for (const char* name : {"AAA", "INTRO", "ZED", "BASS", "INTRO", "aaa"})
        owned.push_back(std::make_unique<Preset>(0, name, owned.size() % 2 ? &factory : &other,
                                                 std::vector<juce::String>{}, std::vector<juce::String>{}));

    std::vector<Preset*> list = {userDefault.get(), userIntro.get()};
    for (auto& p : owned)
        list.push_back(p.get());
    // Checks irreflexivity and asymmetry for every pair, including the two default presets against
    // each other.
    for (auto* a : list)
    {
        EXPECT_FALSE(Preset::comparePresets(a, a)) << a->name;
        for (auto* b : list)
            EXPECT_FALSE(Preset::comparePresets(a, b) && Preset::comparePresets(b, a)) << a->name << b->name;
    }

    // A fixed seed makes the 20 shuffled orders the same on every run.
    std::mt19937 shuffle(1);
    for (int round = 0; round < 20; ++round)
    {
        std::shuffle(list.begin(), list.end(), shuffle);
        std::sort(list.begin(), list.end(), Preset::comparePresets);
        // After sorting, the list reads DEFAULT, DEFAULT, AAA, BASS, the user's DEFAULT, three
        // INTROs, ZED, aaa. That puts the user's DEFAULT at index 4.
        EXPECT_TRUE(list[0]->isDefault() && list[1]->isDefault());
        EXPECT_EQ(list[2]->name, "AAA");
        EXPECT_EQ(list[4], userDefault.get()) << "a user preset named DEFAULT sorts by its name";
        // Of the three named INTRO, the user's own comes first.
        const auto intro = std::find_if(list.begin(), list.end(), [](Preset* p) { return p->name == "INTRO"; });
        EXPECT_EQ(*intro, userIntro.get());
        // Lower-case letters have higher code points than upper-case ones, so "aaa" lands after
        // "ZED".
        EXPECT_EQ(list.back()->name, "aaa") << "plain code-point order";
    }
}

// Archive entries keep the categories given at construction. File-backed presets replace theirs
// with what the parser reads from the file, lower-cased.
TEST_F(PresetTest, CheckCategoriesRereadsFilesButNotArchiveEntries)
{
    PresetParser parser;
    Preset archive(0, "INTRO", &factory, {"FACTORY"}, {"fx"});
    archive.checkCategories(&parser);
    EXPECT_EQ(archive.categories, std::vector<juce::String>{"fx"});

    // The temporary file holds a minimal plist whose only content is a Categories array.
    const auto file = juce::File::createTempFile(".arpprs");
    file.replaceWithText("<plist><dict><key>Categories</key><array><string>Evolving</string></array></dict></plist>");
    std::unique_ptr<Preset> mine(Preset::MakeUserPreset(file, "MINE", &user, {"fx"}));
    mine->checkCategories(&parser);
    EXPECT_EQ(mine->categories, std::vector<juce::String>{"evolving"});

    // With the file gone, the reread yields an empty list rather than the earlier value.
    file.deleteFile();
    mine->checkCategories(&parser);
    EXPECT_TRUE(mine->categories.empty()) << "a missing file has no categories";
}
} // namespace
