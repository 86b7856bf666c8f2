// The preset browser end to end: clicks and text in the browser and the
// header, through the editor frame, into the real preset manager, files in
// a private home, and back into the browser's lists.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "Preset/AppProperties.h"
#include "Preset/PresetParser.h"
#include "UI/Overlays/Browser/BrowserListBoxItem.h"
#include "gui/Editor/EditorRig.h"
#include "support/Pictures.h"

namespace
{
using namespace ArpParameterIndex;
using EditorRig::Rig;

// Each test starts from an open editor whose preset browser is already showing, on the rig's
// private home, so every saved, deleted or starred preset lands in files that this fixture alone
// reads back.
class EditorBrowser : public ::testing::Test
{
protected:
    EditorBrowser()
    {
        // The editor only exists once the rig is opened, and the tick runs before the header's
        // preset click opens the browser; the pump then lets the browser's posted work finish
        // before the test body looks at its lists.
        rig.open();
        rig.tick();
        rig.editor->header->onPresetClick(); // the browser opens
        EditorRig::pump();
    }

    PresetManager& manager() { return *rig.processor->getPresetManager(); }
    PresetBrowser& browser() { return rig.browser(); }

    void click(juce::Button& button)
    {
        // JUCE's triggerClick posts the click rather than running it at once, so without the pump
        // the assertion after a click would see the state before it.
        button.triggerClick();
        EditorRig::pump();
    }

    // "SAVE AS...", the name typed, the dialog's tags clicked, its "SAVE".
    void saveAs(const juce::String& name, std::vector<int> tags = {})
    {
        // The dialog is reached before "SAVE AS..." shows it. Tags still on from an earlier save
        // are switched off first, so only the given indices end up on: after a save with {0, 5},
        // saveAs("X", {1}) clicks 0 and 5 off, then 1 on. Each index must be below the selector's
        // button count. The last pump delivers the toggle and text notifications before "SAVE"
        // reads the dialog.
        auto& dialog = *browser().saveAsDialog;
        click(*browser().saveAsButton);
        dialog.nameEditor->setText(name, true);
        for (auto* tag : dialog.categoriesSelector->buttons)
            if (tag->getToggleState())
                click(*tag);
        for (int tag : tags)
            click(*dialog.categoriesSelector->buttons[static_cast<size_t>(tag)]);
        EditorRig::pump();
        click(*dialog.saveButton);
    }

    juce::File userFile(const juce::String& fileName)
    {
        // The file keeps the name as typed, not as shown: userFile("My Groove") is "My
        // Groove.arpprs" while the preset is listed as "MY GROOVE".
        return rig.home.userPresets().getChildFile(fileName + ".arpprs");
    }

    // The plain value a preset file stores for a parameter.
    float storedValue(const juce::File& file, int index)
    {
        // The file is parsed over a copy of the live state, so the processor is left as it is. The
        // value is that of the state child whose "id" is the host parameter's paramID.
        juce::XmlDocument document(PresetParser::readDocumentText(file));
        auto data = manager().parser->valueTreeFromPreset(rig.processor->getTreeState().copyState(), &document,
                                                          rig.processor->getKernel()->getParameters());
        const auto id = rig.processor->hostParameter(index)->paramID;
        return static_cast<float>(data.state.getChildWithProperty("id", id).getProperty("value"));
    }

    std::vector<Preset*> shown() const
    {
        std::vector<Preset*> list;
        // The list is the browser model's items, read through the header's own browser; each item
        // is taken to be a Preset.
        for (auto* object : rig.editor->header->presetBrowser->presetsModel->items)
            list.push_back(static_cast<Preset*>(object));
        return list;
    }

    Preset* selected()
    {
        // A row of -1 (nothing selected) or one past the model's items gives nullptr rather than
        // an out-of-range read.
        const int row = browser().presetsList->getLastRowSelected();
        const auto list = shown();
        return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)] : nullptr;
    }

    Preset* find(const juce::String& name, bool user)
    {
        // This searches every preset the manager holds, not only those the list shows, and the
        // user flag tells a user preset from a factory preset with the same name.
        for (auto* p : manager().presets)
            if (p->name == name && p->isUser() == user)
                return p;
        return nullptr;
    }

    bool userButtonsEnabled()
    {
        // Save and delete must agree; if they do not, the expectation fails and save's state is
        // returned anyway.
        EXPECT_EQ(browser().saveButton->isEnabled(), browser().deleteButton->isEnabled());
        return browser().saveButton->isEnabled();
    }

    juce::String alertText() { return rig.editor->header->overlays->alertOverlay->messageLabel->getText(); }

    Rig rig;
};

