/*
 * Builds and runs the preset browser overlay: directory and preset lists, an optional pack info
 * panel, category tags, a search bar and four buttons, with two dialogs stacked above them. It
 * owns every child and both list models. It forwards search text, selections, favourite toggles,
 * category changes, confirmations and save-as requests to its delegate. New state comes back
 * through the setters.
 */
#include "UI/Overlays/Browser/PresetBrowser.h"

#include <algorithm>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"
#include "Preset/PresetManager.h"

PresetBrowser::PresetBrowser(std::vector<juce::String> categoryNames, bool shouldShowPackInfo)
    : showPackInfo(shouldShowPackInfo), categories(std::move(categoryNames))
{
    categoriesSelector = new CategoriesSelector(false);
    packInfoView = new PresetPackInfoView();
    directoriesList = new juce::ListBox();
    presetsList = new juce::ListBox();
    directoriesModel = new BrowserListBoxModel();
    presetsModel = new BrowserListBoxModel();
    searchBar = new juce::TextEditor();
    saveButton = new juce::TextButton("SAVE");
    saveAsButton = new juce::TextButton("SAVE AS...");
    deleteButton = new juce::TextButton("DELETE");
    doneButton = new juce::TextButton("DONE");
    confirmDialog = new ConfirmDialog(this);
    saveAsDialog = new SaveAsDialog(this);

    addChildComponent(packInfoView);
    packInfoView->setVisible(showPackInfo);

    addChildComponent(categoriesSelector);
    // Without categories the tag block stays hidden and has no delegate; resized then lays out
    // zero tag rows.
    if (!categories.empty())
    {
        categoriesSelector->setDelegate(this);
        categoriesSelector->setCategories(categories);
        // The save-as dialog gets its own tags with the same names.
        saveAsDialog->categoriesSelector->setCategories(categories);
        categoriesSelector->setVisible(true);
    }

    searchBar->setColour(juce::TextEditor::backgroundColourId, Zelora::background.brighter(0.04f));
    searchBar->setColour(juce::TextEditor::outlineColourId, Zelora::background);
    searchBar->setColour(juce::TextEditor::focusedOutlineColourId, Zelora::blue);
    searchBar->setTextToShowWhenEmpty("SEARCH...", juce::Colours::grey);
    searchBar->setSelectAllWhenFocused(true);
    // Every edit sends the whole text to the delegate.
    searchBar->onTextChange = [this] {
        if (delegate != nullptr)
            delegate->onSearchStringChanged(searchBar->getText());
    };
    addAndMakeVisible(searchBar);

    for (auto* list : {directoriesList, presetsList})
    {
        list->setColour(juce::ListBox::backgroundColourId, Zelora::background.withAlpha(0.7f));
        list->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, Zelora::blue);
        addAndMakeVisible(list);
    }
    directoriesModel->setDelegate(this);
    presetsModel->setDelegate(this);
    // Both models report to this browser, and onItemSelected tells them apart by the model
    // pointer.
    directoriesList->setModel(directoriesModel);
    presetsList->setModel(presetsModel);

    for (auto* button : {saveButton, saveAsButton, deleteButton, doneButton})
    {
        button->setLookAndFeel(&buttonLookAndFeel);
        button->setColour(juce::TextButton::buttonColourId, Zelora::background.brighter(0.04f));
        button->setColour(juce::TextButton::textColourOnId, Zelora::blue);
        button->setColour(juce::TextButton::buttonOnColourId, Zelora::background);
        addAndMakeVisible(button);
    }
    deleteButton->setColour(juce::TextButton::textColourOnId, Zelora::red);
    doneButton->setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    saveButton->onClick = [this] { showConfirmDialog(ConfirmDialog::kSave); };
    deleteButton->onClick = [this] { showConfirmDialog(ConfirmDialog::kDelete); };
    saveAsButton->onClick = [this] { saveAsDialog->setVisible(true); };
    doneButton->onClick = [this] { setVisible(false); };

    setUserPresetButtonsEnabled(false);
    // Added last, the dialogs sit above the other children when shown.
    addChildComponent(confirmDialog);
    addChildComponent(saveAsDialog);
}

PresetBrowser::~PresetBrowser()
{
    for (auto* button : {saveButton, saveAsButton, deleteButton, doneButton})
    {
        button->setLookAndFeel(nullptr);
        delete button;
    }
    delete saveAsDialog;
    delete confirmDialog;
    // The lists go before their models.
    delete presetsList;
    delete directoriesList;
    delete presetsModel;
    delete directoriesModel;
    delete searchBar;
    delete packInfoView;
    delete categoriesSelector;
}

