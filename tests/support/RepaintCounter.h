#pragma once
// Counts the repaints that reach a component: JUCE invalidates a component's
// cached image on every repaint, also without a window. Set it with
// setCachedComponentImage; the component takes ownership.

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        ++whole;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++count;
        ++parts;
        return false;
    }
    void releaseResources() override {}

    int count = 0; // every repaint
    int whole = 0; // of the whole component
    int parts = 0; // of a part of it (a child's)
};
} // namespace TestSupport
