#pragma once
// Components painted into software images, and the picture folder: tests
// save what they draw as PNG there, so that a person can look at it. The
// folder lies in the build tree (ZELORA_PICTURE_DIR, set by
// tests/CMakeLists.txt); saved pictures are for looking only, never compared.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Palette.h"
#include "support/PixelProbe.h"

namespace TestSupport
{
inline juce::File pictureFolder()
{
#ifdef ZELORA_PICTURE_DIR
    return juce::File(ZELORA_PICTURE_DIR);
#else
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("zelora-pictures");
#endif
}

// Writes `image` as <folder>/<name>.png, replacing an older one; true on success.
inline bool savePicture(const juce::Image& image, const juce::String& name)
{
    auto folder = pictureFolder();
    if (!folder.createDirectory())
        return false;
    auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}

// `component` and its visible children painted into a software image of its
// size (a pixel at least each way), as its window would paint them: over
// `background`, else onto clear pixels. `ignoreAlphaLevel` as
// juce::Component::paintEntireComponent takes it.
inline juce::Image render(juce::Component& component, juce::Colour background = juce::Colours::transparentBlack,
                          bool ignoreAlphaLevel = true)
{
    auto image = makeCanvas(std::max(1, component.getWidth()), std::max(1, component.getHeight()), background);
    juce::Graphics g(image);
    component.paintEntireComponent(g, ignoreAlphaLevel);
    return image;
}

// Paints `control` at (x, y) of the sheet, as its window would.
inline void paintAt(juce::Graphics& g, juce::Component& control, int x, int y)
{
    juce::Graphics::ScopedSaveState save(g);
    g.setOrigin(x, y);
    control.paintEntireComponent(g, true);
}

// Controls painted side by side from the left, each at its own size, on the
// editor's background, and the area each takes in the picture.
struct Row
{
    juce::Image image;
    std::vector<juce::Rectangle<int>> areas;
};

inline Row sideBySide(const std::vector<juce::Component*>& controls)
{
    Row row;
    int width = 0, height = 0;
    for (auto* control : controls)
    {
        row.areas.push_back(control->getLocalBounds().withX(width));
        width += control->getWidth();
        height = std::max(height, control->getHeight());
    }
    row.image = makeCanvas(width, height, Zelora::background);
    {
        juce::Graphics g(row.image);
        for (size_t i = 0; i < controls.size(); ++i)
            paintAt(g, *controls[i], row.areas[i].getX(), 0);
    }
    return row;
}

// Expects each control of `row` to draw in its colour (`colours`, in the
// row's order) below its title, the top fifth of its area.
inline void expectColoursBelowTitles(const Row& row, const std::vector<juce::Colour>& colours)
{
    for (size_t i = 0; i < row.areas.size(); ++i)
    {
        const auto& area = row.areas[i];
        EXPECT_TRUE(somePixelCovered(row.image, area.withTrimmedTop(area.getHeight() / 5), colours.at(i),
                                     Zelora::background))
            << "control " << i;
    }
}

// True when both images have the same size and pixels.
inline bool sameImage(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

// The area of `child` in the picture of `component`.
inline juce::Rectangle<int> areaOf(juce::Component& component, juce::Component& child)
{
    return component.getLocalArea(&child, child.getLocalBounds());
}

// One drawing per window height (the product's window at its smallest,
// design and largest sizes: 295, 590 and 708 pixels), stacked top to bottom
// on the editor's background; a failed probe names the height it was drawn
// at. The size model is put back to its initial window afterwards, so that
// the next test starts from it.
inline juce::Image atThreeSizes(const std::function<juce::Image(float windowHeight)>& draw)
{
    const auto traced = [&draw](float windowHeight) {
        SCOPED_TRACE("window " + std::to_string((int)windowHeight));
        return draw(windowHeight);
    };
    const juce::Image sheets[] = {traced(295.0f), traced(590.0f), traced(708.0f)};
    CommonLookAndFeel::initValues(360.0f, true, true);
    CommonLookAndFeel::setCurrentWindowHeight(360.0f);
    int width = 0, height = 0;
    for (const auto& sheet : sheets)
    {
        width = std::max(width, sheet.getWidth());
        height += sheet.getHeight();
    }
    auto all = makeCanvas(width, height, Zelora::background);
    juce::Graphics g(all);
    int y = 0;
    for (const auto& sheet : sheets)
    {
        g.drawImageAt(sheet, 0, y);
        y += sheet.getHeight();
    }
    return all;
}
} // namespace TestSupport
