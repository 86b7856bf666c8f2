/*
 * One row of the control editor. setControl reads the host parameter's normalised value and
 * converts it to the shown units: the plain value in the parameter's range, milliseconds for a
 * rate shown as a period, or a custom control's own range. onConfirm takes the reverse path:
 * readEntry undoes each conversion, and write limits the result, skips values that are already set
 * and opens an undo transaction before setting the parameter. setControl must run first, because
 * it sets the fields that both paths read.
 */
#include "UI/Overlays/ControlEditorParameter.h"

#include <cmath>

#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"
#include "Processors/NumberStrings.h"
#include "Processors/UndoTransaction.h"

namespace
{
juce::Font lightFont(float height)
{
    auto font = Zelora::getFontLight();
    font.setHeight(height);
    return font;
}
} // namespace

ControlEditorParameter::ControlEditorParameter(juce::AudioProcessorValueTreeState* tree) : undoTree(tree)
{
    nameLabel = new juce::Label();
    nameLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(nameLabel);

    valueEditor = new juce::TextEditor();
    valueEditor->setColour(juce::TextEditor::backgroundColourId, Zelora::background.brighter(0.04f));
    valueEditor->setColour(juce::TextEditor::outlineColourId, juce::Colours::white);
    valueEditor->setColour(juce::TextEditor::focusedOutlineColourId, Zelora::blue);
    valueEditor->setSelectAllWhenFocused(true);
    valueEditor->setLookAndFeel(&buttonLook);
    // Return confirms the same way as OK.
    valueEditor->onReturnKey = [this] { onConfirm(); };
    addAndMakeVisible(valueEditor);

    unitLabel = new juce::Label();
    unitLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    unitLabel->setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(unitLabel);

    okButton = new juce::TextButton("OK");
    defaultButton = new juce::TextButton("Set to default value");
    for (auto* button : {okButton, defaultButton})
    {
        button->setColour(juce::TextButton::buttonColourId, Zelora::background.brighter(0.04f));
        button->setColour(juce::TextButton::buttonOnColourId, Zelora::background);
        button->setLookAndFeel(&buttonLook);
        addAndMakeVisible(button);
    }
    okButton->setColour(juce::TextButton::textColourOnId, Zelora::blue);
    defaultButton->setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    okButton->onClick = [this] { onConfirm(); };
    defaultButton->onClick = [this] { onSetToDefault(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    // The look-and-feel is a member of this row, so the children using it are detached before
    // everything is deleted.
    for (auto* child : {(juce::Component*)valueEditor, (juce::Component*)okButton, (juce::Component*)defaultButton})
        child->setLookAndFeel(nullptr);
    delete defaultButton;
    delete okButton;
    delete unitLabel;
    delete valueEditor;
    delete nameLabel;
}

juce::String ControlEditorParameter::getUnitString(ZeloraDSP::Parameter* p)
{
    if (p == nullptr)
        return {};
    switch (p->unit)
    {
    case ZeloraDSP::kUnitPercent:
        return "%";
    case ZeloraDSP::kUnitSeconds:
        return "s";
    case ZeloraDSP::kUnitMilliseconds:
        return "ms";
    case ZeloraDSP::kUnitDegrees:
    // Both degree units return the same text.
    case ZeloraDSP::kUnitDegreesPlain:
        return juce::String::fromUTF8("\xc2\xb0");
    case ZeloraDSP::kUnitRate:
        // A rate shows Hz when its Hz flag is set and milliseconds otherwise, which agrees with
        // showsPeriod.
        return (p->flags & ZeloraDSP::kFlagRateInHz) != 0 ? "Hz" : "ms";
    case ZeloraDSP::kUnitHz:
        return "Hz";
    case ZeloraDSP::kUnitSemitones:
        return "st";
    case ZeloraDSP::kUnitDecibels:
        return "dB";
    // Any unit not listed here shows no text.
    default:
        return {};
    }
}

bool ControlEditorParameter::showsPeriod() const
{
    // True only for a rate parameter whose Hz flag is clear.
    return parameter != nullptr && parameter->unit == ZeloraDSP::kUnitRate
           && (parameter->flags & ZeloraDSP::kFlagRateInHz) == 0;
}

void ControlEditorParameter::setControl(EditableParameter e)
{
    // These fields, and the custom range below, are what readEntry, write and onSetToDefault use
    // later.
    hostParameter = e.hostParameter;
    parameter = e.control.parameter;
    customControl = e.control.customControl;

    // A custom control converts the host value in 0..1; every other row
    // shows the plain value in the parameter's own range.
    float v = 0.0f;
    if (hostParameter != nullptr)
    {
        v = hostParameter->getValue();
        // For a row that is not custom, convertFrom0to1 maps the 0..1 host value through the
        // parameter's normalisable range to a plain value.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(hostParameter);
            ranged != nullptr && !customControl)
            v = ranged->convertFrom0to1(v);
    }
    // For example, a rate of 4 Hz is shown as 1000 / 4 = 250 ms.
    if (showsPeriod())
        v = 1000.0f / v;
    if (customControl)
    {
        defaultValue = e.control.defaultValue;
        unit = e.control.unit;
        min = e.control.min;
        max = e.control.max;
        toNormalised = e.control.toNormalised;
        fromNormalised = e.control.fromNormalised;
        // Either the custom mapping converts the single value in place, or a linear map is used;
        // with min 0 and max 10, a host value of 0.3 is shown as 3.
        if (fromNormalised != nullptr)
            fromNormalised(min, max, &v, 1);
        else
            v = (max - min) * v + min;
    }

    valueEditor->setText(NumberStrings::plain(v), false);
    nameLabel->setText(e.control.name, juce::dontSendNotification);
    // A custom control's own unit is used when it is non-empty; otherwise the unit comes from the
    // parameter.
    unitLabel->setText(customControl && unit.isNotEmpty() ? unit : getUnitString(parameter),
                       juce::dontSendNotification);
    // The entry is raised and focused so that typing goes straight into it.
    valueEditor->toFront(true);
    valueEditor->grabKeyboardFocus();
}

bool ControlEditorParameter::readEntry(float& value) const
{
    // Text without a number reads as 0 and "inf" as infinity: the range
    // limits both. NaN would pass the limit and reach the host.
    float v = valueEditor->getText().getFloatValue();
    // NaN is checked before any conversion, because the limits further on do not remove it.
    if (std::isnan(v))
        return false;
    // This is the inverse of setControl: 250 ms typed gives 4 Hz.
    if (showsPeriod())
        v = 1000.0f / v;
    if (customControl)
    {
        // A range without width has no normalised value; a typed value
        // beyond the range has none the conversion can be trusted with.
        if (!(min != max) || !std::isfinite(min) || !std::isfinite(max))
            return false;
        // jmin and jmax keep a reversed range working. With min 10 and max 0, a typed 12 is
        // limited to 10, and the linear map gives (10 - 10) / (0 - 10) = 0.
        v = juce::jlimit(juce::jmin(min, max), juce::jmax(min, max), v);
        if (toNormalised != nullptr)
            toNormalised(min, max, &v, 1);
        else
            v = (v - min) / (max - min);
        // A NaN coming out of the conversion is refused in the same way as a typed one.
        if (std::isnan(v))
            return false;
    }
    // The caller's value changes only on success.
    value = v;
    return true;
}

void ControlEditorParameter::refuseEntry()
{
    // Focus returns to the entry and its text is selected, so typing replaces the refused text.
    valueEditor->grabKeyboardFocus();
    valueEditor->selectAll();
}

void ControlEditorParameter::write(float value)
{
    if (hostParameter == nullptr || std::isnan(value))
        return;
    float normalised = value;
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(hostParameter); ranged != nullptr && !customControl)
    {
        const auto& range = ranged->getNormalisableRange();
        normalised = ranged->convertTo0to1(juce::jlimit(range.start, range.end, value));
    }
    // The final 0..1 limit also covers custom values and host parameters that are not ranged.
    normalised = juce::jlimit(0.0f, 1.0f, normalised);
    // Returning before the transaction means an unchanged value adds no undo step.
    if (normalised == hostParameter->getValue())
        return;
    if (undoTree != nullptr)
        beginUndoTransaction(*undoTree);
    hostParameter->setValueNotifyingHost(normalised);
}

