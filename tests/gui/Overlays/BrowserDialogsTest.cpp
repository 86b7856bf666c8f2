// The preset browser's dialogs: the delete / overwrite question and the
// save-as dialog.

#include <memory>

#include <gtest/gtest.h>

#include "LookAndFeel/Palette.h"
#include "UI/Overlays/Browser/ConfirmDialog.h"
#include "UI/Overlays/Browser/SaveAsDialog.h"
#include "gui/Overlays/OverlayRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using OverlayTestSupport::pumpMessages;
using TestSupport::pixelNear;
using TestSupport::render;

// Records each confirmed action in order, so tests can check both how many there were and which.
struct RecordingConfirm : ConfirmDialogDelegate
{
    void onConfirm(ConfirmDialog::Action action) override { actions.push_back(action); }
    std::vector<ConfirmDialog::Action> actions;
};

// Keeps the name and the categories of each save in two vectors, indexed by call.
struct RecordingSaveAs : SaveAsDialogDelegate
{
    void onSavePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        names.push_back(name);
        categoryLists.push_back(categories);
    }
    std::vector<juce::String> names;
    std::vector<std::vector<juce::String>> categoryLists;
};

void click(juce::Button& button)
{
    // JUCE's triggerClick delivers the click asynchronously, so messages are pumped before the
    // caller checks the result.
    button.triggerClick();
    pumpMessages();
}

class ConfirmDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.setBounds(0, 0, 600, 400);
        dialog.setVisible(true);
    }
    RecordingConfirm delegate;
    // The delegate is declared first, so it exists before the dialog is given its address and is
    // destroyed after it.
    ConfirmDialog dialog{&delegate};
};

TEST_F(ConfirmDialogTest, TextsAndColoursOfBothActions)
{
    // The default action is delete. setActionButton changes the message, the text and the text
    // colour together, and switching back restores all three.
    EXPECT_EQ(dialog.action, ConfirmDialog::kDelete);
    EXPECT_EQ(dialog.messageLabel->getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ(dialog.actionButton->getButtonText(), "DELETE");
    EXPECT_EQ(dialog.actionButton->findColour(juce::TextButton::textColourOnId), Zelora::red);
    EXPECT_EQ(dialog.cancelButton->getButtonText(), "CANCEL");
    EXPECT_EQ(dialog.cancelButton->findColour(juce::TextButton::textColourOnId), juce::Colours::grey);
    for (auto* button : {dialog.actionButton, dialog.cancelButton})
    {
        // Both buttons share the same background colours; only their text colours differ.
        EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId), Zelora::background.brighter(0.04f));
        EXPECT_EQ(button->findColour(juce::TextButton::buttonOnColourId), Zelora::background);
    }

    dialog.setActionButton(ConfirmDialog::kSave);
    EXPECT_EQ(dialog.action, ConfirmDialog::kSave);
    EXPECT_EQ(dialog.messageLabel->getText(), "Are your sure you want to overwrite this preset?");
    EXPECT_EQ(dialog.actionButton->getButtonText(), "SAVE");
    EXPECT_EQ(dialog.actionButton->findColour(juce::TextButton::textColourOnId), Zelora::blue);

    dialog.setActionButton(ConfirmDialog::kDelete);
    EXPECT_EQ(dialog.actionButton->getButtonText(), "DELETE");
    EXPECT_EQ(dialog.actionButton->findColour(juce::TextButton::textColourOnId), Zelora::red);
}

TEST_F(ConfirmDialogTest, Layout)
{
    // box (180, 160, 240, 80); e 40, f 4, g 2.
    EXPECT_EQ(dialog.box, juce::Rectangle<float>(180.0f, 160.0f, 240.0f, 80.0f));
    // The box is centred: (600 - 240) / 2 = 180 and (400 - 80) / 2 = 160. The label is 40 - 2 = 38
    // high. Each button is 40 - 4 = 36 high with its bottom on the box's bottom at 240, and (240 -
    // 4) / 2 = 118 wide. The cancel button starts at 180 + 118 + 4 = 302.
    EXPECT_EQ(dialog.messageLabel->getBounds(), juce::Rectangle<int>(180, 160, 240, 38));
    EXPECT_EQ(dialog.actionButton->getBounds(), juce::Rectangle<int>(180, 204, 118, 36));
    EXPECT_EQ(dialog.cancelButton->getBounds(), juce::Rectangle<int>(302, 204, 118, 36));
}

