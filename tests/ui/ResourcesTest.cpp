/*
 * Checks where user folders and the settings file land inside a private home folder, and the table
 * of files embedded in the binary. Each fixture holds a ScopedTestHome, so ResourcesManager and
 * AppProperties resolve their paths beneath it and every test starts from an empty home. The
 * folder tests cover creating each level and failing when a level is blocked. The settings tests
 * cover where the file goes, its compressed form and how favourites pass between instances. The
 * resource tests cover names, lookups and whether every font, image and SVG actually decodes.
 */
#include <cstring>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "FontData.h"
#include "Preset/AppProperties.h"
#include "Preset/ResourcesManager.h"
#include "ui/PresetRig.h"

using PresetTestSupport::ScopedTestHome;

namespace
{
// A fresh home per test: its documents folder does not exist yet, which the first test asserts
// before querying.
class ResourcesManagerTest : public ::testing::Test
{
protected:
    ScopedTestHome home;
};

TEST_F(ResourcesManagerTest, TheFirstQueryCreatesEveryLevel)
{
    ASSERT_FALSE(home.documents().exists());
    // A single query creates the documents folder, the product folder and the named sub-folder in
    // one go.
    const auto presets = ResourcesManager::getUserDirectory("Presets");
    EXPECT_EQ(presets, home.userPresets());
    EXPECT_TRUE(presets.isDirectory());

    // An empty name asks for the product folder itself rather than a sub-folder.
    EXPECT_EQ(ResourcesManager::getUserDirectory({}), home.productFolder());
}

TEST_F(ResourcesManagerTest, ALevelThatCannotBeMadeGivesNoFolder)
{
    // A plain file where the product folder should go blocks every level below it, so both the
    // named and the unnamed query fall back to an empty File.
    home.documents().getChildFile("ZELORA").create(); // a file, not a folder
    EXPECT_EQ(ResourcesManager::getUserDirectory("Presets"), juce::File());
    EXPECT_EQ(ResourcesManager::getUserDirectory({}), juce::File());
    // checkDirectory rejects the empty File that the failed queries return.
    EXPECT_FALSE(ResourcesManager::checkDirectory(juce::File()));
}

TEST_F(ResourcesManagerTest, ThereIsNoSharedPresetsFolderOnThisPlatform)
{
    // The shared query gives an empty File, and the next check ties that result to a machine
    // without a /Library folder.
    EXPECT_EQ(ResourcesManager::getResourcesDirectory("Presets"), juce::File());
    EXPECT_FALSE(juce::File("/Library").exists());
}

class AppPropertiesTest : public ::testing::Test
{
protected:
    juce::File settingsFile() const
    {
        // The settings file is expected in a .config tree under the private home, in a folder and
        // file named after the product.
        return home.folder.getChildFile(".config/ZELORA/ZELORA Arpeggiator/ZELORA Arpeggiator.settings");
    }

    ScopedTestHome home;
};

TEST_F(AppPropertiesTest, WritesACompressedSettingsFileWithTheProductName)
{
    // Construction alone writes the file: the product value is readable straight after it, with no
    // explicit save.
    AppProperties properties;
    EXPECT_EQ(properties.properties->getFile(), settingsFile());
    ASSERT_TRUE(settingsFile().existsAsFile());
    EXPECT_EQ(properties.properties->getValue("product"), "ZELORA Arpeggiator");

    // Compressed: neither XML nor readable text.
    const auto text = settingsFile().loadFileAsString();
    // The stored product name must not appear among the file's bytes, which rules out both plain
    // text and uncompressed XML.
    EXPECT_FALSE(text.contains("ZELORA Arpeggiator"));
    EXPECT_FALSE(text.startsWith("<?xml"));
}

TEST_F(AppPropertiesTest, FavouritesReachOtherInstances)
{
    AppProperties first;
    AppProperties second;
    // Before anything is written, reading favourites gives an empty string rather than failing.
    EXPECT_EQ(second.retrieveFavoritePresets(), "");

    first.saveFavoritePresets("FACTORY/SMILEALOT\nUSER/NIGHT DRIVE\n");
    // A write through one instance is read back by another, so both use the same settings file.
    EXPECT_EQ(second.retrieveFavoritePresets(), "FACTORY/SMILEALOT\nUSER/NIGHT DRIVE\n");

    second.saveFavoritePresets("");
    EXPECT_EQ(first.retrieveFavoritePresets(), "");
    // An empty write clears the favourites for existing instances and for new ones alike.
    EXPECT_EQ(AppProperties().retrieveFavoritePresets(), "");
}

TEST_F(AppPropertiesTest, AnUnreadableSettingsFileReadsAsNoFavourites)
{
    settingsFile().getParentDirectory().createDirectory();
    // A file that exists but is not in the settings format must be ignored: favourites read as
    // empty and construction does not fail.
    settingsFile().replaceWithText("garbage that is not a settings file");
    AppProperties properties;
    EXPECT_EQ(properties.retrieveFavoritePresets(), "");
}

// The embedded files: their table, lookup by name, and that each one is what
// its name says.
TEST(FontDataTest, ListsTheSevenResourcesInOrder)
{
    // Symbol name and original file name for each resource, in table order; the loop compares both
    // tables and the name lookup index by index.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"ZELORA_svg", "ZELORA.svg"},
        {"USER_png", "USER.png"},
        {"OswaldBold_ttf", "Oswald-Bold.ttf"},
        {"OswaldExtraLight_ttf", "Oswald-ExtraLight.ttf"},
        {"OswaldLight_ttf", "Oswald-Light.ttf"},
        {"OswaldRegular_ttf", "Oswald-Regular.ttf"},
        {"HELP_svg", "HELP.svg"},
    };
    // Asserting the count first keeps the loop from indexing past `expected`.
    ASSERT_EQ(FontData::namedResourceListSize, 7);
    for (int i = 0; i < FontData::namedResourceListSize; ++i)
    {
        EXPECT_STREQ(FontData::namedResourceList[i], expected[static_cast<size_t>(i)].first);
        EXPECT_STREQ(FontData::originalFilenames[i], expected[static_cast<size_t>(i)].second);
        EXPECT_STREQ(FontData::getNamedResourceOriginalFilename(FontData::namedResourceList[i]),
                     expected[static_cast<size_t>(i)].second);
    }
}