void PresetBrowser::setDirectories(std::vector<PresetDirectory*> directories)
{
    directoriesModel->setElements(std::vector<PresetObject*>(directories.begin(), directories.end()));
    updatePresetsContent();
}

void PresetBrowser::setPresets(std::vector<Preset*> presets)
{
    presetsModel->setElements(std::vector<PresetObject*>(presets.begin(), presets.end()));
    updatePresetsContent();
}

void PresetBrowser::updatePresetsContent()
{
    // updateContent asks the models again for row counts and row components.
    directoriesList->updateContent();
    presetsList->updateContent();
    presetsList->repaint();
}

void PresetBrowser::setSelectedDirectory(PresetDirectory* directory)
{
    const int row = directoriesModel->getIndexOfElement(directory);
    // Selecting only on a change avoids a repeated selectedRowsChanged round trip for the row
    // already selected; a directory not in the list leaves the selection as it is.
    if (row >= 0 && directoriesList->getLastRowSelected() != row)
        directoriesList->selectRow(row);
}

bool PresetBrowser::isKnown(Preset* preset) const
{
    if (preset == nullptr)
        return false;
    // A preset is known when it is in the shown list, in the manager's list or in any listed
    // directory; only pointers are compared, so an unknown pointer is never dereferenced.
    if (presetsModel->getIndexOfElement(preset) >= 0)
        return true;
    if (presetManager != nullptr)
    {
        const auto& owned = presetManager->presets;
        if (std::find(owned.begin(), owned.end(), preset) != owned.end())
            return true;
    }
    return std::any_of(directoriesModel->items.begin(), directoriesModel->items.end(), [preset](PresetObject* o) {
        const auto& own = static_cast<PresetDirectory*>(o)->presets;
        return std::find(own.begin(), own.end(), preset) != own.end();
    });
}

void PresetBrowser::setSelectedPreset(Preset* preset)
{
    const int row = presetsModel->getIndexOfElement(preset);
    if (row >= 0 && presetsList->getLastRowSelected() != row)
        presetsList->selectRow(row);

    // The preset is dereferenced below only after isKnown has matched it.
    if (!isKnown(preset))
    {
        setUserPresetButtonsEnabled(false);
        return;
    }
    setUserPresetButtonsEnabled(preset->isUser());
    categoriesSelector->highlightCategories(preset->categories);
    packInfoView->fillPackInfo(preset->directory);
    saveAsDialog->setSelectedPreset(preset);
}

void PresetBrowser::nextPreset(Preset* preset)
{
    const int count = presetsModel->getNumRows();
    if (count == 0)
        return;
    const int row = presetsModel->getIndexOfElement(preset);
    // Wraps forward: from the last row, or from a preset not in the list, selection goes to row 0,
    // so with 5 rows, row 4 goes to row 0.
    presetsList->selectRow(row < 0 || row >= count - 1 ? 0 : row + 1);
}

void PresetBrowser::previousPreset(Preset* preset)
{
    const int count = presetsModel->getNumRows();
    if (count == 0)
        return;
    const int row = presetsModel->getIndexOfElement(preset);
    // From row 0 or a preset not in the list, selection goes to the last row, which is row 4 with
    // 5 rows.
    presetsList->selectRow(row <= 0 ? count - 1 : row - 1);
}

void PresetBrowser::onItemSelected(BrowserListBoxModel* model, PresetObject* object, int)
{
    if (model == directoriesModel)
    {
        // A new directory clears the preset selection so no old row stays highlighted.
        presetsList->deselectAllRows();
        if (delegate != nullptr)
            delegate->onPresetDirectorySelected(static_cast<PresetDirectory*>(object));
    }
    else if (model == presetsModel && delegate != nullptr)
        delegate->onPresetSelected(static_cast<Preset*>(object));
}

void PresetBrowser::onPresetFav(Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}

void PresetBrowser::onConfirm(ConfirmDialog::Action action)
{
    if (action == ConfirmDialog::kSave)
    {
        if (delegate != nullptr)
            delegate->onSavePreset();
    }
    else
    {
        presetsList->deselectAllRows();
        // The deleted preset was the loaded one: nothing is left for "SAVE"
        // to overwrite or "DELETE" to delete until a user preset is selected.
        setUserPresetButtonsEnabled(false);
        if (delegate != nullptr)
            delegate->onDeletePreset();
    }
    // Focus returns to the presets list, since the dialog hides right after this call.
    presetsList->toFront(true);
}

