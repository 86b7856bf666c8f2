#pragma once

#include <juce_graphics/juce_graphics.h>

// A vector icon: path(x, y, w, h) lays the outline out in the box from
// (0, 0) to (w, h); x and y are not used (callers pass 0, 0). Callers stroke
// or fill the path themselves. Icons hold no state: one object serves any
// number of draws. Owners hold icons by pointer and delete them.
class IconPath
{
public:
    virtual ~IconPath() = default;
    virtual juce::Path path(float x, float y, float w, float h) = 0;
};

// Undo arrow: a left-pointing head on a half circle open to the left. The
// redo icon is this path mirrored about the box's vertical centre line.
class UndoPath : public IconPath
{
public:
    juce::Path path(float x, float y, float w, float h) override;
};

// The randomise die showing five.
class DicePath : public IconPath
{
public:
    juce::Path path(float x, float y, float w, float h) override;
};

// External link: an open box with an arrow leaving its top-right corner.
class WebUrlPath : public IconPath
{
public:
    juce::Path path(float x, float y, float w, float h) override;
};

// Favourite: a five-pointed star in the left h x h square of the box.
class StarPath : public IconPath
{
public:
    juce::Path path(float x, float y, float w, float h) override;
};

// Preset pack: a folder with its tab on the left half.
class PresetPackPath : public IconPath
{
public:
    juce::Path path(float x, float y, float w, float h) override;
};
