// The preset browser over a real preset manager (factory archive and a few
// user presets in a private home), driven through its own handlers against
// a recording delegate.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Palette.h"
#include "UI/Overlays/Browser/PresetBrowser.h"
#include "gui/Overlays/OverlayRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using OverlayTestSupport::pumpMessages;
using TestSupport::pixelNear;
using TestSupport::render;

// Eight tag labels whose order fixes the tag button indices the tests click and read: 0 is
// "Straight", 2 "Glitchy", 5 "FX", 6 "MIDI Trigger". Both selectors are checked to hold one button
// per entry.
const std::vector<juce::String> kCategories{"Straight",   "Syncopated", "Glitchy",      "Evolving",
                                            "Polyphonic", "FX",         "MIDI Trigger", "Template"};

// Writes down every call, with the number of selected preset rows at the
// moment of the call.
class RecordingBrowserDelegate : public PresetBrowserDelegate
{
public:
    // Keeps a reference to the browser so each recorded call can also record the preset list's
    // selection at that moment. The fixture declares the browser before the delegate, so the
    // browser is built first and destroyed last.
    explicit RecordingBrowserDelegate(PresetBrowser& b) : browser(b) {}

    // Dereferences the directory, so the browser must never pass null here; test 124 checks that
    // clearing the selection makes no call at all.
    void onPresetDirectorySelected(PresetDirectory* d) override { note("directory " + d->name); }
    void onPresetSelected(Preset* p) override { note("preset " + p->name); }
    void onSavePreset() override { note("save"); }
    void onSavePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        note("save as " + name + " [" + join(categories) + "]");
    }
    void onDeletePreset() override
    {
        // Recorded before the hook runs, so the selection count saved with "delete" is the one at
        // the moment the browser sends it, before any refresh the hook does.
        note("delete");
        if (onDelete)
            onDelete();
    }
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override
    {
        note("categories [" + join(categories) + "]");
    }
    void onSearchStringChanged(juce::String text) override { note("search '" + text + "'"); }
    // Reads the flag when the call arrives, so "on" or "off" shows whether the browser set it
    // before telling the delegate.
    void onPresetFav(Preset* p) override { note("fav " + p->name + (p->favourite ? " on" : " off")); }

    // Filled in step with selectedPresetRows, one entry per call. Clearing only this vector, as
    // the arrow test does, makes the two differ in length, so the tests read selectedPresetRows
    // only through back().
    std::vector<std::string> calls;
    std::vector<int> selectedPresetRows;
    // Optional hook run after a delete is recorded, where a test plays the editor's part. When it
    // is empty, a delete is only recorded.
    std::function<void()> onDelete;

private:
    // Joins in the given order with bare commas, so "[fx,midi trigger]" also checks the order. An
    // empty list gives "[]".
    static juce::String join(const std::vector<juce::String>& list)
    {
        juce::StringArray a;
        for (const auto& s : list)
            a.add(s);
        return a.joinIntoString(",");
    }
    void note(const juce::String& call)
    {
        calls.push_back(call.toStdString());
        selectedPresetRows.push_back(browser.presetsList->getNumSelectedRows());
    }
    PresetBrowser& browser;
};

class PresetBrowserTest : public ::testing::Test
{
protected:
    // Three user presets with their tags: two tags, one tag and none. The tests find them and
    // expect them in calls by their upper-case names. Setup sends the delegate nothing: the first
    // test expects its own selection as the only call.
    void SetUp() override
    {
        rig.start({{"Bass Line", {"straight", "glitchy"}}, {"My Lead", {"fx"}}, {"Zed", {}}});
        browser.setDelegate(&delegate);
        browser.setBounds(0, 0, 900, 500);
        browser.setDirectories(rig.manager->directories);
        // USER lists BASS LINE, MY LEAD and ZED as rows 0, 1 and 2, and the row numbers in the
        // tests depend on this.
        show("USER");
    }

    // What the editor does when a directory is chosen: the manager filters,
    // the browser gets the list.
    void show(const juce::String& directory) { browser.setPresets(rig.presetsOf(directory)); }

