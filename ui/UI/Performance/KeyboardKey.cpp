#include "UI/Performance/KeyboardKey.h"

#include "Common/Math/MusicUtils.h"

KeyboardKey::KeyboardKey(int note) : noteNumber(note), isAccidental(ZeloraDSP::MusicUtils::isNoteAccidental(note))
{
}

KeyboardKey::~KeyboardKey()
{
    if (heldByMouse && delegate != nullptr)
        delegate->noteOffUI(noteNumber);
}

void KeyboardKey::setIsSpecialKey(bool special, juce::Colour colour)
{
    // A marked key that only changes colour must be redrawn too.
    const bool changed = isSpecialKey != special || (special && specialColor != colour);
    specialColor = colour;
    isSpecialKey = special;
    if (changed)
        needsRepaint.store(true, std::memory_order_release);
}

void KeyboardKey::noteOn(bool isOutput)
{
    (isOutput ? isOutputOn : isInputOn).store(true, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

void KeyboardKey::noteOff(bool isOutput)
{
    (isOutput ? isOutputOn : isInputOn).store(false, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

KeyboardKey::Shown KeyboardKey::current() const
{
    return {isInputOn.load(std::memory_order_relaxed), isOutputOn.load(std::memory_order_relaxed), isSpecialKey,
            specialColor};
}

void KeyboardKey::show()
{
    shown = current();
    repaint();
}

void KeyboardKey::update()
{
    // Acquire pairs with the release in noteOn / noteOff: the flags read
    // next are at least as new as the dirty mark taken here.
    if (!needsRepaint.exchange(false, std::memory_order_acquire))
        return;
    if (current() != shown)
        show();
}

juce::Colour KeyboardKey::getKeyColour() const
{
    juce::Colour colour = isAccidental ? juce::Colours::black : Zelora::white;
    if (shown.special)
        colour = isHovered ? shown.colour.brighter(0.2f) : shown.colour;
    else if (isHovered)
        colour = isAccidental ? juce::Colours::black.brighter(0.4f) : Zelora::white.darker(0.4f);

    if (shown.output)
        return Zelora::orange;
    if (shown.input)
        return shown.special ? colour.darker(0.35f) : Zelora::blue;
    return colour;
}

void KeyboardKey::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void KeyboardKey::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void KeyboardKey::mouseDown(const juce::MouseEvent&)
{
    if (heldByMouse)
        return;
    heldByMouse = true;
    isInputOn.store(true, std::memory_order_relaxed);
    show();
    if (delegate != nullptr)
        delegate->noteOnUI(noteNumber);
}

void KeyboardKey::mouseUp(const juce::MouseEvent&)
{
    // The release ends the note of this key's press, wherever the drag went
    // (the framework sends the release to the pressed key).
    if (!heldByMouse)
        return;
    heldByMouse = false;
    isInputOn.store(false, std::memory_order_relaxed);
    show();
    if (delegate != nullptr)
        delegate->noteOffUI(noteNumber);
}

void KeyboardKey::resized()
{
    // Inset by r at the sides and the bottom, corners of 2r, r a twentieth of
    // the width: the gaps between keys show the background.
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float r = 0.05f * w;
    outline.clear();
    if (w > 2.0f * r && h > r)
        outline.addRoundedRectangle(r, 0.0f, w - 2.0f * r, h - r, 2.0f * r);
}

void KeyboardKey::paint(juce::Graphics& g)
{
    g.setColour(getKeyColour());
    g.fillPath(outline);
}