TEST_F(ConfirmDialogTest, TheActionTellsTheDelegateAndHides)
{
    dialog.setActionButton(ConfirmDialog::kSave);
    click(*dialog.actionButton);
    // The action reports the current action once, kSave here, and hides the dialog.
    EXPECT_EQ(delegate.actions, (std::vector<ConfirmDialog::Action>{ConfirmDialog::kSave}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ConfirmDialogTest, CancelOnlyHides)
{
    click(*dialog.cancelButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(delegate.actions.empty());
}

TEST_F(ConfirmDialogTest, WithoutADelegateTheActionDoesNothing)
{
    ConfirmDialog alone(nullptr);
    alone.setBounds(0, 0, 600, 400);
    alone.setVisible(true);
    // With a null delegate the action button neither reports nor hides; the dialog stays visible.
    click(*alone.actionButton);
    EXPECT_TRUE(alone.isVisible());
}

TEST_F(ConfirmDialogTest, DimsTheBrowserAndDrawsTheBox)
{
    const auto image = render(dialog);
    // Outside the box the dialog lays half-alpha background over the window. The box grows by a
    // tenth on each side, 24 pixels across and 8 down, so x = 165 is inside it and x = 150 is
    // outside; tolerance 2.
    EXPECT_TRUE(pixelNear(image, 60, 60, Zelora::background.withAlpha(0.5f), 2));
    // The box grown by a tenth: (156, 152, 288, 96), over the dimming.
    EXPECT_TRUE(pixelNear(image, 165, 200, Zelora::blue.darker(2.0f), 2));
    EXPECT_TRUE(pixelNear(image, 150, 200, Zelora::background.withAlpha(0.5f), 2));
    EXPECT_TRUE(TestSupport::savePicture(render(dialog, Zelora::blue.darker(2.0f)), "confirm-dialog"));
}

class SaveAsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The categories are set before layout, so the selector has three tag buttons in this
        // order.
        dialog.categoriesSelector->setCategories({"Straight", "FX", "Glitchy"});
        dialog.setBounds(0, 0, 600, 400);
        dialog.setVisible(true);
    }

    void type(const juce::String& text)
    {
        // The second argument asks for a change message, which arrives asynchronously. Pumping
        // lets the dialog update the save button before the checks.
        dialog.nameEditor->setText(text, true);
        pumpMessages();
    }
    void pressReturn()
    {
        // Return goes straight to the editor's keyPressed, then the queued messages are run.
        dialog.nameEditor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        pumpMessages();
    }

    TestSupport::ScopedWindowHeight size{360.0f};
    RecordingSaveAs delegate;
    SaveAsDialog dialog{&delegate};
    PresetDirectory user{PackInfo::kUser, {}};
    // A user preset with the name "MY LEAD" and lower-case tags, alongside a preset in the kAll
    // directory built on a bare "Parameters" tree.
    std::unique_ptr<Preset> lead{Preset::MakeUserPreset({}, "MY LEAD", &user, {"fx", "glitchy"})};
    PresetDirectory all{PackInfo::kAll, {}};
    Preset defaultPreset{juce::ValueTree("Parameters"), &all};
};

TEST_F(SaveAsDialogTest, TextsAndLayout)
{
    EXPECT_EQ(dialog.titleLabel->getText(), "Save preset as...");
    EXPECT_EQ(dialog.nameEditor->getTextToShowWhenEmpty(), "ENTER PRESET NAME...");
    EXPECT_EQ(dialog.saveButton->getButtonText(), "SAVE");
    EXPECT_EQ(dialog.cancelButton->getButtonText(), "CANCEL");
    EXPECT_EQ(dialog.nameEditor->findColour(juce::TextEditor::outlineColourId), juce::Colours::white);
    EXPECT_EQ(dialog.nameEditor->findColour(juce::TextEditor::focusedOutlineColourId), Zelora::blue);

    // box (150, 120, 300, 160); u 40, l 4.
    EXPECT_EQ(dialog.titleLabel->getBounds(), juce::Rectangle<int>(150, 122, 300, 36));
    EXPECT_EQ(dialog.nameEditor->getBounds(), juce::Rectangle<int>(150, 162, 300, 36));
    EXPECT_EQ(dialog.categoriesSelector->getBounds(), juce::Rectangle<int>(150, 206, 300, 28));
    EXPECT_EQ(dialog.saveButton->getBounds(), juce::Rectangle<int>(150, 242, 148, 36));
    EXPECT_EQ(dialog.cancelButton->getBounds(), juce::Rectangle<int>(302, 242, 148, 36));
    EXPECT_FLOAT_EQ(dialog.nameEditor->getFont().getHeight(), 30.0f);
    // The tags share one row across the box.
    EXPECT_EQ(dialog.categoriesSelector->rows.size(), 1u);
    // The bounds are relative to the selector, so the last tag's right edge at 300 means the row
    // spans the full width.
    EXPECT_EQ(dialog.categoriesSelector->buttons[2]->getRight(), 300);
}

TEST_F(SaveAsDialogTest, AnEmptyNameDisablesSaveAndReturn)
{
    EXPECT_FALSE(dialog.saveButton->isEnabled());
    // With an empty name, Return, a click and a direct saveAs() all report nothing, and the dialog
    // stays open.
    pressReturn();
    click(*dialog.saveButton);
    dialog.saveAs();
    EXPECT_TRUE(delegate.names.empty());
    EXPECT_TRUE(dialog.isVisible());

    type("a");
    EXPECT_TRUE(dialog.saveButton->isEnabled());
    type("");
    EXPECT_FALSE(dialog.saveButton->isEnabled());
}

TEST_F(SaveAsDialogTest, ReturnAndSaveHandOnTheNameExactlyAsTyped)
{
    for (const juce::String& name :
         {juce::String("my Lead"), juce::String::fromUTF8(" d\xc3\xa9j\xc3\xa0/vu\" .x "), juce::String("MY LEAD")})
    {
        // Each Return hides the dialog, so it is shown again before each name. The names must come
        // through without trimming, case change or filtering, even one equal to an existing
        // preset's.
        dialog.setVisible(true);
        type(name);
        pressReturn();
        EXPECT_FALSE(dialog.isVisible());
    }
    dialog.setVisible(true);
    type("Pad");
    click(*dialog.saveButton);
    EXPECT_EQ(delegate.names,
              (std::vector<juce::String>{"my Lead", juce::String::fromUTF8(" d\xc3\xa9j\xc3\xa0/vu\" .x "), "MY LEAD",
                                         "Pad"}));
}

TEST_F(SaveAsDialogTest, TagsGoOnlyWithTheSave)
{
    click(*dialog.categoriesSelector->buttons[1]);
    click(*dialog.categoriesSelector->buttons[0]);
    EXPECT_TRUE(delegate.names.empty());
    type("Arp");
    click(*dialog.saveButton);
    // Tag clicks alone save nothing; the save hands the lower-case tag names.
    EXPECT_EQ(delegate.categoryLists, (std::vector<std::vector<juce::String>>{{"fx", "straight"}}));
}

TEST_F(SaveAsDialogTest, CancelTellsNobodyAndKeepsTheName)
{
    type("Draft");
    click(*dialog.cancelButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(delegate.names.empty());
    // Cancel leaves the typed name in the editor for the next opening.
    EXPECT_EQ(dialog.nameEditor->getText(), "Draft");
}

TEST_F(SaveAsDialogTest, ASelectedPresetPrefillsAllButDefault)
{
    dialog.setSelectedPreset(lead.get());
    EXPECT_EQ(dialog.nameEditor->getText(), "MY LEAD");
    EXPECT_TRUE(dialog.saveButton->isEnabled());
    // The preset's lower-case tags switch on the buttons shown as FX and Glitchy, and Straight
    // stays off.
    EXPECT_EQ(dialog.categoriesSelector->selected, (std::vector<juce::String>{"fx", "glitchy"}));
    EXPECT_FALSE(dialog.categoriesSelector->buttons[0]->getToggleState());
    EXPECT_TRUE(dialog.categoriesSelector->buttons[1]->getToggleState());
    EXPECT_TRUE(dialog.categoriesSelector->buttons[2]->getToggleState());

    dialog.setSelectedPreset(&defaultPreset);
    // Neither the default preset nor nullptr changes anything: the previous name and tags remain.
    dialog.setSelectedPreset(nullptr);
    EXPECT_EQ(dialog.nameEditor->getText(), "MY LEAD");
    EXPECT_EQ(dialog.categoriesSelector->selected, (std::vector<juce::String>{"fx", "glitchy"}));
    EXPECT_TRUE(dialog.categoriesSelector->buttons[1]->getToggleState());
}

TEST_F(SaveAsDialogTest, Picture)
{
    dialog.setSelectedPreset(lead.get());
    pumpMessages();
    const auto image = render(dialog, Zelora::blue.darker(2.0f));
    EXPECT_TRUE(TestSupport::savePicture(image, "save-as-dialog"));
    // The expected dimming is the half-alpha background laid over the colour the dialog was
    // rendered on.
    const auto dimmed = Zelora::blue.darker(2.0f).overlaidWith(Zelora::background.withAlpha(0.5f));
    EXPECT_TRUE(pixelNear(image, 40, 40, dimmed, 2));
}
} // namespace