    // The second argument picks user presets (true) over factory ones (false). After a delete the
    // lookup gives null, which the delete test checks.
    Preset* user(const juce::String& name) const { return rig.preset(name, true); }
    // The tests treat a negative index as "not in the current list", for a factory preset under
    // USER and for nullptr too.
    int row(PresetObject* object) const { return browser.presetsModel->getIndexOfElement(object); }
    int directoryRow(const juce::String& name) const
    {
        return browser.directoriesModel->getIndexOfElement(rig.directory(name));
    }
    // triggerClick posts its click as a message, so the messages must be pumped before the click's
    // effects can be checked.
    void click(juce::Button& button)
    {
        button.triggerClick();
        pumpMessages();
    }
    // Fails the test if save and delete ever disagree, then still returns save's state, so each
    // test reads both buttons through one value.
    bool userButtonsEnabled() const
    {
        EXPECT_EQ(browser.saveButton->isEnabled(), browser.deleteButton->isEnabled());
        return browser.saveButton->isEnabled();
    }

    // Declared first, so it is in effect before the rig and browser are built and ends only after
    // they are destroyed.
    TestSupport::ScopedWindowHeight size{360.0f};
    OverlayTestSupport::PresetRig rig;
    // False keeps the pack info panel hidden. The layout test built with true shows it taking the
    // left part.
    PresetBrowser browser{kCategories, false};
    // Declared last, so it is destroyed first and the browser is never left holding a freed
    // delegate during teardown.
    RecordingBrowserDelegate delegate{browser};
};

TEST_F(PresetBrowserTest, ADirectoryClickDeselectsThePresetRowsFirst)
{
    // Row 1 is MY LEAD. Selecting a row through the list reaches the delegate as a preset
    // selection.
    browser.presetsList->selectRow(1);
    ASSERT_EQ(delegate.calls, (std::vector<std::string>{"preset MY LEAD"}));

    browser.directoriesList->selectRow(directoryRow("FACTORY"));
    EXPECT_EQ(delegate.calls.back(), "directory FACTORY");
    // Zero selected rows when the directory call arrives: the browser clears the preset list
    // before it reports the directory.
    EXPECT_EQ(delegate.selectedPresetRows.back(), 0);
}

TEST_F(PresetBrowserTest, SelectingADirectorySelectsItsRowOnce)
{
    PresetDirectory unlisted(PackInfo::kPack, "ELSEWHERE");
    // A directory that is not listed, and then null, both leave no row selected and make no call.
    browser.setSelectedDirectory(&unlisted);
    browser.setSelectedDirectory(nullptr);
    EXPECT_EQ(browser.directoriesList->getNumSelectedRows(), 0);

    browser.setSelectedDirectory(rig.directory("USER"));
    // Selecting a directory that is already selected a second time makes no second call.
    browser.setSelectedDirectory(rig.directory("USER"));
    EXPECT_EQ(browser.directoriesList->getLastRowSelected(), directoryRow("USER"));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"directory USER"}));
}

TEST_F(PresetBrowserTest, ArrowsWrapAndStartFromTheEnds)
{
    // USER shows BASS LINE, MY LEAD, ZED.
    Preset* factory = rig.preset("SMILEALOT", false);
    // The factory preset is not in the USER list, so it stands for an "absent" starting point.
    ASSERT_NE(factory, nullptr);
    struct Case
    {
        const char* name;
        Preset* from;
        bool next;
        const char* selected;
    };
    // Wrap and fallback, traced: next from ZED (row 2) goes to row 0, BASS LINE. Previous from
    // BASS LINE (row 0) goes to row 2, ZED. From null or an unlisted preset, next starts at the
    // first row and previous at the last.
    for (const auto& c :
         {Case{"next", user("BASS LINE"), true, "MY LEAD"}, Case{"next from the last", user("ZED"), true, "BASS LINE"},
          Case{"next from an absent preset", factory, true, "BASS LINE"},
          Case{"next from none", nullptr, true, "BASS LINE"}, Case{"previous", user("ZED"), false, "MY LEAD"},
          Case{"previous from the first", user("BASS LINE"), false, "ZED"},
          Case{"previous from an absent preset", factory, false, "ZED"},
          Case{"previous from none", nullptr, false, "ZED"}})
    {
        SCOPED_TRACE(c.name);
        // Makes the list's selection match the starting preset, or clears it when that preset is
        // unlisted or null.
        if (row(c.from) >= 0)
            browser.presetsList->selectRow(row(c.from));
        else
            browser.presetsList->deselectAllRows();
        // Setting up the selection above makes its own call, so clearing here leaves only the
        // arrow's result to check.
        delegate.calls.clear();
        c.next ? browser.nextPreset(c.from) : browser.previousPreset(c.from);
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{std::string("preset ") + c.selected}));
        EXPECT_EQ(browser.presetsList->getLastRowSelected(), row(user(c.selected)));
    }
}

