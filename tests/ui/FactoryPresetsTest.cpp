// The factory presets as the plug-in embeds them: the archive's layout, the
// files' content against the product's parameter table, and the presets
// themselves (each loads, differs from DEFAULT and from every other one).

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "Binaries/FactoryPresets.h"
#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/ParameterList.h"
#include "Preset/PresetManager.h"
#include "ui/PresetRig.h"

using PresetTestSupport::ParameterTree;
using PresetTestSupport::ScopedTestHome;
using PresetTestSupport::TestDelegate;

namespace
{
// The full set of category names a factory preset may carry: EveryFileIsAValidPreset expects each
// file's categories to come from it and every one of them to be used by some file.
const std::set<juce::String> kCategories = {"straight",   "syncopated", "glitchy",      "evolving",
                                            "polyphonic", "fx",         "midi trigger", "template"};
// Keys that every factory file carries and that name no parameter.
const std::set<juce::String> kForeignKeys = {"StepSize", "Volume"};

// Each test opens the plug-in's embedded preset archive afresh. Members are destroyed in reverse
// order, so `zip` goes before the `stream` it reads from, and `host` is built only after `home`
// has set up its folder.
class FactoryPresetsTest : public ::testing::Test
{
protected:
    FactoryPresetsTest()
    {
        const auto archive = factoryPresetsArchive();
        // The last argument, false, makes the stream read the archive's bytes in place instead of
        // copying them, so those bytes must outlive the stream.
        stream = std::make_unique<juce::MemoryInputStream>(archive.data, static_cast<size_t>(archive.size), false);
        // The zip reader keeps a reference to `stream` and reads through it on every entry
        // request, which is why both are members of the fixture.
        zip = std::make_unique<juce::ZipFile>(*stream);
    }

    // An entry that cannot be opened yields an empty text, so a test fails on the content checks
    // rather than on a null stream.
    juce::String entryText(int index)
    {
        std::unique_ptr<juce::InputStream> in(zip->createStreamForEntry(index));
        return in != nullptr ? in->readEntireStreamAsString() : juce::String();
    }

    // Linear search of the DSP parameters by name; nullptr for a key no parameter has, which
    // EveryFileIsAValidPreset turns into a failed assertion.
    ZeloraDSP::Parameter* parameterNamed(const juce::String& id)
    {
        for (auto* p : host.parameters.dspParameters)
            if (juce::String(p->name) == id)
                return p;
        return nullptr;
    }

    ScopedTestHome home;
    ParameterTree host;
    std::unique_ptr<juce::MemoryInputStream> stream;
    std::unique_ptr<juce::ZipFile> zip;
};

// The reader gives each file to the folder entry read last: without the
// folder entries every preset would lack its pack.
TEST_F(FactoryPresetsTest, FolderEntriesComeBeforeTheirFiles)
{
    // Entry 0 must be the root folder, so the walk below starts at 1.
    ASSERT_GT(zip->getNumEntries(), 0);
    EXPECT_EQ(zip->getEntry(0)->filename, "Presets/");
    std::map<juce::String, int> counts;
    juce::String currentFolder;
    // Walks the entries in archive order, remembering the folder entry seen last; each file must
    // sit directly in that folder (no further '/' after its prefix) and is counted for it.
    for (int i = 1; i < zip->getNumEntries(); ++i)
    {
        const auto name = zip->getEntry(i)->filename;
        if (name.endsWithChar('/'))
        {
            currentFolder = name;
            // A folder listed twice would split its pack, so a repeat is an error.
            EXPECT_EQ(counts.count(name), 0u) << "one folder entry per pack: " << name;
            counts[name] = 0;
            continue;
        }
        // The empty check catches a file that comes before any pack folder.
        EXPECT_TRUE(name.startsWith(currentFolder) && currentFolder.isNotEmpty()) << name;
        EXPECT_TRUE(name.endsWith(".arpprs")) << name;
        EXPECT_FALSE(name.fromFirstOccurrenceOf(currentFolder, false, false).containsChar('/')) << name;
        ++counts[currentFolder];
    }
    // 150 + 15 files, the 165 that ForeignKeysChangeNothing counts.
    EXPECT_EQ(counts, (std::map<juce::String, int>{{"Presets/Factory/", 150}, {"Presets/Brakkon/", 15}}));
    // The preset that EveryPresetLoadsAndIsItsOwn hands to the manager as its initial one.
    EXPECT_NE(zip->getEntry("Presets/Factory/SmileALot.arpprs"), nullptr);
}

// Every file is written as the plug-in writes presets, and every value in it
// means what it says: known ids (besides the two foreign keys that every file
// carries), the right element, texts that are labels or destinations of that
// parameter, numbers inside the range (none clamped).
TEST_F(FactoryPresetsTest, EveryFileIsAValidPreset)
{
    std::set<juce::String> categoriesUsed;
    for (int i = 0; i < zip->getNumEntries(); ++i)
    {
        const auto entryName = zip->getEntry(i)->filename;
        if (entryName.endsWithChar('/'))
            continue;
        SCOPED_TRACE(entryName.toStdString());
        const auto text = entryText(i);
        // Byte-exact start of a file as the plug-in writes it, CRLF line ends included.
        EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist version=\"1.0\">\r\n"));
        const auto root = juce::parseXML(text);
        ASSERT_NE(root, nullptr);
        auto* dictionary = root->getFirstChildElement();
        ASSERT_NE(dictionary, nullptr);