void ControlEditorParameter::onConfirm()
{
    float value = 0.0f;
    // After a refusal the delegate is not told, so the overlay stays open for retyping.
    if (!readEntry(value))
    {
        refuseEntry();
        return;
    }
    write(value);
    if (delegate != nullptr)
        delegate->onConfirm();
}

void ControlEditorParameter::onSetToDefault()
{
    // A custom default goes to write as it stands, in 0..1 terms; a parameter's default is a plain
    // value and is limited and normalised there.
    if (customControl)
        write(defaultValue);
    else if (parameter != nullptr)
        write(parameter->defaultValue);
    // The delegate is told even when there was nothing to write.
    if (delegate != nullptr)
        delegate->onConfirm();
}

void ControlEditorParameter::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX();
    const int y = bounds.getY();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    // Example for a 300 by 90 row: t is 30. The entry is at (4, 34), 146 by 22; the unit is at x
    // 154, 46 wide; OK is at x 204, 92 wide; the default button is at y 64, 292 wide.
    const int t = h / 3;

    nameLabel->setBounds(x, y, w, t);
    valueEditor->setBounds(x + 4, y + t + 4, w / 2 - 4, t - 8);
    unitLabel->setBounds(x + w / 2 + 4, y + t + 4, w / 6 - 4, t - 8);
    okButton->setBounds(x + 4 * w / 6 + 4, y + t + 4, w / 3 - 8, t - 8);
    defaultButton->setBounds(x + 4, y + 2 * h / 3 + 4, w - 8, t - 8);

    // For a height of 90, the name uses 22.5 and the other texts use 18.
    nameLabel->setFont(lightFont(0.25f * (float)h));
    unitLabel->setFont(lightFont(0.2f * (float)h));
    valueEditor->setFont(lightFont(0.2f * (float)h));
    // setFont applies only to text typed afterwards, so the text already in the entry is changed
    // to the new font as well.
    valueEditor->applyFontToAllText(lightFont(0.2f * (float)h));
}
