/*
 * Shows a two-state parameter as a toggle button drawn by its own look and feel, which holds the
 * texts, colours and icon modes. parameterChanged, on any thread, stores the rounded state in an
 * atomic and raises pendingUpdate. update, on the editor tick, consumes that flag and sets the
 * button without notification. A click runs updateState, which flips the stored state and writes 0
 * or 1 through `binding` inside an undo transaction.
 */
#include "UI/Controls/Buttons/OnOffContainer.h"

#include <cmath>

#include "Common/Parameters/Parameter.h"

void OnOffToggleButton::mouseDown(const juce::MouseEvent& event)
{
    // A right press is dropped, so only other buttons can press and click the toggle.
    if (!event.mods.isRightButtonDown())
        juce::ToggleButton::mouseDown(event);
}

void OnOffToggleButton::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::ToggleButton::mouseDrag(event);
}

// The release of a right press still names the right button.
void OnOffToggleButton::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        juce::ToggleButton::mouseUp(event);
}

OnOffContainer::OnOffContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle,
                               std::vector<std::string> valueNames)
    : UIContainer(boundParameter, std::move(newTitle))
{
    button = new OnOffToggleButton();
    addAndMakeVisible(button);
    setStringValues(std::move(valueNames));
    lookAndFeel.mainColor = mainColor;
    lookAndFeel.isGrey = isGrey;
    button->setLookAndFeel(&lookAndFeel);
    needsUpdate = true;
    // Any click, by mouse or otherwise, goes through updateState.
    button->onClick = [this] { updateState(); };
}

OnOffContainer::~OnOffContainer()
{
    // Detaches first so that no listener call reaches a half-destroyed object, and unsets the look
    // and feel before the member it points to is destroyed.
    binding.detach();
    button->setLookAndFeel(nullptr);
    delete button;
}

void OnOffContainer::setStringValues(std::vector<std::string> values)
{
    // One name serves both states; two names are the on text, then the off text. Any other count
    // keeps the look and feel's current texts.
    if (values.size() == 1)
    {
        lookAndFeel.onText = juce::String::fromUTF8(values[0].c_str());
        lookAndFeel.offText = lookAndFeel.onText;
    }
    else if (values.size() == 2)
    {
        lookAndFeel.onText = juce::String::fromUTF8(values[0].c_str());
        lookAndFeel.offText = juce::String::fromUTF8(values[1].c_str());
    }
}

void OnOffContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter == nullptr)
        return;
    const juce::String id(parameter->name);
    if (!binding.attach(tree, id, *this))
        return;
    // Shows the held value at once, rather than waiting for the next change.
    parameterChanged(id, binding.plainValue());
}

void OnOffContainer::parameterChanged(const juce::String&, float newValue)
{
    // A value of 0.4 shows off and 0.5 shows on. The relaxed store becomes visible through the
    // release on pendingUpdate, which pairs with the acquire in update.
    state.store(std::round(newValue) != 0.0f, std::memory_order_relaxed);
    pendingUpdate.store(true, std::memory_order_release);
}

void OnOffContainer::update()
{
    // The exchange reads and clears the flag in one step, so a change that arrives later raises it
    // again for the next tick.
    if (!pendingUpdate.exchange(false, std::memory_order_acquire))
        return;
    button->setToggleState(state.load(std::memory_order_relaxed), juce::dontSendNotification);
}

void OnOffContainer::updateState()
{
    // The edit is begun before the write so that the write lands in one transaction. The state is
    // flipped at once, so a second click before the listener answers flips it back.
    binding.beginEdit();
    const bool wasOn = state.load(std::memory_order_relaxed);
    state.store(!wasOn, std::memory_order_relaxed);
    binding.write(wasOn ? 0.0f : 1.0f);
}

void OnOffContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = mainColor;
}

void OnOffContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void OnOffContainer::setForceSmall(bool small)
{
    forceSmall = small;
    resized();
}

void OnOffContainer::setForceSquare(bool square)
{
    lookAndFeel.forceSquare = square;
}

void OnOffContainer::setIsStateButton()
{
    setDisplayTitle(false);
    lookAndFeel.isStateButton = true;
    lookAndFeel.drawsIcon = true;
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
}

void OnOffContainer::setIsRecordButton()
{
    lookAndFeel.isRecordButton = true;
    lookAndFeel.drawsIcon = true;
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float labelHeight = displayTitle ? titleHeight : 0.0f;
    float w = W;
    float h = H - labelHeight;
    // A forced small button is a square a third of the width: W 90 and H 60 with no title give w =
    // h = 30, centred at x0 30 and y0 15.
    if (forceSmall)
        w = h = W / 3.0f;
    const float x0 = (W - w) / 2.0f;
    const float y0 = (H - labelHeight - h) / 2.0f;
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // The centred box is inset by the margins on every side and placed below the title.
    button->setBounds((int)(L + x0), (int)(T + y0 + labelHeight), (int)(w - (L + R)), (int)(h - (T + B)));
}