        // A plist dictionary alternates <key> elements and value elements: `key` holds the name
        // for the value element that follows it.
        juce::String key, previousKey;
        int pairs = 0;
        std::set<juce::String> foreignKeys;
        for (auto* element : dictionary->getChildIterator())
        {
            const auto value = element->getAllSubText();
            if (element->hasTagName("key"))
            {
                key = value;
                // The first key has nothing to compare with; a negative compare means strictly
                // ascending, so a repeated key fails too.
                if (pairs > 0)
                {
                    EXPECT_LT(previousKey.compare(key), 0) << "keys in code-point order: " << key;
                }
                previousKey = key;
                ++pairs;
                continue;
            }
            if (key == "Categories")
            {
                // After Categories the previous key is cleared, so ordering restarts with the next
                // key: an empty string sorts before any name, and Categories itself is exempt from
                // the order.
                EXPECT_EQ(pairs, 1) << "Categories come first";
                ASSERT_TRUE(element->hasTagName("array"));
                for (auto* category : element->getChildIterator())
                {
                    EXPECT_TRUE(kCategories.count(category->getAllSubText()) == 1) << category->getAllSubText();
                    categoriesUsed.insert(category->getAllSubText());
                }
                previousKey = {};
                continue;
            }
            // Recorded so that each file is checked to carry both foreign keys.
            if (kForeignKeys.count(key) == 1)
            {
                EXPECT_TRUE(element->hasTagName("real")) << key;
                foreignKeys.insert(key);
                continue;
            }
            auto* p = parameterNamed(key);
            ASSERT_NE(p, nullptr) << "unknown key " << key;
            // Parameters with a destination group or the stored-by-label flag are written as
            // <string>, all others as <real>.
            const bool byText = p->destinationGroup != nullptr || (p->flags & ZeloraDSP::kFlagStoredByLabel) != 0;
            ASSERT_EQ(element->getTagName(), byText ? "string" : "real") << key;
            if (p->destinationGroup != nullptr)
            {
                const auto& list = p->destinationGroup->destinations;
                EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                                        [&](const auto& d) { return juce::String(d.name) == value; }))
                    << key << " = " << value;
            }
            else if (byText)
            {
                // A label must survive the round trip text to value and back unchanged.
                const float index = p->stringToIntValue(value.toRawUTF8());
                EXPECT_EQ(juce::String(p->stringFromValue(index)), value) << key;
            }
            else
            {
                const double number = value.getDoubleValue();
                // Both bounds are inclusive.
                EXPECT_TRUE(number >= p->min && number <= p->max) << key << " = " << value;
            }
        }
        // Without the key, the loop above would have no Categories element to check for first
        // place.
        EXPECT_TRUE(text.contains("<key>Categories</key>")) << "every preset has a category";
        EXPECT_EQ(foreignKeys, kForeignKeys);
    }
    // Across all files, every allowed category is used at least once.
    EXPECT_EQ(categoriesUsed, kCategories);
}

