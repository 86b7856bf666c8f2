// A section's background is painted at the editor's refresh rate wherever a
// control over it repaints: painting it must not allocate, also after the
// section changed its size or colour.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/Palette.h"
#include "UI/Section.h"
#include "support/CountingAllocator.h"

namespace
{
int allocationsDuringPaint(Section& section, juce::Graphics& g)
{
    CountingAllocator::allocations = 0;
    {
        CountingAllocator::Scope counted;
        section.paint(g);
    }
    return CountingAllocator::allocations.load();
}

TEST(SectionPaintAllocation, BackgroundPaintAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Section section({UIColumn{{UIParameter{0, 1, 0, 1, {}}}, 1}}, "Motion", Zelora::red, -1, -1, true, true, true);
    juce::Image image(juce::Image::ARGB, 1200, 800, true, juce::SoftwareImageType());

    section.setBounds(0, 0, 1070, 368);
    {
        juce::Graphics g(image);
        EXPECT_EQ(allocationsDuringPaint(section, g), 0) << "laid out";
    }
    {
        // A repaint of a few controls: the clip is a list of rectangles.
        juce::Graphics g(image);
        juce::RectangleList<int> dirty;
        dirty.add({10, 20, 60, 300});
        dirty.add({400, 5, 70, 340});
        g.reduceClipRegion(dirty);
        EXPECT_EQ(allocationsDuringPaint(section, g), 0) << "clipped to a repaint region";
    }
    section.setColor(Zelora::yellow, {});
    {
        juce::Graphics g(image);
        EXPECT_EQ(allocationsDuringPaint(section, g), 0) << "recoloured";
    }
    section.setBounds(0, 0, 1200, 800);
    {
        juce::Graphics g(image);
        EXPECT_EQ(allocationsDuringPaint(section, g), 0) << "resized";
    }
    EXPECT_NE(image.getPixelAt(600, 2).getAlpha(), 0) << "the background was painted";
}
} // namespace
