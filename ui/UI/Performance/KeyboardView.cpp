#include "UI/Performance/KeyboardView.h"

KeyboardView::KeyboardView(KeyboardKeyDelegate* delegate)
{
    for (int note = 0; note < (int)keyCount; ++note)
    {
        auto* key = new KeyboardKey(note);
        key->delegate = delegate;
        keys.push_back(key);
        if (!key->isAccidental)
            whiteKeyCount += 1.0f;
    }
    // White keys first, so that the black keys lie over them.
    for (auto* key : keys)
        if (!key->isAccidental)
            addAndMakeVisible(key);
    for (auto* key : keys)
        if (key->isAccidental)
            addAndMakeVisible(key);
}

KeyboardView::~KeyboardView()
{
    for (auto* key : keys)
        delete key;
}

KeyboardKey* KeyboardView::keyFor(int note) const
{
    return note >= 0 && note < (int)keys.size() ? keys[(size_t)note] : nullptr;
}

void KeyboardView::update()
{
    for (auto* key : keys)
        key->update();
}

void KeyboardView::clearSpecialKeys()
{
    for (auto* key : keys)
        key->setIsSpecialKey(false, Zelora::red);
}

void KeyboardView::setSpecialKeys(const std::vector<int>& notes)
{
    clearSpecialKeys();
    for (int note : notes)
        if (auto* key = keyFor(note))
            key->setIsSpecialKey(true, Zelora::red);
}

void KeyboardView::setSpecialKeys(const std::vector<std::pair<std::vector<int>, juce::Colour>>& sets)
{
    clearSpecialKeys();
    for (const auto& [notes, colour] : sets)
        for (int note : notes)
            if (auto* key = keyFor(note))
                key->setIsSpecialKey(true, colour);
}

void KeyboardView::noteOnMIDI(int note, bool isOutput)
{
    if (auto* key = keyFor(note))
        key->noteOn(isOutput);
}

void KeyboardView::noteOffMIDI(int note, bool isOutput)
{
    if (auto* key = keyFor(note))
        key->noteOff(isOutput);
}

void KeyboardView::resized()
{
    // w counts the white keys already placed; a black key sits half a white
    // key back from the next white key's edge.
    // Worked in double, so that edges that fall on whole pixels stay there.
    const double width = getWidth();
    const int height = getHeight();
    const double n = whiteKeyCount;
    const int keyWidth = (int)(width / n);
    double w = 0.0;
    for (auto* key : keys)
    {
        if (key->isAccidental)
        {
            key->setBounds((int)((w - 0.5) / n * width), 0, keyWidth, (int)(0.65 * height));
        }
        else
        {
            key->setBounds((int)(w / n * width), 0, keyWidth, height);
            w += 1.0;
        }
    }
}