TEST_F(EditorBrowser, SaveAsWritesTheFileAndSelectsThePresetJustSaved)
{
    TestSupport::savePicture(TestSupport::render(*rig.editor), "editor-browser-open");
    struct Case
    {
        const char* typed;
        const char* preset;
        std::vector<int> tags;
        std::vector<juce::String> categories;
    };
    // Tag indices map to categories in the selector's order: 0 is "straight", 5 "fx", 7
    // "template"; an empty list writes no categories.
    const Case cases[] = {
        {"My Groove", "MY GROOVE", {0, 5}, {"straight", "fx"}},
        // A name that another preset carries: the user preset just written
        // stays, whatever sorts first under that name.
        {"default", "DEFAULT", {}, {}},
        {"smilealot", "SMILEALOT", {7}, {"template"}},
    };
    // The gate rises by 7 before each save, giving 18, 25 and 32, so each case stores a value no
    // earlier case wrote and a file or sound left over from before would fail the checks.
    float gate = 11.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        gate += 7.0f;
        rig.set(kGate, gate);
        saveAs(c.typed, c.tags);

        const auto file = userFile(c.typed);
        ASSERT_TRUE(file.existsAsFile());
        auto categories = manager().parser->categoriesFromFile(file);
        // Both lists are sorted, so only the set of categories counts, not the order in which the
        // file holds them.
        std::sort(categories.begin(), categories.end());
        auto expected = c.categories;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(categories, expected);

        auto* preset = manager().currentPreset;
        ASSERT_NE(preset, nullptr);
        EXPECT_TRUE(preset->isUser());
        EXPECT_EQ(preset->name, c.preset);
        EXPECT_EQ(manager().requestedPreset, preset);
        EXPECT_FALSE(manager().presetModified.load());
        EXPECT_EQ(selected(), preset);
        EXPECT_TRUE(userButtonsEnabled());
        // The sound on screen is the one saved, not another preset's.
        EXPECT_FLOAT_EQ(rig.get(kGate), gate);
        EXPECT_FLOAT_EQ(storedValue(file, kGate), gate);
        // The preset button's text is checked only after a tick, which is when the header picks up
        // the current preset.
        rig.tick();
        EXPECT_EQ(rig.editor->header->presetButton->getButtonText(), c.preset);
    }
}

TEST_F(EditorBrowser, SaveAsksFirstThenOverwritesTheCurrentPreset)
{
    rig.set(kGate, 20.0f);
    saveAs("Keeper", {1});
    rig.set(kGate, 70.0f);

    // "Keeper" was saved with tag 1, "syncopated", and plain Save writes that same category again
    // with the new gate of 70.
    click(*browser().saveButton);
    ASSERT_TRUE(browser().confirmDialog->isVisible());
    EXPECT_FLOAT_EQ(storedValue(userFile("Keeper"), kGate), 20.0f) << "nothing written before the answer";

    click(*browser().confirmDialog->actionButton);
    EXPECT_FLOAT_EQ(storedValue(userFile("Keeper"), kGate), 70.0f);
    EXPECT_EQ(manager().parser->categoriesFromFile(userFile("Keeper")), std::vector<juce::String>{"syncopated"});
    ASSERT_NE(manager().currentPreset, nullptr);
    EXPECT_EQ(manager().currentPreset->name, "KEEPER");
    EXPECT_EQ(selected(), manager().currentPreset);
}