TEST_F(PresetBrowserTest, ArrowsSelectNothingInAnEmptyList)
{
    // The manager's search text filters what show() hands over. Here it matches nothing, so the
    // list has zero rows.
    rig.manager->searchText = "no such preset";
    show("USER");
    ASSERT_EQ(browser.presetsModel->getNumRows(), 0);
    browser.nextPreset(nullptr);
    browser.previousPreset(rig.preset("SMILEALOT", false));
    // With zero rows, neither arrow selects or reports anything, whatever the starting preset.
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(browser.presetsList->getNumSelectedRows(), 0);
}

TEST_F(PresetBrowserTest, DownInTheListSelectsTheNextRow)
{
    browser.presetsList->selectRow(0);
    // A true return means the list used the key. Moving down from row 0 selects row 1, and both
    // selections are reported.
    EXPECT_TRUE(browser.presetsList->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(browser.presetsList->getLastRowSelected(), 1);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"preset BASS LINE", "preset MY LEAD"}));
}

TEST_F(PresetBrowserTest, AStarSetsTheFlagThenTellsTheDelegate)
{
    // The row component is cast to reach its star button. A null result would mean the row is not
    // a BrowserListBoxItem.
    auto* item = dynamic_cast<BrowserListBoxItem*>(browser.presetsList->getComponentForRowNumber(row(user("ZED"))));
    ASSERT_NE(item, nullptr);
    click(*item->button);
    EXPECT_TRUE(user("ZED")->favourite);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"fav ZED on"}));

    // The favourites list loses it at the next refresh once it is off again.
    show("FAVOURITES");
    ASSERT_EQ(browser.presetsModel->getNumRows(), 1);
    item = dynamic_cast<BrowserListBoxItem*>(browser.presetsList->getComponentForRowNumber(0));
    ASSERT_NE(item, nullptr);
    click(*item->button);
    EXPECT_EQ(delegate.calls.back(), "fav ZED off");
    // Turning the star off does not remove the row by itself. Only the next list from show()
    // leaves ZED out.
    show("FAVOURITES");
    EXPECT_EQ(browser.presetsModel->getNumRows(), 0);
}

TEST_F(PresetBrowserTest, SearchSendsTheWholeTextOnEveryKeystroke)
{
    for (auto c : {'l', 'e', 'a'})
    {
        // Each typed key reports the whole text so far. Clearing with notification on then reports
        // the empty string.
        browser.searchBar->keyPressed(juce::KeyPress(c, 0, (juce::juce_wchar)c));
        pumpMessages();
    }
    browser.searchBar->setText({}, true);
    pumpMessages();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"search 'l'", "search 'le'", "search 'lea'", "search ''"}));
}

TEST_F(PresetBrowserTest, TagsSendTheFullLowerCaseList)
{
    auto& tags = browser.categoriesSelector->buttons;
    ASSERT_EQ(tags.size(), kCategories.size());
    // FX on, MIDI Trigger on, FX off, FX on again. The list keeps the order of clicks, not tag
    // order, so FX that was added again goes last.
    click(*tags[5]);
    click(*tags[6]);
    click(*tags[5]);
    click(*tags[5]);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"categories [fx]", "categories [fx,midi trigger]",
                                                        "categories [midi trigger]", "categories [midi trigger,fx]"}));
}

