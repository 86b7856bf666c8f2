#pragma once

#include <vector>

// One control slot of a section's column.
struct UIParameter
{
    int parameterIndex{};          // the parameter whose control fills the slot
    float height{};                // in the column's height units
    float gapAbove{};              // empty height units above the slot
    float widthFactor{};           // control width in column widths (may span the next columns)
    std::vector<int> alternatives; // controls sharing the very same slot, one shown at a time
};

// One column of a section: its slots from top to bottom and its share of
// the section's width.
struct UIColumn
{
    std::vector<UIParameter> parameters;
    float widthWeight{};
};
