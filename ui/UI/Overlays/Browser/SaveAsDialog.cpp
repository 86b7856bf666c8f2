/*
 * Collects a name and categories for saving a preset. The name field and a category selector are
 * prefilled from the selected preset, and SAVE is enabled only while the name is non-empty. SAVE
 * or Return hands both to the delegate and hides the dialog, while CANCEL only hides it. resized
 * lays everything out in four equal rows inside a box that covers the middle half of the width and
 * 0.4 of the height.
 */
#include "UI/Overlays/Browser/SaveAsDialog.h"

#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"
#include "Preset/Preset.h"

SaveAsDialog::SaveAsDialog(SaveAsDialogDelegate* saveDelegate) : delegate(saveDelegate)
{
    categoriesSelector = new CategoriesSelector(true);
    addAndMakeVisible(categoriesSelector);

    titleLabel = new juce::Label({}, "Save preset as...");
    titleLabel->setJustificationType(juce::Justification::centred);
    titleLabel->setLookAndFeel(&buttonLookAndFeel);
    addAndMakeVisible(titleLabel);

    nameEditor = new juce::TextEditor();
    nameEditor->setTextToShowWhenEmpty("ENTER PRESET NAME...", juce::Colours::grey);
    // Selecting everything on focus lets typing replace a prefilled name in one go.
    nameEditor->setSelectAllWhenFocused(true);
    nameEditor->setColour(juce::TextEditor::backgroundColourId, Zelora::background.brighter(0.04f));
    nameEditor->setColour(juce::TextEditor::outlineColourId, juce::Colours::white);
    nameEditor->setColour(juce::TextEditor::focusedOutlineColourId, Zelora::blue);
    nameEditor->onTextChange = [this] { updateSaveButton(); };
    // Return goes through saveAs, so an empty name is ignored there just as it is for the disabled
    // SAVE button.
    nameEditor->onReturnKey = [this] { saveAs(); };
    addAndMakeVisible(nameEditor);

    saveButton = new juce::TextButton("SAVE");
    cancelButton = new juce::TextButton("CANCEL");
    for (auto* button : {saveButton, cancelButton})
    {
        colourButton(*button, Zelora::blue);
        button->setLookAndFeel(&buttonLookAndFeel);
        addAndMakeVisible(button);
    }
    // Only CANCEL's on-state text turns grey; SAVE keeps the colours set for both buttons.
    cancelButton->setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    saveButton->onClick = [this] { saveAs(); };
    cancelButton->onClick = [this] { setVisible(false); };
    // The field starts empty, so SAVE starts disabled.
    updateSaveButton();
}

SaveAsDialog::~SaveAsDialog()
{
    // The look-and-feel is a member of this dialog, so each child is detached from it before being
    // deleted.
    for (juce::Component* child :
         {(juce::Component*)titleLabel, (juce::Component*)saveButton, (juce::Component*)cancelButton})
    {
        child->setLookAndFeel(nullptr);
        delete child;
    }
    delete nameEditor;
    delete categoriesSelector;
}

void SaveAsDialog::setSelectedPreset(Preset* preset)
{
    // For DEFAULT or null, the name and categories already typed or selected stay as they are.
    if (preset == nullptr || preset->isDefault())
        return;
    nameEditor->setText(preset->name, true);
    // The change notification arrives later; the button follows the text now.
    updateSaveButton();
    // Replaces the selector's selection with the preset's categories.
    categoriesSelector->selectCategories(preset->categories);
}

void SaveAsDialog::saveAs()
{
    const auto name = nameEditor->getText();
    // An empty name leaves the dialog open and sends nothing.
    if (delegate == nullptr || name.isEmpty())
        return;
    // The selector's selection is read at this moment, so later clicks do not affect this save.
    delegate->onSavePresetAs(name, categoriesSelector->selected);
    setVisible(false);
}

void SaveAsDialog::updateSaveButton()
{
    saveButton->setEnabled(nameEditor->getText().isNotEmpty());
}

void SaveAsDialog::resized()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    // Example for 800 by 600: the box is (200, 180, 400, 240), u is 60 and l is 6. The title is at
    // y 183, the name at y 243, the selector at y 309 and 42 high, and the buttons at y 363, each
    // 197 wide, with CANCEL at x 403.
    box = {0.25f * W, 0.3f * H, 0.5f * W, 0.4f * H};
    const float u = box.getHeight() / 4.0f;
    const float l = 0.1f * u;
    const float x = box.getX();
    const float y = box.getY();
    const float w = box.getWidth();

    titleLabel->setBounds(truncated(x, y + l / 2.0f, w, u - l));
    nameEditor->setBounds(truncated(x, y + u + l / 2.0f, w, u - l));
    auto font = Zelora::getFontLight();
    font.setHeight(0.75f * u);
    nameEditor->setFont(font);
    nameEditor->applyFontToAllText(font);
    // The selector arranges its buttons for the box width before it receives its bounds.
    categoriesSelector->processButtonPositions(w);
    categoriesSelector->setBounds(truncated(x, y + 2.0f * u + 1.5f * l, w, u - 3.0f * l));
    saveButton->setBounds(truncated(x, y + 3.0f * u + l / 2.0f, 0.5f * w - l / 2.0f, u - l));
    cancelButton->setBounds(truncated(x + 0.5f * w + l / 2.0f, y + 3.0f * u + l / 2.0f, 0.5f * w - l / 2.0f, u - l));
}

void SaveAsDialog::visibilityChanged()
{
    if (!isVisible())
        return;
    // toFront(false) raises the dialog without taking the focus, so the name field can take it
    // next.
    toFront(false);
    nameEditor->grabKeyboardFocus();
}