TEST_F(PresetBrowserTest, FactoryPresetsDisableSaveAndDeleteUserPresetsEnableThem)
{
    // ALL lists user and factory presets together, so both kinds can be selected.
    show("ALL");
    PresetDirectory elsewhere(PackInfo::kUser, {});
    // A user preset in a directory the browser was never given; the unique_ptr keeps it alive for
    // the whole loop.
    std::unique_ptr<Preset> unlisted(Preset::MakeUserPreset({}, "UNLISTED", &elsewhere, {}));
    // Nothing is selected yet, so save and delete start disabled.
    EXPECT_FALSE(userButtonsEnabled());
    struct Case
    {
        const char* name;
        Preset* preset;
        bool enabled;
    };
    for (const auto& c :
         {Case{"user", user("MY LEAD"), true}, Case{"factory", rig.preset("SMILEALOT", false), false},
          Case{"user again", user("ZED"), true}, Case{"none", nullptr, false}, Case{"user", user("BASS LINE"), true},
          // Not in any list the browser was given: never read.
          Case{"unlisted user preset", unlisted.get(), false}})
    {
        SCOPED_TRACE(c.name);
        // The cases go from user to factory to user to none, so each change both enables and
        // disables the buttons.
        browser.setSelectedPreset(c.preset);
        EXPECT_EQ(userButtonsEnabled(), c.enabled);
    }
}

// With a search on, the list handed over leaves DEFAULT out and no
// directory lists it as its own; the manager owns it, so selecting it (as
// the editor does when the host restores it) clears the previous preset's
// tag outlines. A preset the manager does not own, already freed, is still
// never read.
TEST_F(PresetBrowserTest, TheManagersDefaultIsReadOutsideEveryListAnUnownedPresetIsNot)
{
    // Gives the browser the manager, which the test relies on for DEFAULT to be recognised while
    // no list it was given contains it.
    browser.setPresetManager(rig.manager.get());
    // A tag counts as outlined when its off-state text colour is white. The result has one entry
    // per tag in kCategories order.
    const auto outlined = [this] {
        std::vector<bool> on;
        for (auto* tag : browser.categoriesSelector->buttons)
            on.push_back(tag->findColour(juce::TextButton::textColourOffId) == juce::Colours::white);
        return on;
    };
    // Indices 0 and 2 are Straight and Glitchy, BASS LINE's tags.
    const std::vector<bool> bassTags{true, false, true, false, false, false, false, false}; // straight, glitchy
    const std::vector<bool> none(kCategories.size(), false);

    auto* bass = user("BASS LINE");
    auto* defaultPreset = rig.preset("DEFAULT", false);
    ASSERT_NE(defaultPreset, nullptr);
    ASSERT_TRUE(defaultPreset->isDefault());
    // The browser is given only BASS LINE, so DEFAULT is in no list it has.
    browser.setPresets({bass}); // what a search for "bass" leaves
    browser.setSelectedPreset(bass);
    ASSERT_EQ(outlined(), bassTags);
    ASSERT_TRUE(userButtonsEnabled());

    browser.setSelectedPreset(defaultPreset);
    EXPECT_EQ(outlined(), none);
    EXPECT_FALSE(userButtonsEnabled());
    // The pack panel shows DEFAULT's own directory info, which the browser reaches through the
    // manager.
    EXPECT_EQ(browser.packInfoView->shownInfo, &defaultPreset->directory->packInfo);

    browser.setSelectedPreset(bass);
    PresetDirectory elsewhere(PackInfo::kUser, {});
    std::unique_ptr<Preset> gone(Preset::MakeUserPreset({}, "GONE", &elsewhere, {"fx"}));
    // The address is kept and the object freed. The checks below show that the outlines and pack
    // info stay BASS LINE's and only the buttons turn off.
    Preset* const stale = gone.get();
    gone.reset();
    browser.setSelectedPreset(stale);
    EXPECT_EQ(outlined(), bassTags);
    EXPECT_FALSE(userButtonsEnabled());
    EXPECT_EQ(browser.packInfoView->shownInfo, &rig.directory("USER")->packInfo);
}