TEST_F(EditorBrowser, SaveAsOverAUserPresetReplacesItWithoutAsking)
{
    rig.set(kGate, 20.0f);
    saveAs("Keeper");
    rig.set(kGate, 75.0f);
    // A name that differs only in case goes to the same preset: the folder still holds one file,
    // the list one "KEEPER", and no confirmation is asked.
    saveAs("keeper");

    EXPECT_FALSE(browser().confirmDialog->isVisible());
    EXPECT_FLOAT_EQ(storedValue(userFile("Keeper"), kGate), 75.0f);
    EXPECT_EQ(rig.home.userPresets().getNumberOfChildFiles(juce::File::findFiles), 1) << "one file, not two";
    const auto list = shown();
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](Preset* p) { return p->name == "KEEPER"; }), 1);
}

TEST_F(EditorBrowser, DeleteRemovesTheFileAndDisablesSaveAndDelete)
{
    saveAs("Gone");
    ASSERT_TRUE(userFile("Gone").existsAsFile());
    ASSERT_TRUE(userButtonsEnabled());

    // Delete asks first as well; only the confirm dialog's action button removes the file.
    click(*browser().deleteButton);
    ASSERT_TRUE(browser().confirmDialog->isVisible());
    click(*browser().confirmDialog->actionButton);

    EXPECT_FALSE(userFile("Gone").exists());
    EXPECT_FALSE(userButtonsEnabled());
    EXPECT_EQ(manager().currentPreset, nullptr);
    EXPECT_EQ(find("GONE", true), nullptr);
    for (auto* p : shown())
        EXPECT_NE(p->name, "GONE");
    rig.tick(); // the refresh the manager asked for finds nothing stale
    EXPECT_FALSE(userButtonsEnabled());
}

TEST_F(EditorBrowser, SearchAndCategoriesFilterTheList)
{
    const auto all = shown().size();
    ASSERT_GT(all, 3u);

    // Preset names are upper case, so the lower-case search "smile" matching "SMILE" shows that
    // the search ignores case; clearing it brings back the full count.
    browser().searchBar->setText("smile", true);
    EditorRig::pump();
    ASSERT_FALSE(shown().empty());
    EXPECT_LT(shown().size(), all);
    for (auto* p : shown())
        EXPECT_TRUE(p->name.contains("SMILE")) << p->name;
    browser().searchBar->setText({}, true);
    EditorRig::pump();
    EXPECT_EQ(shown().size(), all);

    // The tags are the design's eight categories, in order; without a pack
    // panel the search bar starts at the browser's left edge.
    EXPECT_FALSE(browser().packInfoView->isVisible());
    EXPECT_LT(browser().searchBar->getX(), browser().getWidth() / 10);
    auto& tags = browser().categoriesSelector->buttons;
    ASSERT_EQ(tags.size(), 8u);
    EXPECT_EQ(tags[6]->getButtonText(), "MIDI TRIGGER");
    // Tag 1 is "syncopated"; clicking it again deselects it and restores the unfiltered list.
    click(*tags[1]);
    EXPECT_EQ(manager().selectedCategories, std::vector<juce::String>{"syncopated"});
    ASSERT_FALSE(shown().empty());
    for (auto* p : shown())
        EXPECT_NE(std::find(p->categories.begin(), p->categories.end(), "syncopated"), p->categories.end()) << p->name;
    click(*tags[1]);
    EXPECT_EQ(shown().size(), all);
}