void PresetBrowser::onSavePresetAs(juce::String name, std::vector<juce::String> selected)
{
    if (delegate != nullptr)
        delegate->onSavePresetAs(name, selected);
}

void PresetBrowser::onSelectedCategoriesChanged(std::vector<juce::String> selected)
{
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged(selected);
}

void PresetBrowser::setUserPresetButtonsEnabled(bool enabled)
{
    saveButton->setEnabled(enabled);
    deleteButton->setEnabled(enabled);
}

void PresetBrowser::showConfirmDialog(ConfirmDialog::Action action)
{
    confirmDialog->setActionButton(action);
    confirmDialog->setVisible(true);
}

void PresetBrowser::paint(juce::Graphics& g)
{
    const auto R = getLocalBounds().toFloat();
    g.setColour(Zelora::blue.darker(2.0f).withAlpha(0.9f));
    g.fillRoundedRectangle(R, 0.015f * R.getHeight());
}

void PresetBrowser::resized()
{
    Overlay::resized();
    const auto R = contentArea.toFloat();
    // m is a margin of 3% of the content height; each control is inset by m/2.
    const float m = 0.03f * R.getHeight();
    const auto place = [](juce::Component* c, float x, float y, float w, float h) {
        c->setBounds((int)x, (int)y, (int)w, (int)h);
    };

    if (showPackInfo)
        place(packInfoView, R.getX() + m / 2.0f, R.getY() + m / 2.0f, 0.3f * R.getWidth() - m, 0.97f * R.getHeight());

    // With the pack panel shown, the rest starts 30% across; L and W are the left edge and width
    // of what remains.
    const float L = showPackInfo ? R.getX() + 0.3f * R.getWidth() : R.getX();
    const float W = showPackInfo ? R.getWidth() - 0.3f * R.getWidth() : R.getWidth();
    // H is the height above the button strip, which takes the last 11% of the content.
    const float H = 0.89f * R.getHeight();

    place(searchBar, L + m / 2.0f, R.getY() + m / 2.0f, W - m, 0.11f * H - m / 2.0f);
    auto font = Zelora::getFontLight();
    font.setHeight(0.75f * 0.11f * H);
    searchBar->setFont(font);
    // This restyles text already typed, which setFont alone leaves unchanged.
    searchBar->applyFontToAllText(font);

    const float c = 0.35f * W - m;
    // The layout must run before place, because the selector's resized uses these rows.
    const int n = categoriesSelector->processButtonPositions(c);
    // Each tag row takes 0.11 H from the directories list: with 2 rows f is 0.67, so the list gets
    // 0.67 H and the tags 0.22 H below it.
    const float f = 0.89f - 0.11f * (float)n;
    const float top = R.getY() + 0.11f * H + m / 2.0f;
    place(directoriesList, L + m / 2.0f, top, c, f * H - m / 2.0f);
    // The presets list takes the other 65% of the width and the full height below the search bar.
    place(presetsList, L + 0.35f * W + m / 2.0f, top, 0.65f * W - m, H - 0.11f * H - m / 2.0f);
    place(categoriesSelector, L + m / 2.0f, R.getY() + (f + 0.11f) * H + m / 2.0f, c,
          (1.0f - f - 0.11f) * H - m / 2.0f);
    directoriesList->setRowHeight((int)(0.1f * H));
    presetsList->setRowHeight((int)(0.1f * H));

    const int w = (int)W;
    const float g = CommonLookAndFeel::getHorizontalMargin();
    juce::TextButton* const order[] = {saveButton, saveAsButton, deleteButton, doneButton};
    // Buttons sit on quarters of the integer width: with W = 800, button i starts at L + m/2 + 200
    // i and is 200 - g - m/4 wide.
    for (int i = 0; i < 4; ++i)
        place(order[i], L + m / 2.0f + (float)((i * w) / 4), R.getY() + H + m / 2.0f, ((float)(w / 4) - g) - m / 4.0f,
              R.getHeight() - H - m);

    // Dialogs cover the whole content area, so their dimming spans the browser.
    confirmDialog->setBounds(contentArea);
    saveAsDialog->setBounds(contentArea);
}

void PresetBrowser::visibilityChanged()
{
    if (!isVisible())
        return;
    // On each show the presets list takes focus and both dialogs are raised above it again, so an
    // open dialog stays on top.
    presetsList->toFront(true);
    confirmDialog->toFront(false);
    saveAsDialog->toFront(false);
}