TEST_F(PresetBrowserTest, SelectingAPresetShowsItEverywhere)
{
    auto* bass = user("BASS LINE");
    // One call selects the row, reports it, outlines its tags, shows its directory's pack info and
    // fills the save-as dialog.
    browser.setSelectedPreset(bass);
    EXPECT_EQ(browser.presetsList->getLastRowSelected(), row(bass));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"preset BASS LINE"}));
    // Already the selected row: not selected (nor loaded) again.
    browser.setSelectedPreset(bass);
    EXPECT_EQ(delegate.calls.size(), 1u);

    auto& tags = browser.categoriesSelector->buttons;
    EXPECT_EQ(tags[0]->findColour(juce::TextButton::textColourOffId), juce::Colours::white); // straight
    EXPECT_EQ(tags[2]->findColour(juce::TextButton::textColourOffId), juce::Colours::white); // glitchy
    // FX (index 5) is not a BASS LINE tag, so its off colour is transparent.
    EXPECT_EQ(tags[5]->findColour(juce::TextButton::textColourOffId), juce::Colours::transparentBlack);
    EXPECT_EQ(browser.packInfoView->shownInfo, &rig.directory("USER")->packInfo);
    EXPECT_EQ(browser.saveAsDialog->nameEditor->getText(), "BASS LINE");
    EXPECT_EQ(browser.saveAsDialog->categoriesSelector->selected, (std::vector<juce::String>{"straight", "glitchy"}));
}

TEST_F(PresetBrowserTest, AConfirmedDeleteDeselectsFirstAndLeavesSaveAndDeleteDisabled)
{
    // The editor's part: delete the loaded preset, refresh the lists, select
    // what the manager now requests (nothing).
    delegate.onDelete = [this] {
        // Deletes the manager's current preset, refreshes USER and then selects what the manager
        // requests, in that order, as the editor would.
        rig.manager->deletePreset(rig.manager->currentPreset);
        show("USER");
        browser.setSelectedPreset(rig.manager->requestedPreset);
    };
    auto* lead = user("MY LEAD");
    // Makes MY LEAD the manager's current preset so the hook's delete removes it.
    rig.manager->setPreset(lead);
    browser.setSelectedPreset(lead);
    ASSERT_TRUE(userButtonsEnabled());

    // DELETE only opens the confirm dialog in delete mode. The delegate hears nothing until the
    // action button is clicked.
    click(*browser.deleteButton);
    EXPECT_TRUE(browser.confirmDialog->isVisible());
    EXPECT_EQ(browser.confirmDialog->action, ConfirmDialog::kDelete);
    click(*browser.confirmDialog->actionButton);

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"preset MY LEAD", "delete"}));
    // Zero selected rows when "delete" arrives, so the browser deselects before it reports the
    // delete.
    EXPECT_EQ(delegate.selectedPresetRows.back(), 0);
    EXPECT_FALSE(browser.confirmDialog->isVisible());
    EXPECT_EQ(user("MY LEAD"), nullptr);
    EXPECT_FALSE(userButtonsEnabled());

    // Only a user preset brings them back.
    browser.setSelectedPreset(user("ZED"));
    EXPECT_TRUE(userButtonsEnabled());
}

TEST_F(PresetBrowserTest, AConfirmedSaveTellsTheDelegate)
{
    browser.setSelectedPreset(user("ZED"));
    click(*browser.saveButton);
    EXPECT_EQ(browser.confirmDialog->action, ConfirmDialog::kSave);
    // The confirm dialog's text for a save, checked word for word.
    EXPECT_EQ(browser.confirmDialog->messageLabel->getText(), "Are your sure you want to overwrite this preset?");
    click(*browser.confirmDialog->actionButton);
    EXPECT_EQ(delegate.calls.back(), "save");
    EXPECT_TRUE(userButtonsEnabled());

    click(*browser.deleteButton);
    // Cancelling the delete dialog reports nothing, so the last call is still "save".
    click(*browser.confirmDialog->cancelButton);
    EXPECT_EQ(delegate.calls.back(), "save");
}