TEST(FontDataTest, LooksResourcesUpByName)
{
    // Starting at -1 proves that each lookup writes the size.
    int size = -1;
    EXPECT_EQ(FontData::getNamedResource("USER_png", size), FontData::USER_png);
    EXPECT_EQ(size, FontData::USER_pngSize);
    EXPECT_EQ(FontData::getNamedResource("HELP_svg", size), FontData::HELP_svg);
    EXPECT_EQ(size, FontData::HELP_svgSize);

    // Lookup is exact: the file name, other letter case, an empty name and an unknown name all
    // give null and set the size to 0.
    for (const char* unknown : {"USER.png", "user_png", "", "Nothing"})
    {
        size = -1;
        EXPECT_EQ(FontData::getNamedResource(unknown, size), nullptr) << unknown;
        EXPECT_EQ(size, 0) << unknown;
    }
    EXPECT_EQ(FontData::getNamedResourceOriginalFilename("Nothing"), nullptr);
}

TEST(FontDataTest, EveryResourceDecodes)
{
    // Building typefaces, images and drawables needs the GUI side of the library initialised for
    // the length of this test.
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<std::pair<const char*, int>> fonts = {
        {FontData::OswaldBold_ttf, FontData::OswaldBold_ttfSize},
        {FontData::OswaldExtraLight_ttf, FontData::OswaldExtraLight_ttfSize},
        {FontData::OswaldLight_ttf, FontData::OswaldLight_ttfSize},
        {FontData::OswaldRegular_ttf, FontData::OswaldRegular_ttfSize},
    };
    for (const auto& [data, size] : fonts)
    {
        // Each font loads from memory and must report a family name starting with the family in
        // its file name.
        const auto typeface = juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
        ASSERT_NE(typeface, nullptr);
        EXPECT_TRUE(typeface->getName().startsWith("Oswald")) << typeface->getName();
    }

    const auto image = juce::ImageFileFormat::loadFrom(FontData::USER_png, static_cast<size_t>(FontData::USER_pngSize));
    EXPECT_EQ(image.getWidth(), 256);
    EXPECT_EQ(image.getHeight(), 256);

    // The SVGs are read as zero-terminated text.
    for (const char* svg : {FontData::ZELORA_svg, FontData::HELP_svg})
    {
        // Each SVG is read as UTF-8 text, parsed as XML and turned into a drawable whose bounds
        // must not be empty.
        const auto drawable = juce::Drawable::createFromSVG(*juce::parseXML(juce::String::fromUTF8(svg)));
        ASSERT_NE(drawable, nullptr);
        EXPECT_FALSE(drawable->getDrawableBounds().isEmpty());
    }
    // strlen equal to the stored size means no zero byte inside the data, and the size does not
    // count the terminator.
    EXPECT_EQ(std::strlen(FontData::ZELORA_svg), static_cast<size_t>(FontData::ZELORA_svgSize));
}
} // namespace
