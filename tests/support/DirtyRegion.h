#pragma once
// Records what repaints invalidate, in place of a window: set as a shown
// component's cached image, the framework hands it every repaint of the
// component and its children. Used by the editor tests and benchmarks.

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{
class DirtyRegion : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        all = true;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        region.add(area);
        return false;
    }
    void releaseResources() override {}

    bool isEmpty() const { return !all && region.isEmpty(); }
    void clear()
    {
        all = false;
        region.clear();
    }

    juce::RectangleList<int> region;
    bool all = false;
};
} // namespace TestSupport