TEST_F(PresetBrowserTest, SaveAs)
{
    auto& dialog = *browser.saveAsDialog;
    browser.setSelectedPreset(user("MY LEAD"));
    // Opening the dialog shows the selected preset's name.
    click(*browser.saveAsButton);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.nameEditor->getText(), "MY LEAD");

    // CANCEL tells nobody.
    click(*dialog.cancelButton);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"preset MY LEAD"}));

    // "DEFAULT" keeps the previous name and tags.
    show("ALL");
    // Selecting DEFAULT leaves the dialog's name and tags (MY LEAD, fx) as they were.
    browser.setSelectedPreset(rig.preset("DEFAULT", false));
    EXPECT_EQ(dialog.nameEditor->getText(), "MY LEAD");
    EXPECT_EQ(dialog.categoriesSelector->selected, (std::vector<juce::String>{"fx"}));

    // An empty name disables SAVE and Return.
    click(*browser.saveAsButton);
    dialog.nameEditor->setText({}, true);
    pumpMessages();
    EXPECT_FALSE(dialog.saveButton->isEnabled());
    // Return on an empty name keeps the dialog open and reports nothing.
    dialog.nameEditor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages();
    EXPECT_TRUE(dialog.isVisible());

    // An existing name goes through without a question; Return saves.
    dialog.nameEditor->setText("My Lead", true);
    // Tag 0 (straight) is added after the fx taken from MY LEAD, hence "[fx,straight]".
    click(*dialog.categoriesSelector->buttons[0]);
    dialog.nameEditor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(browser.confirmDialog->isVisible());
    EXPECT_EQ(delegate.calls.back(), "save as My Lead [fx,straight]");
}

TEST_F(PresetBrowserTest, WithoutADelegateOnlyTheBrowserChanges)
{
    // With no delegate, every action below still changes the browser. The end state is no selected
    // row, after the directory click and the confirmed delete, and disabled buttons.
    browser.setDelegate(nullptr);
    browser.setSelectedPreset(user("ZED"));
    browser.nextPreset(user("ZED"));
    browser.directoriesList->selectRow(directoryRow("ALL"));
    click(*browser.deleteButton);
    click(*browser.confirmDialog->actionButton);
    click(*browser.categoriesSelector->buttons[1]);
    browser.searchBar->setText("x", true);
    pumpMessages();
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(browser.presetsList->getNumSelectedRows(), 0);
    EXPECT_FALSE(userButtonsEnabled());
}

TEST_F(PresetBrowserTest, DoneHidesAndShowingBringsTheDialogsUp)
{
    browser.setVisible(true);
    click(*browser.doneButton);
    EXPECT_FALSE(browser.isVisible());
    // Showing the browser again puts the dialogs on top of its children: save-as topmost, then
    // confirm, then the preset list.
    browser.setVisible(true);
    const int count = browser.getNumChildComponents();
    EXPECT_EQ(browser.getChildComponent(count - 1), browser.saveAsDialog);
    EXPECT_EQ(browser.getChildComponent(count - 2), browser.confirmDialog);
    EXPECT_EQ(browser.getChildComponent(count - 3), browser.presetsList);
}

TEST_F(PresetBrowserTest, ChildrenAndColours)
{
    EXPECT_FALSE(browser.packInfoView->isVisible());
    EXPECT_TRUE(browser.categoriesSelector->isVisible());
    EXPECT_EQ(browser.searchBar->getTextToShowWhenEmpty(), "SEARCH...");
    std::vector<juce::String> texts;
    for (auto* b : {browser.saveButton, browser.saveAsButton, browser.deleteButton, browser.doneButton})
        texts.push_back(b->getButtonText());
    EXPECT_EQ(texts, (std::vector<juce::String>{"SAVE", "SAVE AS...", "DELETE", "DONE"}));
    EXPECT_EQ(browser.saveAsButton->findColour(juce::TextButton::textColourOnId), Zelora::blue);
    EXPECT_EQ(browser.deleteButton->findColour(juce::TextButton::textColourOnId), Zelora::red);
    EXPECT_EQ(browser.doneButton->findColour(juce::TextButton::textColourOnId), juce::Colours::grey);
    // The preset list background is the palette background at 70% opacity.
    EXPECT_EQ(browser.presetsList->findColour(juce::ListBox::backgroundColourId), Zelora::background.withAlpha(0.7f));
    EXPECT_EQ(browser.saveAsDialog->categoriesSelector->buttons.size(), kCategories.size());
    EXPECT_FALSE(browser.confirmDialog->isVisible());
    EXPECT_FALSE(browser.saveAsDialog->isVisible());
}