// The host restores a state saved on DEFAULT while a search, which leaves
// DEFAULT out of the list, is on: the next refresh selects DEFAULT, and the
// tags of the preset before it lose their outlines.
TEST_F(EditorBrowser, DefaultRestoredUnderASearchClearsTheTagOutlines)
{
    // The state is captured while DEFAULT is loaded, so restoring it later asks for DEFAULT.
    ASSERT_TRUE(manager().setPreset("DEFAULT", true));
    juce::MemoryBlock savedOnDefault;
    rig.processor->getStateInformation(savedOnDefault);

    // Tags 0 and 2 are outlined for the current preset, which gives the expected pattern of true
    // at positions 0 and 2.
    saveAs("Qwerty Walk", {0, 2});
    browser().searchBar->setText("qwerty", true);
    EditorRig::pump();
    ASSERT_EQ(shown(), std::vector<Preset*>{manager().currentPreset});
    // A tag counts as outlined when its off-state text colour is white.
    const auto outlined = [this] {
        std::vector<bool> on;
        for (auto* tag : browser().categoriesSelector->buttons)
            on.push_back(tag->findColour(juce::TextButton::textColourOffId) == juce::Colours::white);
        return on;
    };
    ASSERT_EQ(outlined(), (std::vector<bool>{true, false, true, false, false, false, false, false}));

    // Restoring only records DEFAULT as the requested preset; the browser list is still filtered
    // by "qwerty".
    rig.processor->setStateInformation(savedOnDefault.getData(), static_cast<int>(savedOnDefault.getSize()));
    ASSERT_NE(manager().requestedPreset, nullptr);
    ASSERT_TRUE(manager().requestedPreset->isDefault());
    // The next refresh of the list: here a keystroke that keeps the search on.
    browser().searchBar->setText("qwert", true);
    EditorRig::pump();
    for (auto* p : shown())
        ASSERT_FALSE(p->isDefault());
    EXPECT_EQ(outlined(), std::vector<bool>(8, false));
    EXPECT_FALSE(userButtonsEnabled());
}

TEST_F(EditorBrowser, ArrowsLoadTheNextAndPreviousPresetOfTheList)
{
    const auto list = shown();
    ASSERT_GT(list.size(), 2u);
    auto* start = manager().requestedPreset;
    const auto at = std::find(list.begin(), list.end(), start) - list.begin();

    click(*rig.editor->header->nextButton);
    // The next preset wraps around: when the starting preset is the list's last, the expected one
    // is list[0].
    const auto next = list[static_cast<size_t>(at + 1) % list.size()];
    EXPECT_EQ(manager().currentPreset, next);
    EXPECT_EQ(selected(), next);
    click(*rig.editor->header->previousButton);
    EXPECT_EQ(manager().currentPreset, start);
    rig.tick();
    EXPECT_EQ(rig.editor->header->presetButton->getButtonText(), start->name);
}

TEST_F(EditorBrowser, AStarIsWrittenToTheSettingsFile)
{
    // A row on screen: the one of the loaded preset.
    const int row = browser().presetsList->getLastRowSelected();
    ASSERT_GE(row, 0);
    // Only a row that has a component on screen has a star button, hence the selected row of the
    // loaded preset.
    auto* item = dynamic_cast<BrowserListBoxItem*>(browser().presetsList->getComponentForRowNumber(row));
    ASSERT_NE(item, nullptr);
    auto* preset = shown()[static_cast<size_t>(row)];
    click(*item->button);
    EXPECT_TRUE(preset->favourite);
    // The settings file stores "directory/name", with an empty directory part when the preset has
    // none. The private home starts with no stars, so this line is the file's whole content.
    const auto line = (preset->directory != nullptr ? preset->directory->name : juce::String()) + "/" + preset->name;
    EXPECT_EQ(AppProperties().retrieveFavoritePresets(), line + "\n");

    // The favourites directory lists it.
    for (auto* d : manager().directories)
        if (d->name == "FAVOURITES")
            rig.editor->onPresetDirectorySelected(d);
    EXPECT_EQ(shown(), std::vector<Preset*>{preset});
}

TEST_F(EditorBrowser, RefusedSavesAndDeletesShowTheAlertWithTheName)
{
    saveAs("Victim");
    ASSERT_TRUE(userFile("Victim").existsAsFile());

    // A regular file where the presets folder was: nothing can be written.
    ASSERT_TRUE(rig.home.userPresets().deleteRecursively());
    ASSERT_TRUE(rig.home.userPresets().replaceWithText("not a folder"));

    saveAs("Nope");
    auto& alert = *rig.editor->header->overlays->alertOverlay;
    EXPECT_TRUE(alert.isVisible());
    EXPECT_TRUE(alertText().contains("\"NOPE\"")) << alertText();
    TestSupport::savePicture(TestSupport::render(*rig.editor), "editor-refused-save");
    EXPECT_FALSE(browser().isVisible());
    EXPECT_EQ(find("NOPE", true), nullptr);
    // A refused save leaves the previous preset current, and the alert quotes the upper-case name.
    EXPECT_EQ(manager().currentPreset->name, "VICTIM");

    // The refused save closed the browser, so the alert is hidden by hand and the browser reopened
    // before trying the delete.
    alert.setVisible(false);
    rig.editor->header->onPresetClick();
    EditorRig::pump();
    click(*browser().deleteButton);
    click(*browser().confirmDialog->actionButton);
    EXPECT_TRUE(alert.isVisible());
    EXPECT_TRUE(alertText().contains("\"VICTIM\"")) << alertText();
}

