#pragma once

#include <vector>

#include "UI/Overlays/Browser/CategoriesSelector.h"
#include "UI/Overlays/Browser/Dialog.h"

class Preset;

// Receives the name and categories to save under.
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;
    // The name exactly as typed; the selected categories, lower case.
    virtual void onSavePresetAs(juce::String name, std::vector<juce::String> categories) = 0;
};

// Asks for the name and categories of a new preset. It only collects the
// answer: an existing name is passed on like any other (the preset manager
// then replaces that file).
class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog(SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    // Prefills name and tags from the preset; nothing for "DEFAULT" or null.
    void setSelectedPreset(Preset* preset);
    // With a delegate and a non-empty name: hands both on and hides.
    void saveAs();

    void resized() override;
    // Shown: comes to the front and gives the focus to the name field.
    void visibilityChanged() override;

    CategoriesSelector* categoriesSelector = nullptr; // owned; one row, no delegate
    SaveAsDialogDelegate* delegate = nullptr;         // not owned
    juce::Label* titleLabel = nullptr;                // owned
    juce::TextEditor* nameEditor = nullptr;           // owned
    juce::TextButton* saveButton = nullptr;           // owned
    juce::TextButton* cancelButton = nullptr;         // owned

private:
    void updateSaveButton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SaveAsDialog)
};
