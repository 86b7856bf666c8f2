/*
 * Shows a choice parameter as radio toggles and carries values both ways. The listener call turns
 * the host value into a button index and posts it; update takes that index on the editor tick and
 * turns the button on without notification. A mouse click runs updateState, which writes the
 * clicked button's value through the binding. The buttons share one look until setColors gives
 * each its own, and resized stacks them vertically or side by side.
 */
#include "UI/Controls/Buttons/RadioContainer.h"

#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/Buttons/OnOffContainer.h"

namespace
{
// Every button joins this one radio group, so JUCE turns the others off when one turns on.
constexpr int kRadioGroup = 1;

// The value rounded halves away from zero; false for what is not a number
// or lies beyond any index.
bool roundedIndex(double value, int& index)
{
    const double rounded = std::round(value);
    // The negated comparison also rejects NaN, and the bound keeps the int cast in range. Example:
    // 2.5 gives 3 and -2.5 gives -3.
    if (!(std::fabs(rounded) < 1.0e9))
        return false;
    index = (int)rounded;
    return true;
}
} // namespace

RadioContainer::RadioContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle,
                               std::vector<std::string> valueNames)
    : UIContainer(boundParameter, std::move(newTitle))
{
    needsUpdate = true;
    buttonLookAndFeel.mainColor = mainColor;
    buttonLookAndFeel.isGrey = isGrey;
    buttonLookAndFeel.forceSquare = false;
    if (!valueNames.empty())
    {
        for (size_t i = 0; i < valueNames.size(); ++i)
            addButton((int)i, valueNames[i]);
    }
    else if (boundParameter != nullptr && boundParameter->labelFunction != nullptr)
    {
        // Example: min -2 and max 2 give five buttons for -2..2, with button 0 standing for -2.
        valueOffset = (int)boundParameter->min;
        for (int v = valueOffset; (float)v <= boundParameter->max; ++v)
            addButton(v, boundParameter->labelFunction(v));
    }
}

RadioContainer::~RadioContainer()
{
    binding.detach();
    for (auto* button : buttons)
    {
        // Each button drops its look before deletion, since the looks are members or are deleted
        // right after.
        button->setLookAndFeel(nullptr);
        delete button;
    }
    buttons.clear();
    deleteButtonLookAndFeels();
}

void RadioContainer::deleteButtonLookAndFeels()
{
    for (auto* look : buttonLookAndFeels)
        delete look;
    buttonLookAndFeels.clear();
}

void RadioContainer::addButton(int value, std::string text)
{
    auto* button = new OnOffToggleButton();
    addAndMakeVisible(button);
    button->setLookAndFeel(&buttonLookAndFeel);
    button->setButtonText(juce::String::fromUTF8(text.c_str()));
    button->setRadioGroupId(kRadioGroup, juce::sendNotification);
    buttons.push_back(button);
    // The listener thread reads the count from this atomic rather than from the vector.
    buttonCount.store((int)buttons.size(), std::memory_order_relaxed);
    button->onClick = [this, button, value] { updateState(button, value); };
}

void RadioContainer::setMaxTextCharacterCount(int count)
{
    buttonLookAndFeel.maxTextCharacterCount = count;
    for (auto* look : buttonLookAndFeels)
        look->maxTextCharacterCount = count;
}

void RadioContainer::setColors(std::vector<juce::Colour> colors)
{
    for (auto* button : buttons)
        button->setLookAndFeel(nullptr);
    // The looks are unset from the buttons before the old per-button looks are deleted; each
    // button then gets a fresh one.
    deleteButtonLookAndFeels();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto* look = new ButtonLookAndFeel();
        look->mainColor = i < colors.size() ? colors[i] : mainColor;
        look->forceSquare = false;
        look->maxTextCharacterCount = buttonLookAndFeel.maxTextCharacterCount;
        buttonLookAndFeels.push_back(look);
        buttons[i]->setLookAndFeel(look);
    }
}

void RadioContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    buttonLookAndFeel.mainColor = mainColor;
}

void RadioContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    buttonLookAndFeel.isGrey = grey;
    repaint();
}

void RadioContainer::setIsWaveform(bool isWaveform)
{
    buttonLookAndFeel.drawsIcon = isWaveform;
}

void RadioContainer::setForceAdapt(bool shouldAdapt)
{
    forceAdapt = shouldAdapt;
    resized();
}

void RadioContainer::setIsHorizontal(bool horizontal)
{
    isHorizontal = horizontal;
    resized();
}

void RadioContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter == nullptr)
        return;
    const juce::String id(parameter->name);
    // On success the current plain value goes through the listener path, so the first tick shows
    // it.
    if (binding.attach(tree, id, *this))
        parameterChanged(id, binding.plainValue());
}

void RadioContainer::parameterChanged(const juce::String&, float newValue)
{
    // Example: a normalized parameter with 5 buttons scales 0.5 to 2.0, giving index 2; a plain
    // parameter with valueOffset -2 maps value 1 to index 3.
    const double scale = isNormalized ? (double)(buttonCount.load(std::memory_order_relaxed) - 1) : 1.0;
    int rounded = 0;
    if (!roundedIndex((double)newValue * scale, rounded))
        pendingIndex.post(-1); // shows nothing new
    else
        pendingIndex.post(isNormalized ? rounded : indexOfValue(rounded));
}

void RadioContainer::update()
{
    int index = 0;
    if (!pendingIndex.take(index))
        return;
    // An index of -1, or any index outside the buttons, shows nothing; there is no notification,
    // so no click handler writes back.
    if (index >= 0 && index < buttonsCount())
        buttons[(size_t)index]->setToggleState(true, juce::dontSendNotification);
}

float RadioContainer::valueOfIndex(int index) const
{
    if (!isNormalized)
        return (float)(index + valueOffset);
    // One button stands for the whole range: it writes its start.
    const int n = buttonsCount();
    // Example: with 5 buttons, index 2 writes 0.5.
    return n > 1 ? (float)index / (float)(n - 1) : 0.0f;
}

void RadioContainer::updateState(juce::ToggleButton* button, int value)
{
    // Every click opens the transaction. For a normalized parameter with five buttons, value 3
    // writes 0.75; otherwise the value itself is written.
    binding.beginEdit();
    // Turning the group's other buttons off clicks them too: only the button
    // under the mouse writes.
    if (button->isOver() || button->isDown())
        binding.write(valueOfIndex(indexOfValue(value)));
}

void RadioContainer::resized()
{
    UIContainer::resized();
    const int n = buttonsCount();
    if (n == 0)
        return;
    const float lw = CommonLookAndFeel::getRectLineWidth();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = displayTitle ? titleHeight : 0.0f;
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    const float gaps = (float)(n - 1) * lw;

    float bw = W - (L + R);
    float bh = 0.0f;
    // Horizontal example: inner width 200, 4 buttons and line width 2 give gaps of 6, so each
    // button is 48.5 wide and as high as the inner height.
    if (isHorizontal)
    {
        bw = (bw - gaps) / (float)n;
        bh = H - t - (T + B);
    }
    else
    {
        // A NaN width falls back to the height left under the title.
        if (forceAdapt)
            bw = std::isnan(bw) ? H - t : std::min(bw, H - t);
        bh = (H - t - (T + B) - gaps) / (float)n;
    }
    for (int i = 0; i < n; ++i)
    {
        float x = 0.0f, y = 0.0f;
        if (isHorizontal)
        {
            x = L + (float)i * (bw + lw);
            y = t + T;
        }
        else
        {
            x = (W - bw) / 2.0f;
            y = t + T + (float)i * (bh + lw);
        }
        buttons[(size_t)i]->setBounds((int)x, (int)y, (int)bw, (int)bh);
    }
}
