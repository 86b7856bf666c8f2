#pragma once

class Section;

// One entry of a page's section list. Sections of one row stand together in
// the list and the page's first entry is in row 0.
struct UISection
{
    Section* section = nullptr; // not owned
    float widthWeight{};        // share of the row's width
    int row{};
    float heightWeight{}; // height in row-height units; may reach into later rows
    // Read only for the first section of a new row: the 0-based position,
    // within the previous row, of the section under which the row starts.
    int anchor{};
};
