#pragma once

#include "UI/Overlays/Browser/Dialog.h"

class ConfirmDialogDelegate;

// Asks whether to delete or to overwrite the selected user preset.
class ConfirmDialog : public Dialog
{
public:
    enum Action
    {
        kDelete = 0,
        kSave = 1
    };

    // Starts in delete mode.
    explicit ConfirmDialog(ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    // kDelete: "DELETE" in red with the delete question; kSave: "SAVE" in
    // blue with the overwrite question. Stores the action.
    void setActionButton(Action newAction);

    void resized() override;
    // Shown: comes to the front and gives the focus to the action button.
    void visibilityChanged() override;

    ConfirmDialogDelegate* delegate = nullptr; // not owned
    juce::Label* messageLabel = nullptr;       // owned
    juce::TextButton* actionButton = nullptr;  // owned
    juce::TextButton* cancelButton = nullptr;  // owned
    Action action = kDelete;

private:
    void confirm();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfirmDialog)
};

// Receives the confirmed action.
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;
    virtual void onConfirm(ConfirmDialog::Action action) = 0;
};
