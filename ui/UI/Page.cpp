/*
 * Lays out a page's sections by weight. The constructor adds each section as a child and walks the
 * rows once to find the widest row's width-weight sum and the sum of the row heights. resized
 * scales every weight by those two totals, so the widest row fills the width and the stacked rows
 * fill the height. A row is recognised by a change of row number between neighbouring entries, so
 * the entries of one row must be adjacent.
 */
#include "UI/Page.h"

#include <algorithm>
#include <cmath>

#include "UI/Section.h"

Page::Page(std::vector<UISection> sections_, std::string name_) : sections(std::move(sections_)), name(std::move(name_))
{
    // A design's rows stand together in the list and start at row 0.
    jassert(sections.empty() || sections.front().row == 0);

    float rowWidth = 0.0f, rowHeight = 0.0f;
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const auto& entry = sections[i];
        if (entry.section != nullptr)
            addAndMakeVisible(entry.section);
        // A new row starts at index 0 or where the row number changes; the finished row's width
        // and height are folded into the totals first.
        const bool firstOfRow = i == 0 || entry.row != sections[i - 1].row;
        if (firstOfRow)
        {
            if (i > 0)
            {
                maxRowWidth = std::max(maxRowWidth, rowWidth);
                totalHeight += rowHeight;
            }
            rowWidth = 0.0f;
            rowHeight = entry.heightWeight;
        }
        rowWidth += entry.widthWeight;
        // Example: a row whose sections have height weights 2 and 1 counts as 1 high.
        rowHeight = std::min(rowHeight, entry.heightWeight);
    }
    if (!sections.empty())
    {
        maxRowWidth = std::max(maxRowWidth, rowWidth);
        // The last row has no following row to close it, so its totals are folded in here.
        totalHeight += rowHeight;
    }
}

void Page::resized()
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    // Weights of a broken design (nothing, or nothing positive) lay nothing out.
    if (!(maxRowWidth > 0.0f) || !(totalHeight > 0.0f))
        return;

    float x = 0.0f, y = 0.0f;
    int currentRow = sections.empty() ? 0 : sections.front().row;
    std::vector<float> xs, bottoms;
    xs.reserve(sections.size());
    bottoms.reserve(sections.size());
    for (const auto& entry : sections)
    {
        if (entry.row != currentRow)
        {
            // The anchor indexes the previous row's sections in their order; that section's x and
            // bottom become the new row's starting point.
            const bool anchorValid = entry.anchor >= 0 && static_cast<size_t>(entry.anchor) < xs.size();
            jassert(anchorValid); // the anchor names a section of the previous row
            if (anchorValid)
            {
                y = bottoms[static_cast<size_t>(entry.anchor)];
                x = xs[static_cast<size_t>(entry.anchor)];
            }
            else
            {
                // Start the row under the left edge of the previous row.
                y = bottoms.empty() ? y : *std::max_element(bottoms.begin(), bottoms.end());
                x = 0.0f;
            }
            xs.clear();
            bottoms.clear();
            currentRow = entry.row;
        }
        // Example: heightWeight 1 with totalHeight 4 on a 400-pixel-high page gives 100 pixels.
        const float h = entry.heightWeight * H / totalHeight;
        const float w = entry.widthWeight * W / maxRowWidth;
        if (entry.section != nullptr)
            entry.section->setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                                     static_cast<int>(h));
        xs.push_back(x);
        bottoms.push_back(y + h);
        x += w;
    }
}
