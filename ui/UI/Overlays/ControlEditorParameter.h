#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "UI/Controls/EditableParameter.h"

// Told when a row of the control editor has written a value.
class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;
    virtual void onConfirm() = 0;
};

// One row of the control editor: the parameter's name, an entry with its
// value in display units, the unit, "OK" and "Set to default value".
//
// Values are read from and written to the parameter tree's host parameter;
// each written value is one undo step. Text from which no number can be
// read counts as 0; a number outside the range is limited to it. "nan" is
// refused: nothing changes and the entry's text is selected for retyping.
class ControlEditorParameter : public juce::Component
{
public:
    // `tree` (may be null) is the parameter tree whose undo manager records
    // the edits.
    explicit ControlEditorParameter(juce::AudioProcessorValueTreeState* tree = nullptr);
    ~ControlEditorParameter() override;

    // Shows the entry's current value, name and unit; the entry takes the
    // keyboard focus.
    void setControl(EditableParameter e);
    // Writes the typed value and tells the delegate; refuses "nan".
    void onConfirm();
    // Writes the default value and tells the delegate.
    void onSetToDefault();
    // The unit text of the parameter's unit ("" for none or no parameter).
    static juce::String getUnitString(ZeloraDSP::Parameter* parameter);

    void resized() override;

    ControlEditorParameterDelegate* delegate = nullptr;     // not owned
    juce::AudioProcessorParameter* hostParameter = nullptr; // not owned
    ZeloraDSP::Parameter* parameter = nullptr;              // not owned
    bool customControl = false;
    float defaultValue = 0.0f;
    juce::String unit;
    float min = 0.0f;
    float max = 0.0f;
    ZeloraDSP::MappingFunction toNormalised = nullptr;
    ZeloraDSP::MappingFunction fromNormalised = nullptr;
    juce::Label* nameLabel = nullptr;          // owned
    juce::TextEditor* valueEditor = nullptr;   // owned
    juce::Label* unitLabel = nullptr;          // owned
    juce::TextButton* okButton = nullptr;      // owned
    juce::TextButton* defaultButton = nullptr; // owned
    PresetButtonLookAndFeel buttonLook;

private:
    // A rate shown as a period: the entry holds milliseconds, the parameter Hz.
    bool showsPeriod() const;
    // The value the entry's text stands for in the host parameter's terms
    // (plain, or normalised for a custom control); false for "nan" or an
    // empty custom range.
    bool readEntry(float& value) const;
    // Writes a plain value (limited to the range), or a normalised one for
    // a custom control, as one undo step; nothing when it is already there.
    void write(float value);
    void refuseEntry();

    juce::AudioProcessorValueTreeState* undoTree = nullptr; // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlEditorParameter)
};
