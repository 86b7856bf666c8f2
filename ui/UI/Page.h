#pragma once

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/UISection.h"

// One page of the editor: its sections laid out in rows by weight. A row is
// as high as its lowest section; a taller section reaches into the rows
// below, and the first section of a later row starts under the section of
// the previous row that its anchor names. The page does not own its
// sections (the design does).
class Page : public juce::Component
{
public:
    Page(std::vector<UISection> sections, std::string name);

    void resized() override;

    std::vector<UISection> sections;
    std::string name;         // the tab text
    float maxRowWidth = 0.0f; // largest width-weight sum of one row
    float totalHeight = 0.0f; // sum of the row heights

private:
    JUCE_DECLARE_NON_COPYABLE(Page)
};