TEST(EditorFavourites, StarsOfTwoInstancesOnOneHomeAreBothKept)
{
    // Rig a has its own home; processor b and editorB are made while a exists, so both use the
    // same settings file.
    Rig a;
    a.open();
    // B lives in A's home.
    auto b = ProcessorRig::makeProcessor();
    auto editorB = std::make_unique<MidiEditor>(*b, new TestSupport::EditorTestDesign(), new ContainerBuilder());

    // Only factory presets are starred here, so a user preset with the same name is never picked.
    const auto presetOf = [](PresetManager& m, const juce::String& name) {
        for (auto* p : m.presets)
            if (p->name == name && !p->isUser())
                return p;
        return static_cast<Preset*>(nullptr);
    };
    const auto star = [&](MidiEditor& editor, const juce::String& name, bool on) {
        auto* p = presetOf(*editor.presetManager, name);
        ASSERT_NE(p, nullptr) << name;
        p->setIsFavorite(on); // what the browser's star does, then it tells the header
        editor.header->onPresetFav(p);
    };
    const auto favourites = [](PresetManager& m) {
        juce::StringArray names;
        for (auto* p : m.presets)
            if (p->favourite)
                names.add(p->name);
        names.sort(false);
        return names.joinIntoString(",");
    };
    // Directory prefixes are stripped and the names sorted, so the file can be compared with
    // favourites(); an empty file gives "".
    const auto inFile = [] {
        auto lines = juce::StringArray::fromLines(AppProperties().retrieveFavoritePresets().trim());
        for (auto& line : lines)
            line = line.fromFirstOccurrenceOf("/", false, false);
        lines.removeEmptyStrings();
        lines.sort(false);
        return lines.joinIntoString(",");
    };

    auto& managerA = *a.processor->getPresetManager();
    auto& managerB = *b->getPresetManager();
    // X, Y and Z are the first three factory presets of A that are neither user nor DEFAULT.
    const auto names = [&] {
        std::vector<juce::String> list;
        for (auto* p : managerA.presets)
            if (!p->isUser() && !p->isDefault() && list.size() < 3)
                list.push_back(p->name);
        return list;
    }();
    ASSERT_EQ(names.size(), 3u);
    const auto x = names[0], y = names[1], z = names[2];

    star(*a.editor, x, true);
    star(*editorB, y, true);
    // B's star on Y keeps A's star on X in the file, and B's manager shows both, so each instance
    // reads the file back when a star changes.
    EXPECT_EQ(inFile(), x + "," + y);
    EXPECT_EQ(favourites(managerB), x + "," + y);

    // Closing A writes nothing stale over B's star.
    a.close();
    // A is closed and its processor destroyed, and the file still holds both stars afterwards.
    a.processor.reset();
    EXPECT_EQ(inFile(), x + "," + y);

    // B takes both stars off; a new instance stars Z: only Z is left.
    star(*editorB, x, false);
    star(*editorB, y, false);
    EXPECT_EQ(inFile(), "");
    // A fresh processor for A, on the same home, reads the now empty favourites.
    a.processor = ProcessorRig::makeProcessor();
    a.open();
    // This instance still believes in Y (as one that read the file earlier would).
    auto* staleY = presetOf(*a.processor->getPresetManager(), y);
    // Y is forced on in memory, so if the next write were taken from memory instead of the file, Y
    // would come back; the file and this manager holding only Z show it does not.
    if (!staleY->favourite)
        staleY->setIsFavorite(true);
    star(*a.editor, z, true);
    EXPECT_EQ(inFile(), z);
    EXPECT_EQ(favourites(*a.processor->getPresetManager()), z);

    // The editor was built on *b, so it is destroyed before the processor.
    editorB.reset();
    b.reset();
}
} // namespace