TEST_F(PresetBrowserTest, LayoutWithTheProductCategories)
{
    // R 900 x 500: m 15, H 445; the tags need 4 rows in the left column.
    EXPECT_EQ(browser.searchBar->getBounds(), juce::Rectangle<int>(7, 7, 885, 41));
    // Four tag rows fill the left column below the directory list.
    EXPECT_EQ(browser.categoriesSelector->rows.size(), 4u);
    EXPECT_EQ(browser.directoriesList->getBounds(), juce::Rectangle<int>(7, 56, 300, 192));
    EXPECT_EQ(browser.presetsList->getBounds(), juce::Rectangle<int>(322, 56, 570, 388));
    EXPECT_EQ(browser.categoriesSelector->getBounds(), juce::Rectangle<int>(7, 256, 300, 188));
    EXPECT_EQ(browser.presetsList->getRowHeight(), 44);

    const float g = CommonLookAndFeel::getHorizontalMargin();
    // Each button gets a quarter of the 900 width (225), less the margin g and 3.75. Button i
    // starts at 7 + 225 i, so button 3 (DONE) is at x 682.
    const int buttonWidth = (int)((225.0f - g) - 3.75f);
    const std::vector<juce::TextButton*> buttons{browser.saveButton, browser.saveAsButton, browser.deleteButton,
                                                 browser.doneButton};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buttons[(size_t)i]->getBounds(), juce::Rectangle<int>(7 + 225 * i, 452, buttonWidth, 40)) << i;
    // Both dialogs cover the whole browser.
    EXPECT_EQ(browser.confirmDialog->getBounds(), browser.getLocalBounds());
    EXPECT_EQ(browser.saveAsDialog->getBounds(), browser.getLocalBounds());
}

TEST(PresetBrowserLayoutTest, WithoutCategoriesTheDirectoryListReachesTheButtons)
{
    TestSupport::ScopedWindowHeight size{360.0f};
    PresetBrowser browser({}, false);
    browser.setBounds(0, 0, 900, 500);
    // With no categories the selector is hidden and has no buttons in either place.
    EXPECT_FALSE(browser.categoriesSelector->isVisible());
    EXPECT_TRUE(browser.categoriesSelector->buttons.empty());
    EXPECT_TRUE(browser.saveAsDialog->categoriesSelector->buttons.empty());
    // n = 0: 0.89 H - m / 2 high, like the preset list.
    EXPECT_EQ(browser.directoriesList->getHeight(), 388);
    EXPECT_EQ(browser.directoriesList->getHeight(), browser.presetsList->getHeight());
}

TEST(PresetBrowserLayoutTest, ThePackPanelTakesTheLeftThirdWhenShown)
{
    TestSupport::ScopedWindowHeight size{360.0f};
    PresetBrowser browser({"FX"}, true);
    browser.setBounds(0, 0, 1000, 500);
    EXPECT_TRUE(browser.packInfoView->isVisible());
    // The pack panel takes the left part of 1000 and the working area starts at 300.
    EXPECT_EQ(browser.packInfoView->getBounds(), juce::Rectangle<int>(7, 7, 285, 485));
    // Working area from L = 300, W = 700.
    EXPECT_EQ(browser.searchBar->getBounds(), juce::Rectangle<int>(307, 7, 685, 41));
    EXPECT_EQ(browser.saveButton->getX(), 307);
    // DONE is three quarter-widths of 700 (175 each) from SAVE: 307 + 525 = 832.
    EXPECT_EQ(browser.doneButton->getX(), 307 + 525);
}