// The foreign keys are read past: every file loads as it would without them.
TEST_F(FactoryPresetsTest, ForeignKeysChangeNothing)
{
    PresetParser parser;
    const auto defaultState = host.tree.copyState();
    int files = 0;
    for (int i = 0; i < zip->getNumEntries(); ++i)
    {
        if (zip->getEntry(i)->filename.endsWithChar('/'))
            continue;
        SCOPED_TRACE(zip->getEntry(i)->filename.toStdString());
        const auto text = entryText(i);
        auto without = text;
        for (const auto& key : kForeignKeys)
        {
            // Cuts from the key through the first "</real>" after it, both kept, which takes the
            // key and its value when the value follows directly; replace then removes every copy
            // of that exact text.
            const auto pair = without.fromFirstOccurrenceOf("<key>" + key + "</key>", true, false)
                                  .upToFirstOccurrenceOf("</real>", true, false);
            ASSERT_TRUE(pair.isNotEmpty()) << key;
            without = without.replace(pair, "");
        }
        // Proves something was actually cut.
        ASSERT_NE(without, text);
        juce::XmlDocument withKeys(text), withoutKeys(without);
        // Both documents are applied to the same default state, so any difference can come only
        // from the foreign keys.
        const auto a = parser.valueTreeFromPreset(defaultState, &withKeys, &host.parameters);
        const auto b = parser.valueTreeFromPreset(defaultState, &withoutKeys, &host.parameters);
        EXPECT_TRUE(a.state.isEquivalentTo(b.state));
        // Rules out the case where parsing applied nothing, which would make the two results equal
        // trivially.
        EXPECT_FALSE(a.state.isEquivalentTo(defaultState));
        ++files;
    }
    EXPECT_EQ(files, 165);
}

// Loaded through the preset manager, as the plug-in loads them.
TEST_F(FactoryPresetsTest, EveryPresetLoadsAndIsItsOwn)
{
    const auto defaultState = host.tree.copyState();
    TestDelegate delegate(host);
    // The archive file is SmileALot.arpprs, but the current preset's name is expected in capitals.
    PresetManager manager("arpprs", factoryPresetsArchive(), "SmileALot", new PresetParser());
    manager.init(&delegate, nullptr, defaultState);
    ASSERT_NE(manager.currentPreset, nullptr);
    EXPECT_EQ(manager.currentPreset->name, "SMILEALOT");

    // Values are read in parameter-list order, so the vectors of two presets compare parameter by
    // parameter.
    const auto valuesOf = [&host = host]() {
        std::vector<float> values;
        for (auto* p : host.parameters.dspParameters)
            values.push_back(host.value(p->name));
        return values;
    };
    // The first preset of the list is loaded as the baseline that every other preset must differ
    // from; presets flagged as default are skipped below.
    ASSERT_TRUE(manager.setPreset(manager.presets.front()));
    const auto defaults = valuesOf();

    std::map<std::vector<float>, juce::String> seen;
    std::set<int> playModes, patterns;
    std::map<juce::String, int> perPack;
    for (auto* preset : manager.presets)
    {
        if (preset->isDefault())
            continue;
        SCOPED_TRACE(preset->name.toStdString());
        ASSERT_EQ(preset->kind, Preset::kArchivePreset);
        ASSERT_NE(preset->directory, nullptr);
        // Pack names come back in capitals here, unlike the zip folder names in
        // FolderEntriesComeBeforeTheirFiles.
        ++perPack[preset->directory->name];
        manager.setPreset(preset);
        const auto values = valuesOf();
        EXPECT_NE(values, defaults) << "differs from DEFAULT";
        // emplace fails when another preset already had the same values, and `where` then names
        // that preset.
        const auto [where, fresh] = seen.emplace(values, preset->name);
        EXPECT_TRUE(fresh) << "same values as " << where->second;
        playModes.insert(static_cast<int>(host.value("PlayMode")));
        patterns.insert(static_cast<int>(host.value("Pattern")));
    }
    EXPECT_EQ(perPack, (std::map<juce::String, int>{{"FACTORY", 150}, {"BRAKKON", 15}}));
    // Play modes and patterns are collected from the parameter values each preset leaves behind.
    EXPECT_EQ(playModes.size(), 20u) << "every play mode";
    EXPECT_GE(patterns.size(), 48u) << "most of the 63 patterns";
}
} // namespace