TEST_F(PresetBrowserTest, RowsAndPanelPixels)
{
    browser.setVisible(true);
    browser.directoriesList->selectRow(directoryRow("USER"));
    browser.presetsList->selectRow(1);
    const auto image = render(browser);
    // The saved picture is drawn over the background colour. The probes use the image rendered
    // without it.
    EXPECT_TRUE(TestSupport::savePicture(render(browser, Zelora::background), "preset-browser"));

    // Rows at the right end of the preset list (x 880), 44 high from y 56.
    const int x = 880;
    // Row centres at y 78, 122 and 166. Row 1 is selected, so it is blue and its neighbours are
    // slightly brightened background, within 1 per channel.
    EXPECT_TRUE(pixelNear(image, x, 56 + 22, Zelora::background.brighter(0.04f), 1));
    EXPECT_TRUE(pixelNear(image, x, 56 + 44 + 22, Zelora::blue, 1));
    EXPECT_TRUE(pixelNear(image, x, 56 + 88 + 22, Zelora::background.brighter(0.04f), 1));
    browser.presetsList->deselectAllRows();
    const auto unselected = render(browser);
    // Once deselected, row 1 shows a brighter shade (0.08) than rows 0 and 2 (0.04).
    EXPECT_TRUE(pixelNear(unselected, x, 56 + 44 + 22, Zelora::background.brighter(0.08f), 1));
    // The panel between the lists.
    EXPECT_TRUE(pixelNear(image, 314, 300, Zelora::blue.darker(2.0f).withAlpha(0.9f), 2));
}

// The overlay area of the editor window (header and keyboard excluded) at
// its default, smallest and largest sizes, with each dialog open once.
TEST_F(PresetBrowserTest, PicturesAtTheEditorSizes)
{
    struct Size
    {
        int windowWidth, windowHeight;
    };
    browser.setVisible(true);
    browser.directoriesList->selectRow(directoryRow("USER"));
    // Selects BASS LINE so the save-as dialog opens with a name and tags.
    browser.setSelectedPreset(user("BASS LINE"));
    for (const auto& size : {Size{1400, 590}, Size{700, 295}, Size{1680, 708}})
    {
        TestSupport::ScopedWindowHeight height((float)size.windowHeight);
        // The overlay height is the window height less 85/360 of it: 590 gives 450.69, rounded to
        // 451; 295 gives 225; 708 gives 541.
        const int areaHeight = juce::roundToInt((float)size.windowHeight * (1.0f - 85.0f / 360.0f));
        browser.setBounds(0, 0, size.windowWidth, areaHeight);
        const auto name = juce::String(size.windowWidth) + "x" + juce::String(areaHeight);

        // Closes any dialog left open so the base picture shows only the browser.
        browser.confirmDialog->setVisible(false);
        browser.saveAsDialog->setVisible(false);
        auto image = render(browser, Zelora::background);
        EXPECT_TRUE(TestSupport::savePicture(image, "preset-browser-" + name));
        // Probes the panel at 35% of the width less one, halfway down; at 1400 x 451 that is (489,
        // 225), within 2 per channel.
        EXPECT_TRUE(pixelNear(image, (int)(0.35f * (float)size.windowWidth) - 1, areaHeight / 2,
                              Zelora::background.overlaidWith(Zelora::blue.darker(2.0f).withAlpha(0.9f)), 2));

        // Each dialog is opened, pictured and cancelled, so both are closed before the next size.
        click(*browser.saveAsButton);
        EXPECT_TRUE(TestSupport::savePicture(render(browser, Zelora::background), "preset-browser-save-as-" + name));
        click(*browser.saveAsDialog->cancelButton);
        click(*browser.deleteButton);
        EXPECT_TRUE(TestSupport::savePicture(render(browser, Zelora::background), "preset-browser-delete-" + name));
        click(*browser.confirmDialog->cancelButton);
    }
}
} // namespace
